#include "control/ctrl_from_dispatch.h"

#include "control/ctrl_registry.h"
#include "control/ryx32_ctrl.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/guid.h"
#include "platform/ole/variant.h"

namespace {

// The 32-bit answer of RyxStruct, or 0.
std::int32_t AskRyxStruct(ole::IDispatch* dispatch) {
    char16_t name[] = u"RyxStruct";
    ole::LPOLESTR names[] = {name};
    ole::DISPID id = ole::DISPID_UNKNOWN;
    if (dispatch->GetIDsOfNames(ole::IID_NULL, names, 1, 0, &id) != ole::S_OK) return 0;
    ole::DISPPARAMS none{nullptr, nullptr, 0, 0};
    ole::VARIANT result;
    ole::VariantInit(&result);
    ole::EXCEPINFO error{};
    const ole::HRESULT invoked =
        dispatch->Invoke(id, ole::IID_NULL, 0, ole::DISPATCH_METHOD, &none, &result, &error, nullptr);
    ole::FreeExcepInfo(&error);
    const std::int32_t handle = invoked == ole::S_OK && result.vt == ole::VT_I4 ? result.lVal : 0;
    ole::VariantClear(&result);
    return handle;
}

}  // namespace

RYX_EXPORT CRyx32Ctrl* CtrlFromDispatch(CtrlRef ref) {
    if (ref == nullptr) return nullptr;
    // The host's variable may hold a control it has released, or anything else: nothing is called
    // through it unless it is an interface of a control that lives.
    ole::IUnknown* held = *ref;
    if (CtrlOfInterface(held) == nullptr) return nullptr;
    void* found = nullptr;
    if (held->QueryInterface(ole::IID_IDispatch, &found) != ole::S_OK || found == nullptr) return nullptr;
    auto* dispatch = static_cast<ole::IDispatch*>(found);
    const std::int32_t handle = AskRyxStruct(dispatch);
    dispatch->Release();
    return CtrlFromHandle(handle);
}
