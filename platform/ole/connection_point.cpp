/*
 * Keeps the connections of one outgoing interface, each with a cookie, one reference on the sink
 * and an optional reference on its IEventInterest. Advise adds to the list, and Unadvise and
 * UnadviseAll take entries off and release them. Sinks and Hears serve the firing code, and
 * EnumConnections copies the list into a snapshot enumerator. Sinks are reached only through the
 * Host calls, while the point's own AddRef and Release go to its owner.
 */
#include "platform/ole/connection_point.h"

#include "platform/ole/host_calls.h"

namespace ole {

ConnectionPoint::~ConnectionPoint() {
    UnadviseAll();
}

// Each sink gets an extra reference here, so the caller must release every pointer in the result.
std::vector<IUnknown*> ConnectionPoint::Sinks() const {
    std::vector<IUnknown*> sinks;
    sinks.reserve(connections_.size());
    for (const Connection& connection : connections_) {
        HostAddRef(connection.sink);
        sinks.push_back(connection.sink);
    }
    return sinks;
}

// A sink with no IEventInterest hears everything, so the answer is true at once; an empty list
// answers false.
bool ConnectionPoint::Hears(DISPID dispid) const {
    for (const Connection& connection : connections_) {
        if (!connection.interest || HostHearsEvent(connection.interest, dispid)) return true;
    }
    return false;
}

void ConnectionPoint::UnadviseAll() {
    // A sink's Release may call back into this point, so the list is emptied before any release.
    std::vector<Connection> connections;
    connections.swap(connections_);
    for (Connection& connection : connections) Release(connection);
}

void ConnectionPoint::Release(Connection& connection) {
    if (connection.interest) HostRelease(connection.interest);
    HostRelease(connection.sink);
}

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container) return E_POINTER;
    // The container pointer comes with its reference from the owner's QueryInterface.
    return owner_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
}

// The cookie is zeroed first, so every failure leaves 0. Cookies count up from 1.
HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!sink) return E_POINTER;
    // A sink of an event interface may answer only IDispatch, as script engines' sinks do.
    IUnknown* held = nullptr;
    // The pointer kept is the interface the sink answered, iid_ or IDispatch, not the pointer that
    // was passed in.
    if (FAILED(HostQueryInterface(sink, iid_, reinterpret_cast<void**>(&held))) &&
        FAILED(HostQueryInterface(sink, IID_IDispatch, reinterpret_cast<void**>(&held))))
        return CONNECT_E_CANNOTCONNECT;
    // Asked once here rather than at every event: a reader asks it for each word it does not know.
    IEventInterest* interest = nullptr;
    // A sink that cannot answer is stored with a null interest, which makes it one that hears
    // every event.
    if (FAILED(HostQueryInterface(sink, IID_IEventInterest, reinterpret_cast<void**>(&interest))))
        interest = nullptr;
    *cookie = nextCookie_++;
    connections_.push_back({*cookie, held, interest});
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        if (it->cookie != cookie) continue;
        // The entry is copied before erase, because erase invalidates the iterator. Release runs
        // after the erase, so a call back into this point from the sink no longer finds the entry.
        Connection connection = *it;
        connections_.erase(it);
        Release(connection);
        return S_OK;
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
    if (!connections) return E_POINTER;
    std::vector<CONNECTDATA> items;
    items.reserve(connections_.size());
    // No AddRef here: the enumerator takes its own reference on each sink.
    for (const Connection& connection : connections_) items.push_back({connection.sink, connection.cookie});
    *connections = NewConnectionEnum(items);
    return S_OK;
}

}  // namespace ole
