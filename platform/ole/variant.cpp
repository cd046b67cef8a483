#include "platform/ole/variant.h"

#include "platform/ole/bstr.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/variant_kinds.h"

namespace ole {
bool IsHandledValueType(VARTYPE vt) {
    switch (vt) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_ERROR:
        case VT_BOOL:
        case VT_UNKNOWN:
            return true;
        default:
            return false;
    }
}

bool IsHandledType(VARTYPE vt) {
    if (!(vt & VT_BYREF)) return IsHandledValueType(vt);
    const VARTYPE base = vt & ~VT_BYREF;
    return base == VT_VARIANT || (base != VT_EMPTY && base != VT_NULL && IsHandledValueType(base));
}

// The interface a variant holds, null for other types.
IUnknown* InterfaceOf(const VARIANT& var) {
    if (var.vt == VT_UNKNOWN) return var.punkVal;
    if (var.vt == VT_DISPATCH) return var.pdispVal;
    return nullptr;
}

namespace {

// A variant that shares the value a by-reference variant points at, without owning it.
HRESULT Dereference(const VARIANT& ref, VARIANT* value) {
    if (!ref.byref) return E_POINTER;
    VariantInit(value);
    value->vt = ref.vt & ~VT_BYREF;
    switch (value->vt) {
        case VT_I2:
            value->iVal = *ref.piVal;
            break;
        case VT_I4:
            value->lVal = *ref.plVal;
            break;
        case VT_R4:
            value->fltVal = *ref.pfltVal;
            break;
        case VT_R8:
            value->dblVal = *ref.pdblVal;
            break;
        case VT_BOOL:
            value->boolVal = *ref.pboolVal;
            break;
        case VT_ERROR:
            value->scode = *ref.pscode;
            break;
        case VT_BSTR:
            value->bstrVal = *ref.pbstrVal;
            break;
        case VT_UNKNOWN:
            value->punkVal = *ref.ppunkVal;
            break;
        case VT_DISPATCH:
            value->pdispVal = *ref.ppdispVal;
            break;
        case VT_VARIANT:
            // One level of reference only, as automation allows.
            if (ref.pvarVal->vt & VT_BYREF) return E_INVALIDARG;
            if (!IsHandledType(ref.pvarVal->vt)) return DISP_E_BADVARTYPE;
            *value = *ref.pvarVal;
            break;
    }
    return S_OK;
}

}  // namespace

void VariantInit(VARIANTARG* var) {
    var->vt = VT_EMPTY;
    var->wReserved1 = var->wReserved2 = var->wReserved3 = 0;
    var->dblVal = 0;
}

HRESULT VariantClear(VARIANTARG* var) {
    if (!var) return E_INVALIDARG;
    if (!IsHandledType(var->vt)) return DISP_E_BADVARTYPE;
    IUnknown* held = InterfaceOf(*var);
    const BSTR text = var->vt == VT_BSTR ? var->bstrVal : nullptr;
    // Emptied before releasing, as the release may run code that looks at the variant again.
    VariantInit(var);
    SysFreeString(text);
    if (held) held->Release();
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
    if (!dest || !src) return E_INVALIDARG;
    if (!IsHandledType(src->vt)) return DISP_E_BADVARTYPE;
    if (dest == src) return S_OK;
    // The copy takes its own string and reference before dest lets go of what it holds, which may
    // be the very same string or object.
    VARIANT copy = *src;
    if (src->vt == VT_BSTR && src->bstrVal) {
        copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(src->bstrVal),
                                             SysStringByteLen(src->bstrVal));
        if (!copy.bstrVal) return E_OUTOFMEMORY;
    }
    if (IUnknown* held = InterfaceOf(copy)) held->AddRef();
    const HRESULT hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *dest = copy;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
    if (!dest || !src) return E_INVALIDARG;
    if (!IsHandledType(src->vt)) return DISP_E_BADVARTYPE;
    if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
    VARIANT value;
    const HRESULT hr = Dereference(*src, &value);
    if (FAILED(hr)) return hr;
    return VariantCopy(dest, &value);
}

}  // namespace ole
