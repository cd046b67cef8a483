#include "control/ctrl_registry.h"

#include <algorithm>
#include <map>
#include <vector>

#include "control/ryx32_ctrl.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "platform/win/gdi.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace {

constexpr win::UINT kTickMs = 100;

std::vector<CRyx32Ctrl*>& LiveControls() {
    static std::vector<CRyx32Ctrl*> controls;
    return controls;
}

win::UINT_PTR timerId = 0;
win::HBITMAP sharedBitmap = nullptr;
win::DWORD destroyedWindows = 0;

struct StructHandle {
    CRyx32Ctrl* control;
    std::int32_t handle;
};

std::vector<StructHandle>& StructHandles() {
    static std::vector<StructHandle> handles;
    return handles;
}

std::int32_t lastStructHandle = 0;

std::map<win::HWND, std::int32_t>& WindowNumbers() {
    static std::map<win::HWND, std::int32_t> numbers;
    return numbers;
}

void KillSharedTimer() {
    if (timerId != 0) win::KillTimer(nullptr, timerId);
    timerId = 0;
}

// An idle call may destroy a control, which leaves the list: only controls still listed are visited.
void CtrlTimerProc(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
    const std::vector<CRyx32Ctrl*> pass = LiveControls();
    for (CRyx32Ctrl* control : pass)
        if (CtrlRegistryContains(control)) control->OnIdleTick(0, 0);
}

}  // namespace

void CtrlRegistryInit() {
    LiveControls().clear();
}

int CtrlRegistryAdd(CRyx32Ctrl* control) {
    if (!CtrlRegistryContains(control)) LiveControls().push_back(control);
    CtrlRegistryStartTimer();
    return 1;
}

int CtrlRegistryRemove(CRyx32Ctrl* control) {
    KillSharedTimer();
    auto& controls = LiveControls();
    const auto found = std::find(controls.begin(), controls.end(), control);
    if (found != controls.end()) controls.erase(found);
    std::erase_if(StructHandles(), [control](const StructHandle& entry) { return entry.control == control; });
    if (!controls.empty()) {
        controls.front()->OnIdleTick(1, 0);
        CtrlRegistryStartTimer();
    }
    return 0;
}

void CtrlRegistryStartTimer() {
    if (timerId == 0 && !LiveControls().empty()) timerId = win::SetTimer(nullptr, 0, kTickMs, &CtrlTimerProc);
}

win::UINT_PTR CtrlRegistryTimerId() {
    return timerId;
}

int CtrlRegistryIndex(const CRyx32Ctrl* control) {
    const auto& controls = LiveControls();
    const auto found = std::find(controls.begin(), controls.end(), control);
    return found == controls.end() ? -1 : static_cast<int>(found - controls.begin());
}

bool CtrlRegistryContains(const CRyx32Ctrl* control) {
    return CtrlRegistryIndex(control) >= 0;
}

int CtrlRegistryCount() {
    return static_cast<int>(LiveControls().size());
}

CRyx32Ctrl* CtrlFromHwnd(win::HWND window) {
    if (window == nullptr) return nullptr;
    for (CRyx32Ctrl* control : LiveControls())
        if (control->GetHwnd() == window) return control;
    return nullptr;
}

void CtrlRegistryDone() {
    KillSharedTimer();
    LiveControls().clear();
    LiveControls().shrink_to_fit();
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

std::int32_t CtrlStructHandle(CRyx32Ctrl* control) {
    if (!CtrlRegistryContains(control)) return 0;
    for (const StructHandle& entry : StructHandles())
        if (entry.control == control) return entry.handle;
    StructHandles().push_back({control, ++lastStructHandle});
    return lastStructHandle;
}

CRyx32Ctrl* CtrlFromStructHandle(std::int32_t handle) {
    if (handle == 0) return nullptr;
    for (const StructHandle& entry : StructHandles())
        if (entry.handle == handle) return entry.control;
    return nullptr;
}

std::int32_t CtrlWindowNumber(win::HWND window) {
    static std::int32_t last = 0;
    if (window == nullptr) return 0;
    const auto [at, added] = WindowNumbers().emplace(window, last + 1);
    if (added) ++last;
    return at->second;
}

void CtrlForgetWindowNumber(win::HWND window) {
    WindowNumbers().erase(window);
}

win::HBITMAP GetSharedOffscreenBitmap(win::HDC dc) {
    if (sharedBitmap != nullptr) return sharedBitmap;
    int width = 0;
    int height = 0;
    for (CRyx32Ctrl* control : LiveControls()) {
        win::RECT rect{};
        if (!win::GetWindowRect(control->GetHwnd(), &rect)) continue;
        width = std::max(width, static_cast<int>(rect.right - rect.left));
        height = std::max(height, static_cast<int>(rect.bottom - rect.top));
    }
    width = (width + 100 + 15) / 16 * 16;
    height = (height + 100 + 7) / 8 * 8;
    sharedBitmap = win::CreateCompatibleBitmap(dc, width, height);
    return sharedBitmap;
}

void FreeSharedOffscreenBitmap() {
    if (sharedBitmap == nullptr) return;
    for (CRyx32Ctrl* control : LiveControls()) {
        RYXTEXT* document = control->Block().document;
        if (!win::IsWindow(control->GetHwnd()) || document == nullptr || document->memDC == nullptr) continue;
        win::SelectObject(document->memDC, document->memDCSaved);
        win::DeleteDC(document->memDC);
        document->memDC = nullptr;
        document->memDCSaved = nullptr;
    }
    win::DeleteObject(sharedBitmap);
    sharedBitmap = nullptr;
}
