// Mouse events queued as messages: buttons and double clicks (for CS_DBLCLKS classes), moves with
// MK_* flags, the wheel; to the capturing window while one holds the capture.
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/win/cursor.h"
#include "platform/win/focus.h"
#include "platform/win/tick_count.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

WPARAM KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

// WM_LBUTTONDOWN, WM_RBUTTONDOWN or WM_MBUTTONDOWN for the button; up and double click follow it.
UINT ButtonDownMessage(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return WM_LBUTTONDOWN;
        case Qt::RightButton:
            return WM_RBUTTONDOWN;
        case Qt::MiddleButton:
            return WM_MBUTTONDOWN;
        default:
            return 0;
    }
}

UINT MouseMessage(HWND window, const QMouseEvent& event) {
    const UINT down = ButtonDownMessage(event.button());
    switch (event.type()) {
        case QEvent::MouseMove:
            return WM_MOUSEMOVE;
        case QEvent::MouseButtonPress:
            return down;
        case QEvent::MouseButtonRelease:
            return down ? down + 1 : 0;
        case QEvent::MouseButtonDblClick:
            if (!down) return 0;
            return window->cls && (window->cls->style & CS_DBLCLKS) ? down + 2 : down;
        default:
            return 0;
    }
}

LPARAM PackPoint(const QPoint& point) {
    return MAKELPARAM(static_cast<WORD>(point.x()), static_cast<WORD>(point.y()));
}

}  // namespace

void QueueMouseEvent(HWND window, const QMouseEvent& event) {
    const QPoint screen = event.globalPosition().toPoint();
    NoteMouseButtons(event.buttons(), event.modifiers());
    NotePointerWindow(window, screen);
    HWND target = GetCapture() ? GetCapture() : window;
    const UINT message = MouseMessage(target, event);
    if (!message) return;
    // Qt reports a second click as a press followed at once by a double click; Windows sends one
    // message for it, the double click for a class that asks for them, so the press still waiting
    // in the queue becomes that message.
    if (event.type() == QEvent::MouseButtonDblClick &&
        RetypeNewestQueuedMessage(target, ButtonDownMessage(event.button()), message)) {
        return;
    }
    POINT client{screen.x(), screen.y()};
    if (target != window) {
        ScreenToClient(target, &client);
    } else {
        client = POINT{event.position().toPoint().x(), event.position().toPoint().y()};
    }
    MSG msg{target,
            message,
            KeyFlags(event.buttons(), event.modifiers()),
            PackPoint({client.x, client.y}),
            GetTickCount(),
            {screen.x(), screen.y()},
            kInputMessage};
    // Moves are coalesced: only the latest position of a run of moves waits in the queue.
    if (message == WM_MOUSEMOVE) RemoveQueuedMessage(target, WM_MOUSEMOVE, msg.wParam);
    QueueMessage(msg);
}

void QueueWheelEvent(HWND window, const QWheelEvent& event) {
    NoteMouseButtons(event.buttons(), event.modifiers());
    // The wheel turns what has the focus, as on Windows; the screen position rides along.
    HWND target = LiveWindow(GetFocus()) ? GetFocus() : window;
    const QPoint screen = event.globalPosition().toPoint();
    const WORD keys = static_cast<WORD>(KeyFlags(event.buttons(), event.modifiers()));
    auto queue = [&](UINT message, int delta) {
        if (delta == 0) return;
        QueueMessage(MSG{target,
                         message,
                         MAKEWPARAM(keys, static_cast<WORD>(static_cast<SHORT>(delta))),
                         PackPoint(screen),
                         GetTickCount(),
                         {screen.x(), screen.y()},
                         kInputMessage});
    };
    queue(WM_MOUSEWHEEL, event.angleDelta().y());
    // Qt counts a tilt to the left as positive, Windows a tilt to the right.
    queue(WM_MOUSEHWHEEL, -event.angleDelta().x());
}

}  // namespace win
