// What a window does with a message that its procedure passes on.
#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/win/codepage.h"
#include "platform/win/cursor.h"
#include "platform/win/focus.h"
#include "platform/win/gdi.h"
#include "platform/win/metrics.h"
#include "platform/win/paint.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

LRESULT SetText(WindowObject* w, LPARAM lParam) {
    const auto* text = reinterpret_cast<LPCSTR>(lParam);
    w->text = text ? text : "";
    if (w->widget && !(w->style & WS_CHILD))
        w->widget->setWindowTitle(QString::fromStdU16String(AnsiToWide(w->text)));
    return TRUE;
}

LRESULT GetText(WindowObject* w, WPARAM size, LPARAM lParam) {
    auto* buffer = reinterpret_cast<LPSTR>(lParam);
    if (!buffer || size == 0) return 0;
    const size_t n = std::min<size_t>(size - 1, w->text.size());
    std::memcpy(buffer, w->text.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

// A class brush may be a system colour index plus one, as in WNDCLASS.
HBRUSH ClassBrush(const WindowObject* w, HBRUSH& made) {
    HBRUSH brush = w->cls ? w->cls->background : nullptr;
    const auto value = reinterpret_cast<ULONG_PTR>(brush);
    if (value == 0 || value > COLOR_INFOBK + 1) return brush;
    made = CreateSolidBrush(GetSysColor(static_cast<int>(value) - 1));
    return made;
}

LRESULT EraseBackground(WindowObject* w, HDC dc) {
    HBRUSH made = nullptr;
    HBRUSH brush = ClassBrush(w, made);
    if (!brush || !dc) return 0;
    RECT box;
    if (GetClipBox(dc, &box) == ERROR) box = ToRECT(ClientRect(w));
    FillRect(dc, &box, brush);
    if (made) DeleteObject(made);
    return 1;
}

LRESULT SetCursorFor(HWND window, WindowObject* w, WPARAM wParam, LPARAM lParam) {
    if ((w->style & WS_CHILD) && LiveWindow(w->parent) &&
        SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    if (LOWORD(lParam) != HTCLIENT || !w->cls || !w->cls->cursor) return FALSE;
    if (reinterpret_cast<HWND>(wParam) == window) SetCursor(w->cls->cursor);
    return TRUE;
}

constexpr int kWheelScrollLines = 3;  // lines a notch of the wheel scrolls

// A window that shows the scroll bar of the wheel's direction scrolls by lines, as the system's
// wheel support does for programs that know no wheel; other turns go up to the parent.
LRESULT WheelScroll(HWND window, WindowObject* w, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool vertical = message == WM_MOUSEWHEEL;
    const int delta = static_cast<SHORT>(HIWORD(wParam));
    if (delta != 0 && (w->style & (vertical ? WS_VSCROLL : WS_HSCROLL))) {
        const int lines = std::max(1, std::abs(delta) * kWheelScrollLines / WHEEL_DELTA);
        // Turning the wheel away from the user scrolls up; tilting it right scrolls right.
        const WPARAM code =
            vertical ? (delta > 0 ? SB_LINEUP : SB_LINEDOWN) : (delta > 0 ? SB_LINERIGHT : SB_LINELEFT);
        for (int i = 0; i < lines && IsWindow(window); ++i)
            SendMessage(window, vertical ? WM_VSCROLL : WM_HSCROLL, code, 0);
        return 0;
    }
    return (w->style & WS_CHILD) ? SendMessage(w->parent, message, wParam, lParam) : 0;
}

}  // namespace

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = LiveWindow(window);
    if (!w) return 0;
    switch (message) {
        case WM_NCCREATE:
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SETTEXT:
            return SetText(w, lParam);
        case WM_GETTEXT:
            return GetText(w, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_ERASEBKGND:
            return EraseBackground(w, reinterpret_cast<HDC>(wParam));
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (BeginPaint(window, &paint)) EndPaint(window, &paint);
            return 0;
        }
        case WM_SETCURSOR:
            return SetCursorFor(window, w, wParam, lParam);
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            return WheelScroll(window, w, message, wParam, lParam);
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                HWND focus = GetFocus();
                if (!focus || TopLevelOf(focus) != window) SetFocus(window);
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace win
