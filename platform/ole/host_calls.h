// Calls into objects that a host hands in, such as event sinks. A host may be written in C: its
// object is a structure whose first member points at a table of functions in COM's order, with the
// object itself as each function's first argument. Such an object has no C++ type behind it, so it
// is only ever called through that table, as a C caller would call it; objects of our own are laid
// out the same way and go the same road.
#pragma once

#include "platform/ole/dispatch.h"

namespace ole {

class IEventInterest;
class IPropertyNotifySink;

HRESULT HostQueryInterface(IUnknown* object, REFIID iid, void** result);
ULONG HostAddRef(IUnknown* object);
ULONG HostRelease(IUnknown* object);
HRESULT HostInvoke(IDispatch* object, DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);
BOOL HostHearsEvent(IEventInterest* object, DISPID id);
HRESULT HostOnChanged(IPropertyNotifySink* object, DISPID id);

}  // namespace ole
