/*
 * Implements IDispatch's type queries for an object without type information: no type infos,
 * E_NOTIMPL for GetTypeInfo, and DISPID_UNKNOWN for every name.
 */
#include "platform/ole/untyped_dispatch.h"

namespace ole {

HRESULT UntypedDispatch::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT UntypedDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT UntypedDispatch::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
    for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

}  // namespace ole
