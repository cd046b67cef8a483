// A host's reference to a control: an automation object whose RyxStruct method answers the control's
// number as the control's own dispatch does (refused in design mode), held in a variable whose address
// the C exports take.
#pragma once

#include "control/ctrl_from_dispatch.h"
#include "control/ctrl_registry.h"
#include "control/ryx32_ctrl.h"
#include "platform/ole/dispatch_map.h"
#include "platform/ole/hresult.h"
#include "platform/ole/simple_object.h"

class RyxStructObject : public ole::SimpleObject<ole::IDispatch, ole::IID_IDispatch> {
  public:
    explicit RyxStructObject(CRyx32Ctrl* control) {
        map_.AddMethod(126, "RyxStruct", ole::VT_I4, [control](ole::DispatchCall& call) -> ole::HRESULT {
            if (control->GetRunMode() != 2) return ole::CTL_E_GETNOTSUPPORTED;
            call.ReturnLong(ole::VT_I4, CtrlStructHandle(control));
            return ole::S_OK;
        });
    }
    ole::HRESULT GetTypeInfoCount(ole::UINT* count) override {
        *count = 0;
        return ole::S_OK;
    }
    ole::HRESULT GetTypeInfo(ole::UINT, ole::LCID, ole::ITypeInfo**) override { return ole::E_NOTIMPL; }
    ole::HRESULT GetIDsOfNames(ole::REFIID, ole::LPOLESTR* names, ole::UINT count, ole::LCID,
                               ole::DISPID* ids) override {
        ole::HRESULT result = ole::S_OK;
        for (ole::UINT i = 0; i < count; ++i) {
            ids[i] = map_.FindName(names[i]);
            if (ids[i] == ole::DISPID_UNKNOWN) result = ole::DISP_E_UNKNOWNNAME;
        }
        return result;
    }
    ole::HRESULT Invoke(ole::DISPID id, ole::REFIID, ole::LCID, ole::WORD flags, ole::DISPPARAMS* params,
                        ole::VARIANT* result, ole::EXCEPINFO*, ole::UINT* argErr) override {
        return map_.Invoke(id, flags, params, result, argErr);
    }

  private:
    ole::DispatchMap map_;
};

// The variable a host keeps; Ref() is what it passes.
class HostReference {
  public:
    explicit HostReference(CRyx32Ctrl* control) : object_(new RyxStructObject(control)) {}
    ~HostReference() { object_->Release(); }
    HostReference(const HostReference&) = delete;
    HostReference& operator=(const HostReference&) = delete;

    CtrlRef Ref() const { return &variable_; }

  private:
    RyxStructObject* object_;
    ole::IUnknown* variable_ = object_;
};
