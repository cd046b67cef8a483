/*
 * Fires one event into every sink of a connection point. FireEventV first reads all variadic
 * arguments into a vector of VARIANTs, last parameter at index 0, as the type string describes
 * them. Only then does it call each sink's IDispatch with that one vector, so a bad type byte
 * stops the event before any sink hears it. Strings copied by value are freed after the calls.
 */
#include "platform/ole/event_firing.h"

#include <cstring>
#include <vector>

#include "platform/ole/bstr.h"
#include "platform/ole/host_calls.h"

namespace ole {
namespace {

// These are the by-value types; a by-reference byte is one of these with kVtsByRef added.
bool IsFireableType(VARTYPE vt) {
    switch (vt) {
        case VT_I2:
        case VT_I4:
        case VT_R8:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_BOOL:
            return true;
        default:
            return false;
    }
}

// Reads one argument into var; false for a type byte this routine does not know.
bool ReadArgument(BYTE typeByte, va_list& args, VARIANT* var) {
    // For example 'C' is 0x43: byRef is set and vt is 0x03, VT_I4.
    const bool byRef = (typeByte & kVtsByRef) != 0;
    const VARTYPE vt = static_cast<VARTYPE>(typeByte & ~kVtsByRef);
    if (!IsFireableType(vt)) return false;
    VariantInit(var);
    if (byRef) {
        var->vt = vt | VT_BYREF;
        var->byref = va_arg(args, void*);
        return true;
    }
    var->vt = vt;
    switch (vt) {
        case VT_I2:
            // Short and bool arguments reach a variadic call promoted to int, so they are read as
            // int and narrowed.
            var->iVal = static_cast<SHORT>(va_arg(args, int));
            break;
        case VT_I4:
            var->lVal = static_cast<LONG>(va_arg(args, int));
            break;
        case VT_BOOL:
            var->boolVal = va_arg(args, int) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_R8:
            var->dblVal = va_arg(args, double);
            break;
        case VT_BSTR:
            var->bstrVal = SysAllocString(va_arg(args, const OLECHAR*));
            break;
        default:
            // Only VT_DISPATCH gets here, since IsFireableType passed nothing else.
            var->pdispVal = va_arg(args, IDispatch*);
            break;
    }
    return true;
}

// Frees what ReadArgument made: only by-value strings are ours. A dispatch pointer by value is the
// caller's and holds no reference of ours.
void FreeArguments(std::vector<VARIANT>& vars) {
    for (VARIANT& var : vars)
        if (var.vt == VT_BSTR) SysFreeString(var.bstrVal);
}

// A sink without IDispatch is skipped, but it is still released like every other sink handed out
// by Sinks().
HRESULT InvokeSinks(ConnectionPoint& point, DISPID dispid, std::vector<VARIANT>& vars) {
    HRESULT first = S_OK;
    for (IUnknown* sink : point.Sinks()) {
        IDispatch* dispatch = nullptr;
        if (SUCCEEDED(HostQueryInterface(sink, IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
            DISPPARAMS params{vars.empty() ? nullptr : vars.data(), nullptr, static_cast<UINT>(vars.size()),
                              0};
            EXCEPINFO excepInfo{};
            const HRESULT hr = HostInvoke(dispatch, dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                          &params, nullptr, &excepInfo, nullptr);
            FreeExcepInfo(&excepInfo);
            // Keeps only the first failure and goes on, so later sinks still hear the event.
            if (FAILED(hr) && SUCCEEDED(first)) first = hr;
            HostRelease(dispatch);
        }
        HostRelease(sink);
    }
    return first;
}

}  // namespace

HRESULT FireEventV(ConnectionPoint& point, DISPID dispid, const char* paramTypes, va_list args) {
    const std::size_t count = paramTypes ? std::strlen(paramTypes) : 0;
    // DISPPARAMS holds the arguments last to first.
    std::vector<VARIANT> vars(count);
    // Reading from a copy leaves the caller's va_list where it was.
    va_list reading;
    va_copy(reading, args);
    bool known = true;
    for (std::size_t i = 0; known && i < count; ++i)
        known = ReadArgument(static_cast<BYTE>(paramTypes[i]), reading, &vars[count - 1 - i]);
    va_end(reading);
    if (!known) {
        FreeArguments(vars);  // the slots not yet read are still zero, VT_EMPTY
        return E_INVALIDARG;
    }
    const HRESULT hr = InvokeSinks(point, dispid, vars);
    FreeArguments(vars);
    return hr;
}

HRESULT FireEvent(ConnectionPoint& point, DISPID dispid, const char* paramTypes, ...) {
    va_list args;
    va_start(args, paramTypes);
    const HRESULT hr = FireEventV(point, dispid, paramTypes, args);
    va_end(args);
    return hr;
}

}  // namespace ole
