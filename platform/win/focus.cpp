// Keyboard focus and the active top-level window, kept here and told to the windows at once.
#include "platform/win/focus.h"

#include "platform/win/window_object.h"

namespace win {

namespace {

HWND focusWindow = nullptr;
HWND activeWindow = nullptr;
QPointer<QWidget> toolkitTarget;  // the widget Qt is focusing or activating now

// Qt already moves its focus there: asking again would make Qt activate that window once more,
// after any window that asked to be activated meanwhile.
bool ToolkitFocusing(const QWidget* widget) {
    return toolkitTarget && (widget == toolkitTarget || widget->isAncestorOf(toolkitTarget));
}

}  // namespace

ToolkitFocusChange::ToolkitFocusChange(QWidget* widget) : outer_(toolkitTarget) {
    toolkitTarget = widget;
}

ToolkitFocusChange::~ToolkitFocusChange() {
    toolkitTarget = outer_;
}

HWND SetFocus(HWND window) {
    const HWND previous = focusWindow;
    if (window && !LiveWindow(window)) return nullptr;
    if (window == focusWindow) return previous;
    if (window) {
        const HWND top = TopLevelOf(window);
        if (top != activeWindow) SetActiveWindow(top);
        if (!LiveWindow(window)) return previous;
    }
    const HWND losing = focusWindow;
    focusWindow = window;
    if (losing && losing != window) SendMessage(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // A WM_KILLFOCUS handler may have moved the focus elsewhere; then this change is over.
    if (window && focusWindow == window) {
        SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(losing), 0);
        if (LiveWindow(window) && window->widget && !ToolkitFocusing(window->widget))
            window->widget->setFocus(Qt::OtherFocusReason);
    }
    return previous;
}

HWND GetFocus() {
    return focusWindow;
}

HWND GetActiveWindow() {
    return activeWindow;
}

HWND SetActiveWindow(HWND window) {
    const HWND previous = activeWindow;
    if (window && !LiveWindow(window)) return nullptr;
    window = TopLevelOf(window);
    if (window == activeWindow) return previous;
    activeWindow = window;
    if (previous) {
        SendMessage(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(window));
    }
    if (window && activeWindow == window) {
        SendMessage(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(previous));
    }
    return previous;
}

void ForgetFocus(HWND window) {
    if (focusWindow == window) focusWindow = nullptr;
    if (activeWindow == window) activeWindow = nullptr;
}

}  // namespace win
