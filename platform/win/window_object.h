// The record behind a window handle, and the helpers that the window-manager files share. Internal to
// the platform layer (it carries Qt types); the engine sees only the opaque HWND.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/message_loop.h"
#include "platform/win/window.h"

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QScrollBar;
class QWheelEvent;

namespace win {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    ATOM atom = 0;
};

struct ScrollBarState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool shown = false;
    bool enabled = true;
};

struct WindowObject {
    WindowObject() = default;
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    std::shared_ptr<WindowClass> cls;  // kept alive while the window lives
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // the parent of a child window, the owner of a top-level one
    std::vector<HWND> children;
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;  // the class's cbWndExtra bytes
    std::string text;         // Windows-1252
    bool visible = false;
    bool enabled = true;
    bool destroying = false;

    QPointer<QWidget> widget;  // a WindowWidget of ours, or the host's widget when foreign
    bool foreign = false;
    QMetaObject::Connection hostWatch;  // a host's widget: its end ends the window
    QPoint position;  // top-left in the parent's client area (screen for a top-level window)

    // The backing image: the client area's size (at least 1 x 1) once the window has been on the
    // screen, a single pixel before that.
    std::unique_ptr<QImage> surface;
    bool imageShown = false;  // the image has the client area's size
    QSize clientSize;         // as last told by WM_SIZE
    QRegion update;           // client coordinates
    bool eraseNeeded = false;
    HDC ownDC = nullptr;   // CS_OWNDC: the window's one DC
    std::vector<HDC> dcs;  // DCs handed out by GetDC or BeginPaint and not yet released
    int paintDepth = 0;    // BeginPaint calls not yet ended
    QRegion showing;       // the widget's paint under way: what it shows needs no further paint
    QRegion asked;         // what the widget was asked to show since its last paint

    ScrollBarState bars[2];  // SB_HORZ, SB_VERT
};

std::shared_ptr<WindowClass> FindWindowClass(LPCSTR name);

// The live set: a handle is valid only while its record is in it.
WindowObject* LiveWindow(HWND window);
void AddLiveWindow(WindowObject* window);
void RemoveLiveWindow(WindowObject* window);
const std::vector<HWND>& LiveWindows();
HWND TopLevelOf(HWND window);

// Geometry and the backing image.
QSize ClientSize(const WindowObject* window);
QSize WindowSize(const WindowObject* window);
// Re-reads the client size from the widget, resizes the image and sends WM_SIZE when it changed.
void SyncClientSize(WindowObject* window);
// The window comes on the screen (or a host's widget is drawn on): its image takes the client
// area's size, and all of our own window waits to be painted, as a window does when it is shown.
void ShowWindowImage(WindowObject* window);
void LayoutScrollBars(WindowObject* window);
void ConnectScrollBar(HWND window, QScrollBar* bar, int which);
// Schedules the widget's paint over what waits for WM_PAINT (the widget's paint sends it).
void ShowWidgetImage(WindowObject* window);
// Pixels of the window's image changed in the area (client coordinates): the widget shows that
// area on its next paint, and only that, so that a keystroke costs the screen its band.
void NoteWindowDrawn(HWND window, const QRegion& area);
// Paints now what the widgets were asked to show (and all else waiting in their windows), each
// window's screen taking it in one flush: a key's result is on the screen before the key's event
// returns, without a turn of Qt's loop of its own.
void ShowDrawnNow();
// WM_PAINT for a pending update region, before the widget paints (not while a loop of ours pulls).
void SendPendingPaint(HWND window);
void PaintWindowWidget(WindowObject* window, QPainter& painter);
void ReleaseWindowDCs(WindowObject* window);
QRect ClientRect(const WindowObject* window);
QRect ToQRect(const RECT& rect);
RECT ToRECT(const QRect& rect);
void InvalidateAll(WindowObject* window, bool erase);

// Messages.
void QueueMessage(const MSG& msg);
// Input from a Qt event: queued, and the queue worked through at once unless a loop of ours pulls
// from it or it is being worked through already (then it waits for its turn as any message). A key
// stroke's messages and its character so take no turn of Qt's loop of their own.
void QueueInputNow(const MSG& msg);
void RemoveQueuedMessages(HWND window);
bool IsPumping();  // a loop of ours is pulling messages: Qt events must not dispatch any
bool HasQueuedMessage(HWND window, UINT message, WPARAM wParam);
void RemoveQueuedMessage(HWND window, UINT message, WPARAM wParam);
// Turns the newest message still queued for window into to when it is a from; answers whether it was.
bool RetypeNewestQueuedMessage(HWND window, UINT from, UINT to);
// The procedure of a live timer that a WM_TIMER names, or nullptr: lParam alone is never trusted.
TIMERPROC ValidTimerProc(HWND window, UINT_PTR id, LPARAM lParam);
// The pointer where the last mouse input saw it (the point a queued message carries); the display
// is not asked.
POINT LastCursorPos();

// MSG::lPrivate of queued input: set for messages made from Qt input events; a key stroke that makes
// a character carries it in the low byte with kHasChar.
constexpr DWORD kInputMessage = 0x80000000u;
constexpr DWORD kHasChar = 0x100u;

// Keyboard, focus, capture, caret, cursor and timers as windows come and go.
void ForgetFocus(HWND window);
// Qt is giving the focus to the widget or activating it: while this lives, the windows hear of the
// change, and Qt is not asked to focus that widget, or a window holding it, again.
class ToolkitFocusChange {
  public:
    explicit ToolkitFocusChange(QWidget* widget);
    ~ToolkitFocusChange();
    ToolkitFocusChange(const ToolkitFocusChange&) = delete;
    ToolkitFocusChange& operator=(const ToolkitFocusChange&) = delete;

  private:
    QPointer<QWidget> outer_;
};
void ForgetCapture(HWND window);
void ForgetCaret(HWND window);
void ForgetPointerWindow(HWND window);
void KillWindowTimers(HWND window);
void CaretScrolled(HWND window, const QRect& scrolled, int dx, int dy);
void PaintCaret(HWND window, QPainter& painter);
void NotePointerWindow(HWND window, const QPoint& screenPos);

// Input from Qt events, queued as messages.
void QueueKeyEvent(HWND window, const QKeyEvent& event, bool down);
void QueueMouseEvent(HWND window, const QMouseEvent& event);
void QueueWheelEvent(HWND window, const QWheelEvent& event);
void NoteMouseButtons(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// The character of a key stroke as TranslateMessage would make it, -1 when there is none.
int CharFromVirtualKey(UINT virtualKey);

}  // namespace win
