#include "control/ctrl_registry.h"

#include <algorithm>
#include <vector>

#include "control/ryx32_ctrl.h"

namespace {

std::vector<CRyx32Ctrl*>& LiveControls() {
    static std::vector<CRyx32Ctrl*> controls;
    return controls;
}

win::DWORD destroyedWindows = 0;

}  // namespace

void CtrlRegistryAdd(CRyx32Ctrl* control) {
    if (!CtrlRegistryContains(control)) LiveControls().push_back(control);
}

void CtrlRegistryRemove(CRyx32Ctrl* control) {
    std::erase(LiveControls(), control);
}

bool CtrlRegistryContains(const CRyx32Ctrl* control) {
    const auto& controls = LiveControls();
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

CRyx32Ctrl* CtrlFromHwnd(win::HWND window) {
    if (window == nullptr) return nullptr;
    for (CRyx32Ctrl* control : LiveControls()) {
        if (control->GetHwnd() == window) return control;
    }
    return nullptr;
}

win::DWORD DestroyedWindowCount() {
    return destroyedWindows;
}
void CountDestroyedWindow() {
    ++destroyedWindows;
}

bool CtrlDestroyedSince(const CRyx32Ctrl* control, win::DWORD countBefore) {
    return destroyedWindows != countBefore && !CtrlRegistryContains(control);
}
