// A host's reference to a control: the variable that holds the control's interface pointer, whose
// address the C exports take.
#pragma once

#include "control/ctrl_from_dispatch.h"
#include "control/ryx32_ctrl.h"

class HostReference {
  public:
    explicit HostReference(CRyx32Ctrl* control) : variable_(static_cast<ole::IDispatch*>(control)) {}

    CtrlRef Ref() const { return &variable_; }

  private:
    ole::IUnknown* variable_;  // not owned: the test owns the control
};
