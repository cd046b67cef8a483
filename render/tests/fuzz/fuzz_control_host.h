// What the control's fuzz targets share: one control in its window, hosted as a program hosts it,
// with the picture plug-in registered, so that picture groups become picture objects.
#pragma once

#include "control/ryx32_ctrl.h"
#include "platform/win/window.h"

namespace fuzzing {

struct FuzzControl {
    CRyx32Ctrl* control;
    win::HWND window;
};

// Once per process, from LLVMFuzzerInitialize: starts the process as StartFuzzProcess does and
// hosts the control, which lives for the whole run.
FuzzControl HostFuzzControl();

}  // namespace fuzzing
