#include "platform/ole/host_calls.h"

#include <cstring>

namespace ole {
namespace {

// Slots of the tables, counted as C counts them.
constexpr int kQueryInterface = 0;
constexpr int kAddRef = 1;
constexpr int kRelease = 2;
constexpr int kFirstOwnSlot = 3;  // after IUnknown's three
constexpr int kInvoke = 6;        // IDispatch: GetTypeInfoCount, GetTypeInfo, GetIDsOfNames, Invoke

// The function in a slot of the object's table. Both words are copied out as plain bytes: the
// object may be a C structure, which must not be read as a C++ object.
template <typename Function>
Function Slot(const void* object, int index) {
    const unsigned char* table = nullptr;
    std::memcpy(&table, object, sizeof table);
    Function function = nullptr;
    std::memcpy(&function, table + static_cast<std::size_t>(index) * sizeof(Function), sizeof function);
    return function;
}

}  // namespace

HRESULT HostQueryInterface(IUnknown* object, REFIID iid, void** result) {
    using Function = HRESULT (*)(void*, const IID*, void**);
    return Slot<Function>(object, kQueryInterface)(object, &iid, result);
}

ULONG HostAddRef(IUnknown* object) {
    return Slot<ULONG (*)(void*)>(object, kAddRef)(object);
}

ULONG HostRelease(IUnknown* object) {
    return Slot<ULONG (*)(void*)>(object, kRelease)(object);
}

HRESULT HostInvoke(IDispatch* object, DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
    using Function =
        HRESULT (*)(void*, DISPID, const IID*, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*);
    return Slot<Function>(object, kInvoke)(object, id, &iid, lcid, flags, params, result, excepInfo, argErr);
}

BOOL HostHearsEvent(IEventInterest* object, DISPID id) {
    return Slot<BOOL (*)(void*, DISPID)>(object, kFirstOwnSlot)(object, id);
}

HRESULT HostOnChanged(IPropertyNotifySink* object, DISPID id) {
    return Slot<HRESULT (*)(void*, DISPID)>(object, kFirstOwnSlot)(object, id);
}

}  // namespace ole
