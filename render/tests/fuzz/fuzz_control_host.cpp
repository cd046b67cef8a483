#include "render/tests/fuzz/fuzz_control_host.h"

#include "control/ctrl_registry.h"
#include "control/ext_modules.h"
#include "control/tests/host/sited_control.h"
#include "platform/testing/fuzz_support.h"

namespace fuzzing {

namespace {

SitedControl* host = nullptr;  // lives for the whole run

}  // namespace

FuzzControl HostFuzzControl() {
    StartFuzzProcess();
    host = new SitedControl({.width = 400, .height = 300});
    CtrlRegistryAdd(host->get());  // as a host's site does, so the plug-in finds the control
    ExtModuleRegister(true, RYX32PIC_LIBRARY_PATH);
    return {host->get(), host->Window()};
}

}  // namespace fuzzing
