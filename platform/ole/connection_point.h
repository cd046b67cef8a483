// Connection points: how an object calls out to its container. The container finds the point of
// an outgoing interface through IConnectionPointContainer and connects a sink to it with Advise,
// getting a cookie back for Unadvise.
#pragma once

#include <vector>

#include "platform/ole/dispatch.h"

namespace ole {

class IConnectionPointContainer;

inline constexpr IID IID_IConnectionPoint{
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IConnectionPointContainer{
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

class IConnectionPoint : public IUnknown {
  public:
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    // *container receives a new reference.
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    // The point keeps a reference on the sink until Unadvise; *cookie is never 0.
    // CONNECT_E_CANNOTCONNECT when the sink does not answer the point's interface.
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    // CONNECT_E_NOCONNECTION for a cookie that names no connection.
    virtual HRESULT Unadvise(DWORD cookie) = 0;

  protected:
    ~IConnectionPoint() = default;
};

// Our own addition to the sinks of events: a sink that answers it hears only the events it says
// it does, so that firing code can skip the work of an event nobody hears. A sink without it hears
// every event.
inline constexpr IID IID_IEventInterest{
    0x6C1D52E0, 0x3B7A, 0x4F1E, {0x9A, 0x41, 0x2D, 0x58, 0x0C, 0x93, 0x7E, 0x15}};

class IEventInterest : public IUnknown {
  public:
    virtual BOOL HearsEvent(DISPID dispid) = 0;

  protected:
    ~IEventInterest() = default;
};

class IConnectionPointContainer : public IUnknown {
  public:
    // *point receives a new reference; CONNECT_E_NOCONNECTION when the object has no such point.
    virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;

  protected:
    ~IConnectionPointContainer() = default;
};

// A connection point that an object embeds, one per outgoing interface. Its references are its
// owner's, so it lives exactly as long as the object that holds it.
class ConnectionPoint final : public IConnectionPoint {
  public:
    // The owner is not owned; it must answer IConnectionPointContainer.
    ConnectionPoint(IUnknown* owner, REFIID iid) : owner_(owner), iid_(iid) {}
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    REFIID Iid() const { return iid_; }
    // The connected sinks in the order they connected, each with a new reference that the caller
    // releases, so a sink that disconnects while it is called stays valid for the call.
    std::vector<IUnknown*> Sinks() const;
    // Whether some connected sink hears the event (see IEventInterest).
    bool Hears(DISPID dispid) const;
    // Drops every connection, as an object does when it closes.
    void UnadviseAll();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return owner_->AddRef(); }
    ULONG Release() override { return owner_->Release(); }
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;

  private:
    struct Connection {
        DWORD cookie;
        IUnknown* sink;            // one reference held
        IEventInterest* interest;  // one reference held; none when the sink hears everything
    };
    static void Release(Connection& connection);

    IUnknown* owner_;  // not owned
    IID iid_;
    std::vector<Connection> connections_;
    DWORD nextCookie_ = 1;
};

}  // namespace ole
