/*
 * Helpers for both sides of Invoke: DispGetParam finds an argument in DISPPARAMS by position or by
 * named number and converts it, while SetDispException and FreeExcepInfo fill and empty the
 * EXCEPINFO through which a dispatch implementation reports an error to its caller.
 */
#include "platform/ole/dispatch.h"

#include "platform/ole/bstr.h"

namespace ole {
namespace {

// The index in rgvarg of the argument at position, or -1 when the caller did not give it.
long ArgumentIndex(const DISPPARAMS& params, UINT position) {
    // Named arguments are searched first, so DISPID_PROPERTYPUT, given as position -3 cast to
    // unsigned, matches the put value at its named index.
    for (UINT i = 0; i < params.cNamedArgs; ++i)
        if (params.rgdispidNamedArgs[i] == static_cast<DISPID>(position)) return i;
    const UINT positional = params.cArgs - params.cNamedArgs;
    // Positional arguments run backwards: with cArgs 3 and one named argument, position 0 is at
    // index 2 and position 1 at index 1.
    if (position < positional) return static_cast<long>(params.cArgs - 1 - position);
    return -1;
}

BSTR BstrOrNull(std::string_view text) {
    return text.empty() ? nullptr : BstrFromAnsi(text);
}

}  // namespace

HRESULT DispGetParam(DISPPARAMS* params, UINT position, VARTYPE vt, VARIANT* result, UINT* argErr) {
    if (!params || !result || params->cNamedArgs > params->cArgs) return E_INVALIDARG;
    if ((params->cArgs && !params->rgvarg) || (params->cNamedArgs && !params->rgdispidNamedArgs))
        return E_INVALIDARG;
    // The result is initialised before the lookup, so a missing argument leaves it empty rather
    // than holding its old content.
    VariantInit(result);
    const long index = ArgumentIndex(*params, position);
    if (index < 0) return DISP_E_PARAMNOTFOUND;
    const HRESULT hr = VariantChangeType(result, &params->rgvarg[index], 0, vt);
    if (FAILED(hr) && argErr) *argErr = static_cast<UINT>(index);
    return hr;
}

HRESULT SetDispException(EXCEPINFO* excepInfo, SCODE scode, std::string_view description,
                         std::string_view source, DWORD helpContext) {
    if (!excepInfo) return scode;
    *excepInfo = EXCEPINFO{};
    excepInfo->scode = scode;
    excepInfo->bstrDescription = BstrOrNull(description);
    excepInfo->bstrSource = BstrOrNull(source);
    excepInfo->dwHelpContext = helpContext;
    return DISP_E_EXCEPTION;
}

void FreeExcepInfo(EXCEPINFO* excepInfo) {
    if (!excepInfo) return;
    SysFreeString(excepInfo->bstrSource);
    SysFreeString(excepInfo->bstrDescription);
    SysFreeString(excepInfo->bstrHelpFile);
    *excepInfo = EXCEPINFO{};
}

}  // namespace ole
