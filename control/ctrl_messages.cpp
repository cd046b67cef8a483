// The control window's messages: which go to the engine, which to the framework, and the keys the
// control takes before its container sees them.
#include <cstdlib>

#include "control/ctrl_events.h"
#include "control/ctrl_registry.h"
#include "control/default_palette.h"
#include "control/ryx32_ctrl.h"
#include "engine/document.h"
#include "engine/engine_entry.h"
#include "engine/mouse_message.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "platform/ole/drag_drop.h"
#include "platform/win/dropped_files.h"
#include "platform/win/keyboard.h"
#include "platform/win/user.h"
#include "render/clipboard.h"
#include "render/ctrl_data_source.h"
#include "render/ctrl_drop_target.h"
#include "render/scroll.h"

namespace {

// Alt+Backspace arrives as system key messages with this code; RouteKey and WindowProc single it
// out.
constexpr win::WPARAM kBackspace = 8;
// This matches FireDropFile's 256-byte name buffer: 255 characters plus the NUL.
constexpr int kDropNameSize = 256;

bool KeyHeld(int key) {
    // GetKeyState sets the sign bit while the key is down.
    return win::GetKeyState(key) < 0;
}

}  // namespace

// Errors raised while the window's own messages are handled have no caller to reach: outside a
// call from the site the framework drops them.
win::LRESULT CRyx32Ctrl::Engine(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    return MCTRCtlProc(this, GetHwnd(), message, wParam, lParam);
}

win::LRESULT CRyx32Ctrl::Framework(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    return ole::ControlBase::WindowProc(message, wParam, lParam);
}

win::LRESULT CRyx32Ctrl::OnIdleTick(win::WPARAM wParam, win::LPARAM lParam) {
    // The answer is 1 whatever the engine returns.
    Engine(MSG_IDLE_TICK, wParam, lParam);
    return 1;
}

win::LRESULT CRyx32Ctrl::WindowProc(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    const win::HWND window = GetHwnd();
    switch (message) {
        case win::WM_CREATE:
            return OnCreate(wParam, lParam);
        case win::WM_DESTROY:
            OnDestroy();
            return 0;
        case win::WM_CHAR:
        // Character and key-down messages reach only the engine; the framework never sees them.
        case win::WM_KEYDOWN:
            Engine(message, wParam, lParam);
            return 0;
        case win::WM_KEYUP:
        case win::WM_HSCROLL:
        case win::WM_VSCROLL:
        case win::WM_LBUTTONDBLCLK:
        case win::WM_RBUTTONDOWN:
            Engine(message, wParam, lParam);
            return Framework(message, wParam, lParam);
        case win::WM_MOUSEMOVE:
            OnMouseMove(wParam, lParam);
            return Framework(message, wParam, lParam);
        case win::WM_SYSKEYDOWN:
        case win::WM_SYSKEYUP:
            // The engine gets these with lParam zeroed, while the framework still gets the real
            // value.
            Engine(message, wParam, 0);
            return Framework(message, wParam, lParam);
        case win::WM_SYSCHAR:
            // Alt+Backspace is swallowed here, because RouteKey has already handed it to the
            // engine as WM_SYSKEYDOWN.
            if (wParam == kBackspace) return 0;
            return win::DefWindowProc(window, message, wParam, lParam);
        case win::WM_LBUTTONDOWN:
            // The drag test runs before the engine handles the press, so it hit-tests the
            // selection as it stood before the click.
            ArmDrag(lParam);
            Framework(message, wParam, lParam);
            // Capture keeps mouse moves and the release arriving even outside the window;
            // WM_LBUTTONUP releases it.
            win::SetCapture(window);
            Engine(message, wParam, lParam);
            return 0;
        case win::WM_LBUTTONUP:
            Engine(message, wParam, lParam);
            win::ReleaseCapture();
            return Framework(message, wParam, lParam);
        case win::WM_ERASEBKGND:
            Engine(message, wParam, 0);
            return win::DefWindowProc(window, message, wParam, lParam);
        case win::WM_SETFOCUS:
            Framework(message, wParam, lParam);
            OnActivateInPlace(true);
            Engine(message, 0, 0);
            return 0;
        case win::WM_KILLFOCUS:
            Framework(message, wParam, lParam);
            Engine(message, wParam, 0);
            return 0;
        case win::WM_SIZE:
            win::DefWindowProc(window, message, wParam, lParam);
            Engine(message, 0, 0);
            return 0;
        case win::WM_MOVE:
            win::DefWindowProc(window, message, wParam, lParam);
            Engine(message, 0, lParam);
            return 0;
        case win::WM_PALETTECHANGED:
            win::DefWindowProc(window, message, wParam, lParam);
            // Repainting happens only when another window realised a palette; reacting to the
            // control's own change would loop.
            if (reinterpret_cast<win::HWND>(wParam) != window) RepaintCtrl(this);
            return 0;
        case win::WM_SETCURSOR:
            // In user mode over the client area the engine picks the cursor, and TRUE stops
            // further processing; design mode leaves it to the framework.
            if (UserMode() && win::LOWORD(static_cast<win::ULONG_PTR>(lParam)) == win::HTCLIENT) {
                Engine(message, wParam, lParam);
                return win::TRUE;
            }
            return Framework(message, wParam, lParam);
        case win::WM_GETDLGCODE:
            // Tab is claimed only when TabEnabled is set; otherwise the dialog keeps Tab for
            // moving focus.
            return props_.TabEnabled != 0 ? (win::DLGC_WANTARROWS | win::DLGC_WANTTAB | win::DLGC_WANTALLKEYS)
                                          : (win::DLGC_WANTARROWS | win::DLGC_WANTALLKEYS);
        case win::WM_DROPFILES:
            OnDropFiles(wParam);
            return 0;
        case MSG_INSERT_OBJECT:
        case MSG_OBJECT_RELEASE:
            Engine(message, wParam, lParam);
            return 0;
        case MSG_IDLE_TICK:
            return OnIdleTick(wParam, lParam);
        case MSG_MODAL_LOOP:
        case MSG_DRAG_LOOP:
            Engine(message, wParam, lParam);
            return 1;
        default:
            return Framework(message, wParam, lParam);
    }
}

win::LRESULT CRyx32Ctrl::OnCreate(win::WPARAM wParam, win::LPARAM lParam) {
    // A -1 from default creation aborts the window's creation.
    if (win::DefWindowProc(GetHwnd(), win::WM_CREATE, wParam, lParam) == -1) return -1;
    win::DragAcceptFiles(GetHwnd(), win::TRUE);
    // The engine's creation sets its defaults: stored values loaded before it are put again after.
    const bool reload = loadedWithoutWindow_;
    loadedWithoutWindow_ = false;
    std::vector<ole::VARIANT> stored;
    if (reload) stored = TakeStoredValues();
    Engine(win::WM_CREATE, 0, 0);
    dropTarget_ = new CtrlDropTarget(this);
    ole::RegisterDragDrop(GetHwnd(), dropTarget_);
    // The default palette is used unless stored values are being put back and they hold a real
    // picture; either way the engine receives the palette next.
    if (!reload || props_.Palette.GetType() <= ole::PICTYPE_NONE) LoadDefaultPalette(props_.Palette);
    Engine(MSG_SET_PROP, static_cast<win::WPARAM>(PropCode::Palette),
           reinterpret_cast<win::LPARAM>(&props_.Palette));
    // Stored values go back last, so they override both the engine's creation defaults and the
    // palette step.
    if (reload) PutStoredValues(stored);
    return 0;
}

void CRyx32Ctrl::OnDestroy() {
    // The drop target is revoked and released before the engine tears down, so no drop can reach a
    // destroyed document.
    Framework(win::WM_DESTROY, 0, 0);
    GetRunMode();
    if (dropTarget_ != nullptr) {
        ole::RevokeDragDrop(GetHwnd());
        dropTarget_->Release();
        dropTarget_ = nullptr;
    }
    Engine(win::WM_DESTROY, 0, 0);
    CtrlDropHandle(GetHwnd());
    // RouteKey compares this count before and after sending a key to tell whether the control went
    // away meanwhile.
    CountDestroyedWindow();
}

// A press inside the selection may start dragging it out with the first move.
void CRyx32Ctrl::ArmDrag(win::LPARAM lParam) {
    RYXTEXT* document = block_.document;
    if (document == nullptr) return;
    TextPos hit;
    // A Shift press extends the selection and never arms a drag. The scroll offsets turn window
    // points into document points: a press at x 10 with ScrollHorz 200 is tested at x 210.
    const bool inside = !KeyHeld(win::VK_SHIFT) && document->dropsDisabled == 0 &&
                        SelContainsPoint(document, win::GET_X_LPARAM(lParam) + block_.ScrollHorz,
                                         win::GET_Y_LPARAM(lParam) + block_.ScrollVert, &hit);
    document->dragArmed = inside ? 1 : 0;
}

// A move with the button held over an armed selection drags the selection out; the engine does not
// see that move.
void CRyx32Ctrl::OnMouseMove(win::WPARAM wParam, win::LPARAM lParam) {
    RYXTEXT* document = block_.document;
    // The engine gets the move unless the left button is held and a press armed the drag.
    if (block_.leftButtonHeld == 0 || document == nullptr || document->dragArmed != 1) {
        Engine(win::WM_MOUSEMOVE, wParam, lParam);
        return;
    }
    dataSource_->StartDrag(ole::DROPEFFECT_COPY | ole::DROPEFFECT_MOVE, RtfClipboardFormat());
    // The document is read from block_ again instead of reusing the pointer taken before the drag.
    if (block_.document != nullptr) {
        FreeDragContext(block_.document);
        block_.document->dragArmed = 0;
    }
    // Clearing the held flag sends later moves to the engine until the next press.
    block_.leftButtonHeld = 0;
}

void CRyx32Ctrl::OnDropFiles(win::WPARAM wParam) {
    auto drop = reinterpret_cast<win::HDROP>(wParam);
    auto* name = static_cast<char*>(std::calloc(kDropNameSize, 1));
    if (name == nullptr) return;
    // The index 0xFFFFFFFF asks DragQueryFile for the number of files instead of a name.
    const auto count = static_cast<std::int32_t>(win::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0));
    if (count > 0) {
        win::POINT point{};
        win::DragQueryPoint(drop, &point);
        std::int32_t x = point.x;
        std::int32_t y = point.y;
        auto files = static_cast<std::int16_t>(count);
        // The handler may change the point and may lower the file count through the pointers.
        const bool destroyed = FireDropFileStart(this, &x, &y, &files);
        std::int16_t index = files;
        // Each FireDropFile may lower index, and files shrinks to match. With 5 files trimmed to 3
        // at the start, index begins at 3; if the first handler sets index to 1, files becomes 1
        // and the loop ends after one name. An index of 0 stops it at once.
        for (std::int16_t i = 0; !destroyed && i < files && index > 0; ++i) {
            if (win::DragQueryFile(drop, static_cast<win::UINT>(i), name, kDropNameSize) == 0) break;
            // A nonzero answer means the control was destroyed, so nothing more is fired.
            if (FireDropFile(this, x, y, name, &index) != 0) break;
            files = index < files ? index : files;
        }
    }
    // The drop handle is finished on every path after the allocation, even when no file was named.
    win::DragFinish(drop);
    std::free(name);
}

bool CRyx32Ctrl::PreTranslateMessage(win::MSG* msg) {
    // Only messages aimed at this control's own window are considered.
    if (msg->hwnd != GetHwnd()) return false;
    return RouteKey(*msg);
}

// The keys the engine must see even where the container has a shortcut for them.
bool CRyx32Ctrl::RouteKey(const win::MSG& msg) {
    const win::HWND window = GetHwnd();
    const auto key = static_cast<int>(msg.wParam);
    switch (msg.message) {
        case win::WM_SYSKEYDOWN:
        case win::WM_SYSKEYUP:
            // Of the system keys, only Alt+Backspace is taken.
            if (msg.wParam != kBackspace) return false;
            Engine(msg.message, msg.wParam, msg.lParam);
            return true;
        case win::WM_SYSCHAR:
            if (msg.wParam != kBackspace) return false;
            // The engine sees the system character as a key-down instead.
            Engine(win::WM_SYSKEYDOWN, msg.wParam, msg.lParam);
            return true;
        case win::WM_KEYDOWN:
        case win::WM_KEYUP:
            break;
        default:
            return false;
    }
    bool taken = false;
    // Ctrl+C, V and X are taken. So are Return, the eight keys from Page Up through Down arrow,
    // and Insert and Delete. Tab is taken only when enabled and Shift is up, and F2 and F3 only
    // when their properties are on.
    if (key == 'C' || key == 'V' || key == 'X')
        taken = KeyHeld(win::VK_CONTROL);
    else if (key == win::VK_TAB)
        taken = props_.TabEnabled != 0 && !KeyHeld(win::VK_SHIFT);
    else if (key == win::VK_RETURN || (key >= win::VK_PRIOR && key <= win::VK_PRIOR + 7) ||
             key == win::VK_INSERT || key == win::VK_INSERT + 1)
        taken = true;
    else if (key == win::VK_F2)
        taken = props_.F2ON != 0;
    else if (key == win::VK_F2 + 1)
        taken = props_.F3ON != 0;
    if (!taken) return false;
    // The count is read first because the sent key can destroy the control.
    const win::DWORD destroyedBefore = DestroyedWindowCount();
    // Sending the key straight to the window puts it ahead of the container's shortcuts; returning
    // true keeps it from being translated and dispatched again.
    win::SendMessage(window, msg.message, msg.wParam, msg.lParam);
    // Because the key is not translated, the character that Tab or Return would produce is given
    // to the engine here, but only if the control and its window still exist.
    const bool typed = msg.message == win::WM_KEYDOWN && (key == win::VK_TAB || key == win::VK_RETURN);
    if (typed && !CtrlDestroyedSince(this, destroyedBefore) && win::IsWindow(window))
        Engine(win::WM_CHAR, msg.wParam, msg.lParam);
    return true;
}
