#include "control/ctrl_registry.h"

#include <algorithm>
#include <vector>

#include "control/ryx32_ctrl.h"

namespace {

std::vector<CRyx32Ctrl*>& LiveControls() {
    static std::vector<CRyx32Ctrl*> controls;
    return controls;
}

struct StructHandle {
    CRyx32Ctrl* control;
    std::int32_t handle;
};

std::vector<StructHandle>& StructHandles() {
    static std::vector<StructHandle> handles;
    return handles;
}

std::int32_t lastStructHandle = 0;

win::DWORD destroyedWindows = 0;

}  // namespace

void CtrlRegistryAdd(CRyx32Ctrl* control) {
    if (!CtrlRegistryContains(control)) LiveControls().push_back(control);
}

void CtrlRegistryRemove(CRyx32Ctrl* control) {
    std::erase(LiveControls(), control);
    std::erase_if(StructHandles(), [control](const StructHandle& entry) { return entry.control == control; });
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

std::int32_t CtrlStructHandle(CRyx32Ctrl* control) {
    if (!CtrlRegistryContains(control)) return 0;
    for (const StructHandle& entry : StructHandles()) {
        if (entry.control == control) return entry.handle;
    }
    StructHandles().push_back({control, ++lastStructHandle});
    return lastStructHandle;
}

CRyx32Ctrl* CtrlFromStructHandle(std::int32_t handle) {
    if (handle == 0) return nullptr;
    for (const StructHandle& entry : StructHandles()) {
        if (entry.handle == handle) return entry.control;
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
