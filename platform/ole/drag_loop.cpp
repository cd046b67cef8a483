// The drag loop of DoDragDrop: a modal loop that takes every mouse and key message, follows the
// pointer over the windows of this process and speaks to the drop target registered for the window
// under it, as the system's own drag loop does with the mouse captured.
#include "platform/ole/drag_drop.h"
#include "platform/ole/drag_targets.h"
#include "platform/win/cursor.h"
#include "platform/win/keyboard.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace ole {
namespace {

constexpr DWORD kAltKey = 0x20;  // MK_ALT, which only drag-and-drop reports
constexpr DWORD kButtons = win::MK_LBUTTON | win::MK_RBUTTON | win::MK_MBUTTON;
constexpr win::UINT kOverEvery = 50;  // ms between DragOver calls while the pointer rests

bool IsMouseMessage(win::UINT message) {
    return message >= win::WM_MOUSEFIRST && message <= win::WM_MOUSELAST;
}

bool IsKeyMessage(win::UINT message) {
    return message >= win::WM_KEYFIRST && message <= win::WM_KEYLAST;
}

DWORD ModifierState() {
    DWORD state = 0;
    if (win::GetKeyState(win::VK_SHIFT) < 0) state |= win::MK_SHIFT;
    if (win::GetKeyState(win::VK_CONTROL) < 0) state |= win::MK_CONTROL;
    if (win::GetKeyState(win::VK_MENU) < 0) state |= kAltKey;
    return state;
}

class DragLoop {
  public:
    DragLoop(IDataObject* data, IDropSource* source, DWORD okEffects)
        : data_(data), source_(source), okEffects_(okEffects) {}
    ~DragLoop() { Leave(); }
    DragLoop(const DragLoop&) = delete;
    DragLoop& operator=(const DragLoop&) = delete;

    HRESULT Run(DWORD* effect) {
        const win::UINT_PTR timer = win::SetTimer(nullptr, 0, kOverEvery, nullptr);
        HRESULT result = DRAGDROP_S_CANCEL;
        for (bool going = true; going;) {
            win::MSG msg{};
            if (win::GetMessage(&msg, nullptr, 0, 0) <= 0) {
                // The quit request is for the loop outside this one.
                win::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (IsMouseMessage(msg.message)) {
                going = OnMouse(msg, &result, effect);
            } else if (IsKeyMessage(msg.message)) {
                going = OnKey(msg, &result, effect);
            } else if (msg.message == win::WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) {
                if (target_ != nullptr) Track(point_);
            } else {
                win::TranslateMessage(&msg);
                win::DispatchMessage(&msg);
            }
        }
        win::KillTimer(nullptr, timer);
        // The loop held the mouse; nobody holds it after the drag.
        if (win::GetCapture() != nullptr) win::ReleaseCapture();
        return result;
    }

  private:
    // Answers whether the drag goes on.
    bool OnMouse(const win::MSG& msg, HRESULT* result, DWORD* effect) {
        if (msg.message == win::WM_MOUSEWHEEL || msg.message == win::WM_MOUSEHWHEEL) return true;
        win::POINT at{win::GET_X_LPARAM(msg.lParam), win::GET_Y_LPARAM(msg.lParam)};
        win::ClientToScreen(msg.hwnd, &at);
        keyState_ = (static_cast<DWORD>(msg.wParam) & (kButtons | win::MK_SHIFT | win::MK_CONTROL)) |
                    (win::GetKeyState(win::VK_MENU) < 0 ? kAltKey : 0);
        return Decide(POINTL{at.x, at.y}, true, source_->QueryContinueDrag(win::FALSE, keyState_), result,
                      effect);
    }

    bool OnKey(const win::MSG& msg, HRESULT* result, DWORD* effect) {
        const bool escape = msg.message == win::WM_KEYDOWN && msg.wParam == win::VK_ESCAPE;
        keyState_ = (keyState_ & kButtons) | ModifierState();
        return Decide(point_, false, source_->QueryContinueDrag(escape ? win::TRUE : win::FALSE, keyState_),
                      result, effect);
    }

    bool Decide(POINTL at, bool moved, HRESULT answer, HRESULT* result, DWORD* effect) {
        if (answer == DRAGDROP_S_CANCEL) {
            Leave();
            return false;
        }
        // A key before the pointer was seen has no place to speak of yet.
        if (moved || seen_) {
            seen_ = true;
            if (LeavesForTheDesktop(at)) {
                *result = DesktopDragDrop(data_, okEffects_, effect);
                return false;
            }
            Track(at);
        }
        if (answer != DRAGDROP_S_DROP) return true;
        *result = Drop(effect);
        return false;
    }

    // A pointer outside every window of ours goes on as the desktop's drag, where there is one.
    bool LeavesForTheDesktop(POINTL at) {
        if (win::WindowFromPoint(win::POINT{at.x, at.y}) != nullptr || !DesktopTakesDrags()) return false;
        Leave();
        return true;
    }

    // The window under the point with a drop target of its own or of a parent's.
    IDropTarget* TargetAt(POINTL at, win::HWND* window) {
        for (win::HWND w = win::WindowFromPoint(win::POINT{at.x, at.y}); w != nullptr;
             w = win::GetParent(w)) {
            if (IDropTarget* target = RegisteredDropTarget(w)) {
                *window = w;
                return target;
            }
        }
        *window = nullptr;
        return nullptr;
    }

    void Track(POINTL at) {
        point_ = at;
        win::HWND window = nullptr;
        IDropTarget* under = TargetAt(at, &window);
        DWORD wanted = okEffects_;
        if (window != targetWindow_ || under != target_) {
            Leave();
            if (under != nullptr) {
                target_ = under;
                target_->AddRef();
                targetWindow_ = window;
                target_->DragEnter(data_, keyState_, at, &wanted);
                effect_ = wanted & okEffects_;
            }
        } else if (target_ != nullptr) {
            target_->DragOver(keyState_, at, &wanted);
            effect_ = wanted & okEffects_;
        }
        source_->GiveFeedback(effect_);
    }

    void Leave() {
        if (target_ != nullptr) {
            IDropTarget* target = target_;
            target_ = nullptr;
            target->DragLeave();
            target->Release();
        }
        targetWindow_ = nullptr;
        effect_ = DROPEFFECT_NONE;
    }

    HRESULT Drop(DWORD* effect) {
        if (target_ == nullptr || effect_ == DROPEFFECT_NONE) {
            Leave();
            return DRAGDROP_S_CANCEL;
        }
        IDropTarget* target = target_;
        target_ = nullptr;
        targetWindow_ = nullptr;
        DWORD taken = effect_;
        target->Drop(data_, keyState_, point_, &taken);
        target->Release();
        *effect = taken & okEffects_;
        return DRAGDROP_S_DROP;
    }

    IDataObject* data_;
    IDropSource* source_;
    DWORD okEffects_;
    DWORD keyState_ = win::MK_LBUTTON;
    POINTL point_{0, 0};
    bool seen_ = false;
    IDropTarget* target_ = nullptr;  // one reference while the pointer is over it
    win::HWND targetWindow_ = nullptr;
    DWORD effect_ = DROPEFFECT_NONE;
};

}  // namespace

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect) {
    if (!data || !source || !effect) return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    DragLoop loop(data, source, okEffects);
    return loop.Run(effect);
}

}  // namespace ole
