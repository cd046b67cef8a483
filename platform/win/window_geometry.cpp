// Window geometry: sizes and positions, moving and sizing, and coordinate mapping between client
// areas and the screen. A window has no frame of its own: its client area starts at its top-left
// corner and loses only the room of its scroll bars.
#include <algorithm>

#include "platform/win/metrics.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

QPoint ScreenOrigin(const WindowObject* w) {
    // Without a widget, the stored position stands in, which for a child is relative to its
    // parent.
    return w->widget ? w->widget->mapToGlobal(QPoint(0, 0)) : w->position;
}

bool ContainsScreenPoint(const WindowObject* w, const QPoint& point) {
    return QRect(ScreenOrigin(w), WindowSize(w)).contains(point);
}

// The deepest visible, enabled-or-not child under a screen point, topmost (last created) first.
HWND DeepestChildAt(HWND window, const QPoint& point) {
    const auto& children = window->children;
    // Children are walked newest first, so the topmost of overlapping siblings wins, and the
    // search descends into it.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (IsWindowVisible(*it) && ContainsScreenPoint(*it, point)) return DeepestChildAt(*it, point);
    }
    return window;
}

void RaiseOrLower(WindowObject* w, HWND insertAfter) {
    if (!w->widget) return;
    // HWND_TOPMOST is handled as HWND_TOP. A live insertAfter places this widget under that one's
    // widget.
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
        w->widget->raise();
    } else if (insertAfter == HWND_BOTTOM) {
        w->widget->lower();
    } else if (WindowObject* above = LiveWindow(insertAfter); above && above->widget) {
        w->widget->stackUnder(above->widget);
    }
}

}  // namespace

QSize WindowSize(const WindowObject* w) {
    return w->widget ? w->widget->size() : QSize(0, 0);
}

// Only our own windows lose scroll-bar room, and the result never goes below 0. For a 640 x 480
// window with a vertical bar, if SM_CXVSCROLL is 17 the client is 623 x 480.
QSize ClientSize(const WindowObject* w) {
    QSize size = WindowSize(w);
    if (!w->foreign) {
        if (w->bars[SB_VERT].shown) size.rwidth() -= GetSystemMetrics(SM_CXVSCROLL);
        if (w->bars[SB_HORZ].shown) size.rheight() -= GetSystemMetrics(SM_CYHSCROLL);
    }
    return size.expandedTo(QSize(0, 0));
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowObject* w = LiveWindow(window);
    if (!w) return FALSE;
    // A negative size is clamped to 0; SWP_NOMOVE and SWP_NOSIZE keep the current values.
    const QPoint position = (flags & SWP_NOMOVE) ? w->position : QPoint(x, y);
    const QSize size = (flags & SWP_NOSIZE) ? WindowSize(w) : QSize(std::max(cx, 0), std::max(cy, 0));
    const bool moved = position != w->position;
    w->position = position;
    if (w->widget) w->widget->setGeometry(QRect(position, size));
    // The geometry change can send messages whose handlers destroy the window; the call still
    // answers TRUE.
    if (!IsWindow(window)) return TRUE;
    LayoutScrollBars(w);
    SyncClientSize(w);
    // WM_MOVE goes out only on a real move; a size change reaches the window as WM_SIZE through
    // SyncClientSize.
    if (moved && IsWindow(window)) {
        SendMessage(window, WM_MOVE, 0,
                    MAKELPARAM(static_cast<WORD>(position.x()), static_cast<WORD>(position.y())));
    }
    if (!IsWindow(window)) return TRUE;
    if (!(flags & SWP_NOZORDER)) RaiseOrLower(w, insertAfter);
    // With SWP_NOACTIVATE, SW_SHOWNA keeps ShowWindow from activating.
    if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    WindowObject* w = LiveWindow(window);
    if (!w || !rect) return FALSE;
    const QSize size = ClientSize(w);
    *rect = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    WindowObject* w = LiveWindow(window);
    if (!w || !rect) return FALSE;
    const QPoint origin = ScreenOrigin(w);
    const QSize size = WindowSize(w);
    *rect = RECT{origin.x(), origin.y(), origin.x() + size.width(), origin.y() + size.height()};
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    WindowObject* source = LiveWindow(from);
    WindowObject* target = LiveWindow(to);
    // A null handle stands for the screen. offset = source origin - target origin: a source at
    // (100,50) and a target at (40,10) give (60,40), answered as 0x0028003C. The offset is
    // answered even when points is null.
    if ((from && !source) || (to && !target)) return 0;
    const QPoint offset =
        (source ? ScreenOrigin(source) : QPoint(0, 0)) - (target ? ScreenOrigin(target) : QPoint(0, 0));
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += offset.x();
        points[i].y += offset.y();
    }
    return MAKELONG(static_cast<WORD>(offset.x()), static_cast<WORD>(offset.y()));
}

BOOL ClientToScreen(HWND window, POINT* point) {
    if (!LiveWindow(window) || !point) return FALSE;
    MapWindowPoints(window, nullptr, point, 1);
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    if (!LiveWindow(window) || !point) return FALSE;
    MapWindowPoints(nullptr, window, point, 1);
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    const QPoint at(point.x, point.y);
    const auto& live = LiveWindows();
    // Top-level windows are tried newest first, and the first visible one containing the point is
    // searched for its deepest child.
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        HWND window = *it;
        if (!(window->style & WS_CHILD) && IsWindowVisible(window) && ContainsScreenPoint(window, at))
            return DeepestChildAt(window, at);
    }
    return nullptr;
}

}  // namespace win
