// Dialog-style keyboard navigation among the child windows of a window: Tab and Shift+Tab move the
// focus through the WS_TABSTOP children unless the focused window asks for Tab itself.
#include <algorithm>

#include "platform/win/focus.h"
#include "platform/win/keyboard.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

std::vector<HWND> TabStops(HWND dialog) {
    std::vector<HWND> stops;
    // Order follows the dialog's children list; hidden or disabled children are skipped.
    for (HWND child : dialog->children) {
        if ((child->style & WS_TABSTOP) && IsWindowVisible(child) && IsWindowEnabled(child))
            stops.push_back(child);
    }
    return stops;
}

bool MoveFocus(HWND dialog, bool backwards) {
    const std::vector<HWND> stops = TabStops(dialog);
    if (stops.empty()) return false;
    auto it = std::find(stops.begin(), stops.end(), GetFocus());
    size_t index = it == stops.end() ? 0 : static_cast<size_t>(it - stops.begin());
    // Focus outside the stops goes to the first stop; otherwise it steps with wrap-around. For
    // example, with three stops, focus on the first and Shift held: (0 + 2) % 3 = 2, the last.
    if (it != stops.end()) index = (index + (backwards ? stops.size() - 1 : 1)) % stops.size();
    SetFocus(stops[index]);
    return true;
}

}  // namespace

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !LiveWindow(dialog) || !LiveWindow(msg->hwnd)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
        const LRESULT code =
            SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        // With no tab stops, the Tab key falls through to normal dispatch.
        if (!(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) && MoveFocus(dialog, GetKeyState(VK_SHIFT) < 0))
            return TRUE;
    }
    if (msg->message == WM_CHAR && msg->wParam == '\t') {
        const LRESULT code =
            SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        // Swallows the tab character that follows a handled Tab key, unless the control takes tabs
        // or characters.
        if (!(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS))) return TRUE;
    }
    // Every other message for the dialog or its children is dispatched here, and TRUE tells the
    // caller it was handled.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

}  // namespace win
