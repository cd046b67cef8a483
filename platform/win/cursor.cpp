// Pointer shapes as Qt cursor shapes, the pointer position, and mouse capture.
#include "platform/win/cursor.h"

#include <QCursor>

#include "platform/win/window_object.h"

namespace win {

// Carries only a Qt shape; every HCURSOR that LoadCursor hands out points at one of these.
struct CursorObject {
    Qt::CursorShape shape;
};

namespace {

struct StandardCursor {
    WORD id;
    Qt::CursorShape shape;
};

// Two ids may share a shape (32512 and 32641 both give the arrow), yet each still gets its own
// object.
constexpr StandardCursor kStandardCursors[] = {
    {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},        {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},      {32640, Qt::SizeAllCursor},
    {32641, Qt::ArrowCursor},     {32642, Qt::SizeFDiagCursor},    {32643, Qt::SizeBDiagCursor},
    {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},      {32646, Qt::SizeAllCursor},
    {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor}, {32650, Qt::BusyCursor},
    {32651, Qt::WhatsThisCursor}};

// One shared object per standard shape, for the whole process.
CursorObject* SharedCursor(size_t index) {
    // Built once in table order and never resized, so element addresses stay valid for the life of
    // the process.
    static auto* cursors = [] {
        auto* list = new std::vector<CursorObject>;
        for (const StandardCursor& c : kStandardCursors) list->push_back(CursorObject{c.shape});
        return list;
    }();
    // index must be below the table's size; it is not checked.
    return &(*cursors)[index];
}

HCURSOR currentCursor = nullptr;
HWND pointerWindow = nullptr;
HWND captureWindow = nullptr;
POINT cursorPos{0, 0};
// False until the first NotePointerWindow; before then, GetCursorPos asks Qt.
bool cursorPosKnown = false;

void ApplyCursor() {
    // The capturing window takes the shape ahead of the one under the pointer.
    HWND window = LiveWindow(captureWindow) ? captureWindow : LiveWindow(pointerWindow);
    if (!window || !window->widget) return;
    // A null cursor hides the pointer by showing a blank shape.
    window->widget->setCursor(currentCursor ? QCursor(currentCursor->shape) : QCursor(Qt::BlankCursor));
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    const auto id = reinterpret_cast<ULONG_PTR>(name);
    // A module handle, or a real string name (above 0xFFFF), answers null, since only the standard
    // ids exist.
    if (instance || id > 0xFFFF) return nullptr;
    for (size_t i = 0; i < std::size(kStandardCursors); ++i) {
        if (kStandardCursors[i].id == id) return SharedCursor(i);
    }
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = currentCursor;
    currentCursor = cursor;
    ApplyCursor();
    return previous;
}

HCURSOR GetCursor() {
    return currentCursor;
}

BOOL DestroyCursor(HCURSOR cursor) {
    // Only shared cursors exist; they live for the process.
    for (size_t i = 0; i < std::size(kStandardCursors); ++i) {
        // Answers TRUE only for a shared cursor, matched by address; null and anything else give
        // FALSE.
        if (SharedCursor(i) == cursor) return TRUE;
    }
    return FALSE;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    if (cursorPosKnown) {
        *point = cursorPos;
    } else {
        const QPoint pos = QCursor::pos();
        *point = POINT{pos.x(), pos.y()};
    }
    return TRUE;
}

POINT LastCursorPos() {
    // As last seen in mouse input: asking the display would cost every key and posted message a
    // round trip to it while the pointer lies outside our windows.
    return cursorPos;
}

void NotePointerWindow(HWND window, const QPoint& screenPos) {
    pointerWindow = window;
    cursorPos = POINT{screenPos.x(), screenPos.y()};
    cursorPosKnown = true;
}

void ForgetPointerWindow(HWND window) {
    if (pointerWindow == window) pointerWindow = nullptr;
}

HWND SetCapture(HWND window) {
    const HWND previous = captureWindow;
    // A window that is not live leaves the capture as it was.
    if (!LiveWindow(window)) return previous;
    captureWindow = window;
    if (previous && previous != window) {
        // The old holder learns the new one through lParam; setting the same window again sends
        // nothing.
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    return previous;
}

HWND GetCapture() {
    return captureWindow;
}

BOOL ReleaseCapture() {
    const HWND previous = captureWindow;
    captureWindow = nullptr;
    // lParam 0 tells the old holder that no window took over; the answer is TRUE even when nothing
    // was captured.
    if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

void ForgetCapture(HWND window) {
    // Clears without sending WM_CAPTURECHANGED.
    if (captureWindow == window) captureWindow = nullptr;
}

}  // namespace win
