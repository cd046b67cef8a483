/*
 * Keeps one process-wide list of live controls, one shared timer that runs each listed control's
 * idle routine, a count of destroyed control windows, and a two-way map of 32-bit handles. Adding
 * a control lists it and starts the timer if none runs. Removing one stops the timer, unlists the
 * control, gives the first remaining control an idle call with first argument 1, and restarts the
 * timer. Lookups by window, interface pointer or handle walk only this list, so a pointer that is
 * not listed is only compared by address.
 */
#include "control/ctrl_registry.h"

#include <algorithm>
#include <map>
#include <vector>

#include "control/ryx32_ctrl.h"
#include "engine/control_link.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace {

constexpr win::UINT kTickMs = 100;

std::vector<CRyx32Ctrl*>& LiveControls() {
    static std::vector<CRyx32Ctrl*> controls;
    return controls;
}

// 0 means no timer runs; SetTimer with no window answers the id that KillTimer later takes.
win::UINT_PTR timerId = 0;
// Only ever compared for inequality, so only a change since an earlier read matters.
win::DWORD destroyedWindows = 0;

// Numbered objects both ways; numbers are never reused.
struct HandleTable {
    std::map<const void*, std::int32_t> numbers;
    std::map<std::int32_t, const void*> objects;
    // Numbers start at 0x10 and rise by one for each new object. The counter never goes back, so
    // 0, the answer for a null object, is not handed out.
    std::int32_t next = 0x10;
};

HandleTable& Handles() {
    static HandleTable table;
    return table;
}

void KillSharedTimer() {
    if (timerId != 0) win::KillTimer(nullptr, timerId);
    timerId = 0;
}

// An idle call may destroy a control, which leaves the list: only controls still listed are visited.
void CtrlTimerProc(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
    // The count and the copy are taken before the walk. If an idle call erases a control from the
    // live list, the elements being walked do not shift, and each one is checked against the live
    // list before its call.
    const int count = CtrlRegistryCount();
    const std::vector<CRyx32Ctrl*> pass = LiveControls();
    for (int i = 0; i < count; ++i)
        if (CtrlRegistryContains(pass[static_cast<std::size_t>(i)]))
            pass[static_cast<std::size_t>(i)]->OnIdleTick(0, 0);
}

}  // namespace

void CtrlRegistryInit() {
    LiveControls().clear();
}

int CtrlRegistryAdd(CRyx32Ctrl* control) {
    // Adding a control twice does not list it twice, but it still tries to start the timer.
    if (!CtrlRegistryContains(control)) LiveControls().push_back(control);
    CtrlRegistryStartTimer();
    return 1;
}

int CtrlRegistryRemove(CRyx32Ctrl* control) {
    // The timer is stopped before the list changes. With an empty list it stays stopped until the
    // next add.
    KillSharedTimer();
    auto& controls = LiveControls();
    const auto found = std::find(controls.begin(), controls.end(), control);
    if (found != controls.end()) controls.erase(found);
    if (!controls.empty()) {
        controls.front()->OnIdleTick(1, 0);
        CtrlRegistryStartTimer();
    }
    return 0;
}

// Width and height are maxima taken separately, so controls of 300×100 and 200×400 give 300×400.
// Controls with no window, or whose rectangle cannot be read, are skipped, and {0, 0} means none
// counted.
win::SIZE LargestControlWindow() {
    win::SIZE largest{0, 0};
    for (CRyx32Ctrl* control : LiveControls()) {
        win::RECT box{};
        if (control->GetHwnd() == nullptr || !win::GetWindowRect(control->GetHwnd(), &box)) continue;
        largest.cx = std::max(largest.cx, box.right - box.left);
        largest.cy = std::max(largest.cy, box.bottom - box.top);
    }
    return largest;
}

void CtrlRegistryStartTimer() {
    // Does nothing while a timer runs or while no control is listed.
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

CRyx32Ctrl* CtrlOfInterface(const void* pointer) {
    if (pointer == nullptr) return nullptr;
    for (CRyx32Ctrl* control : LiveControls())
        if (control->IsOwnInterface(pointer)) return control;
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
    // If the count has not changed, no window was destroyed, so the answer is false even for a
    // control that is no longer listed.
    return destroyedWindows != countBefore && !CtrlRegistryContains(control);
}

std::int32_t CtrlHandleOf(const void* object) {
    if (object == nullptr) return 0;
    HandleTable& table = Handles();
    // emplace keeps an existing entry, so the first object gets 0x10, a second gets 0x11, and
    // asking for the first again still gives 0x10.
    const auto [at, added] = table.numbers.emplace(object, table.next);
    if (added) table.objects.emplace(table.next++, object);
    return at->second;
}

// Numbers given to windows are in the table too, but they fail the search of the control list
// below.
CRyx32Ctrl* CtrlFromHandle(std::int32_t handle) {
    const HandleTable& table = Handles();
    const auto found = table.objects.find(handle);
    if (found == table.objects.end()) return nullptr;
    // Only numbers handed out for controls name one; a window's number does not.
    const void* object = found->second;
    for (CRyx32Ctrl* control : LiveControls())
        if (control == object) return control;
    return nullptr;
}

void CtrlDropHandle(const void* object) {
    HandleTable& table = Handles();
    const auto found = table.numbers.find(object);
    if (found == table.numbers.end()) return;
    // Both directions are erased. The dropped number then resolves to nothing, and a new object
    // gets a fresh number.
    table.objects.erase(found->second);
    table.numbers.erase(found);
}
