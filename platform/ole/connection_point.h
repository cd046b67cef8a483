// Connection points: how an object calls out to its container. The container finds the point of
// an outgoing interface through IConnectionPointContainer and connects a sink to it with Advise,
// getting a cookie back for Unadvise.
#pragma once

#include <vector>

#include "platform/ole/dispatch.h"

namespace ole {

class IConnectionPointContainer;
class IEnumConnections;

inline constexpr IID IID_IConnectionPoint{
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IConnectionPointContainer{
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IEnumConnections{
    0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IEnumConnectionPoints{
    0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

// One connection as an enumerator hands it out: the sink with a reference for the receiver.
struct CONNECTDATA {
    IUnknown* pUnk;
    DWORD dwCookie;
};

// The two enumerators of connection points and connections, with COM's four methods. Next hands
// out up to count items with a reference each (fetched may be null when count is 1) and answers
// S_FALSE when fewer were left; Skip answers S_FALSE when it ran past the end; Clone gives a new
// enumerator at the same place.
class IEnumConnections : public IUnknown {
  public:
    virtual HRESULT Next(ULONG count, CONNECTDATA* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnections** copy) = 0;

  protected:
    ~IEnumConnections() = default;
};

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
    // The connections as they are now; *connections receives a new enumerator.
    virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

  protected:
    ~IConnectionPoint() = default;
};

class IEnumConnectionPoints : public IUnknown {
  public:
    virtual HRESULT Next(ULONG count, IConnectionPoint** items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;

  protected:
    ~IEnumConnectionPoints() = default;
};

// New enumerators, each with one reference for the caller; they hold a reference on every item.
IEnumConnections* NewConnectionEnum(const std::vector<CONNECTDATA>& connections);
IEnumConnectionPoints* NewConnectionPointEnum(const std::vector<IConnectionPoint*>& points);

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
    // *points receives a new enumerator of the object's connection points.
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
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
    HRESULT EnumConnections(IEnumConnections** connections) override;

  private:
    // Sinks are the host's and are called only through their C tables (host_calls.h).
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
