#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/tests/window_recorder.h"
#include "platform/win/user.h"
#include "platform/win/window_widget.h"

namespace win {
namespace {

using testing::WindowRecorder;

QRgb Rgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

void Fill(HDC dc, RECT rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

QImage Grab(HWND window) {
    return WidgetFromWindow(window)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A window whose first paint is done, so that what a test draws stays.
HWND PaintedWindow(WindowRecorder& rec, DWORD style, int width, int height, HWND parent = nullptr,
                   DWORD exStyle = 0) {
    HWND window = rec.Create(style, 0, 0, width, height, parent, exStyle);
    UpdateWindow(window);
    return window;
}

TEST(Paint, DrawingThroughGetDCOutsidePaintShowsInAGrab) {
    WindowRecorder rec("Painted", CS_OWNDC, GetStockObject(WHITE_BRUSH));
    HWND window = PaintedWindow(rec, WS_VISIBLE, 120, 80);
    HDC dc = GetDC(window);
    ASSERT_TRUE(dc);
    EXPECT_EQ(WindowFromDC(dc), window);
    Fill(dc, RECT{10, 10, 30, 20}, RGB(200, 0, 0));
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(GetDC(window), dc);  // a class DC of its own: the same DC for the window's life
    ReleaseDC(window, dc);

    const QImage shown = Grab(window);
    EXPECT_EQ(shown.pixel(15, 15), Rgb(RGB(200, 0, 0)));
    EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(*WindowSurface(window), shown.copy(0, 0, 120, 80));

    // A resize keeps what was drawn, and the DC follows the new image.
    MoveWindow(window, 0, 0, 200, 100, TRUE);
    Fill(GetDC(window), RECT{150, 90, 160, 100}, RGB(0, 0, 200));
    ReleaseDC(window, dc);
    EXPECT_EQ(WindowSurface(window)->pixel(15, 15), Rgb(RGB(200, 0, 0)));
    EXPECT_EQ(WindowSurface(window)->pixel(155, 95), Rgb(RGB(0, 0, 200)));
    DestroyWindow(window);
}

// Drawing calls on a DC keep one painter open between them. Whatever comes between calls (a
// scroll, a resize, another DC drawing, a bitmap swapped out and deleted) still finds the image
// whole and the painter drawing where the DC now draws.
TEST(Paint, DrawingCallsKeepTheirPainterAcrossScrollsResizesAndBitmapSwaps) {
    WindowRecorder rec("Painted", CS_OWNDC, GetStockObject(WHITE_BRUSH));
    HWND window = PaintedWindow(rec, WS_VISIBLE, 120, 80);
    HDC dc = GetDC(window);
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    SelectObject(dc, red);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 0, 0, 20, 20);
    ScrollWindowEx(window, 30, 0, nullptr, nullptr, nullptr, nullptr, 0);
    Ellipse(dc, 0, 40, 20, 60);
    EXPECT_EQ(WindowSurface(window)->pixel(40, 10), Rgb(RGB(200, 0, 0)));
    EXPECT_EQ(WindowSurface(window)->pixel(10, 50), Rgb(RGB(200, 0, 0)));
    MoveWindow(window, 0, 0, 200, 100, TRUE);
    Ellipse(dc, 150, 70, 170, 90);
    EXPECT_EQ(WindowSurface(window)->pixel(160, 80), Rgb(RGB(200, 0, 0)));

    HDC memory = CreateCompatibleDC(dc);
    HBITMAP first = CreateCompatibleBitmap(dc, 40, 40), second = CreateCompatibleBitmap(dc, 40, 40);
    HGDIOBJ original = SelectObject(memory, first);
    SelectObject(memory, red);
    Ellipse(memory, 0, 0, 40, 40);
    SelectObject(memory, second);
    DeleteObject(first);
    Ellipse(dc, 100, 0, 120, 20);  // the window's DC between the memory DC's calls
    Ellipse(memory, 0, 0, 40, 40);
    BitBlt(dc, 0, 0, 40, 40, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(WindowSurface(window)->pixel(20, 20), Rgb(RGB(200, 0, 0)));
    EXPECT_EQ(WindowSurface(window)->pixel(110, 10), Rgb(RGB(200, 0, 0)));
    SelectObject(memory, original);
    DeleteDC(memory);
    DeleteObject(second);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    DeleteObject(red);
}

TEST(Paint, BeginPaintGivesTheUpdateRectangleErasedWithTheClassBrush) {
    WindowRecorder rec("Painted", 0, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    HWND window = PaintedWindow(rec, WS_VISIBLE, 100, 100);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    PAINTSTRUCT seen{};
    rec.handlers[WM_PAINT] = [&seen](HWND w, WPARAM, LPARAM) -> LRESULT {
        HDC dc = BeginPaint(w, &seen);
        Fill(dc, RECT{0, 0, 100, 100}, RGB(0, 200, 0));  // clipped to the update rectangle
        EndPaint(w, &seen);
        return 0;
    };
    Fill(GetDC(window), RECT{0, 0, 100, 100}, RGB(255, 255, 0));
    rec.received.clear();
    RECT dirty{20, 30, 40, 50};
    InvalidateRect(window, &dirty, TRUE);
    RECT pending;
    EXPECT_TRUE(GetUpdateRect(window, &pending, FALSE));
    EXPECT_EQ(pending.left, 20);
    EXPECT_EQ(pending.bottom, 50);
    UpdateWindow(window);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    EXPECT_EQ(seen.rcPaint.left, 20);
    EXPECT_EQ(seen.rcPaint.top, 30);
    EXPECT_EQ(seen.rcPaint.right, 40);
    EXPECT_EQ(seen.rcPaint.bottom, 50);
    EXPECT_FALSE(seen.fErase);  // DefWindowProc erased it
    ASSERT_EQ(rec.Of(WM_ERASEBKGND).size(), 1u);
    const QImage& image = *WindowSurface(window);
    EXPECT_EQ(image.pixel(25, 35), Rgb(RGB(0, 200, 0)));
    EXPECT_EQ(image.pixel(19, 35), Rgb(RGB(255, 255, 0)));
    EXPECT_EQ(image.pixel(40, 35), Rgb(RGB(255, 255, 0)));

    // Without erasing, the brush is left alone; validated parts are not painted.
    rec.handlers.erase(WM_PAINT);
    InvalidateRect(window, nullptr, FALSE);
    ValidateRect(window, nullptr);
    rec.received.clear();
    UpdateWindow(window);
    EXPECT_TRUE(rec.Of(WM_PAINT).empty());
    DestroyWindow(window);
}

TEST(Paint, WaitingPaintIsHandedOutByTheMessageLoopOnlyWhenNothingElseWaits) {
    WindowRecorder rec;
    HWND window = PaintedWindow(rec, WS_VISIBLE, 50, 50);
    InvalidateRect(window, nullptr, TRUE);
    PostMessage(window, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    DispatchMessage(&msg);  // DefWindowProc validates
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD));
    DestroyWindow(window);
}

TEST(Paint, AWidgetPaintingWhileALoopOfOursPullsLeavesWmPaintToTheLoop) {
    WindowRecorder rec;
    HWND window = PaintedWindow(rec, WS_VISIBLE, 50, 50);
    InvalidateRect(window, nullptr, FALSE);
    rec.received.clear();
    QTimer::singleShot(0, WidgetFromWindow(window), [window] { WidgetFromWindow(window)->repaint(); });
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(rec.Of(WM_PAINT).empty());
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    // Once the loop lets go, the widget asks for the paint itself.
    WindowRecorder::Spin();
    EXPECT_EQ(rec.Of(WM_PAINT).size(), 1u);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    DestroyWindow(window);
}

// Collects the areas of the paint events a widget gets.
class PaintAreas : public QObject {
  public:
    std::vector<QRegion> areas;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) areas.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// Two areas far apart reach the screen as those two areas in one paint, not as the tall band
// between them, whether drawn through a DC or invalidated and painted by WM_PAINT.
TEST(Paint, AreasApartAreShownApart) {
    WindowRecorder rec("Painted", CS_OWNDC, GetStockObject(WHITE_BRUSH));
    HWND window = PaintedWindow(rec, WS_VISIBLE, 120, 200);
    WindowRecorder::Spin();
    PaintAreas painted;
    WidgetFromWindow(window)->installEventFilter(&painted);
    const RECT top{10, 10, 30, 20};
    const RECT bottom{10, 170, 30, 180};
    const QRegion apart = QRegion(10, 10, 20, 10) + QRegion(10, 170, 20, 10);
    HDC dc = GetDC(window);
    Fill(dc, top, RGB(200, 0, 0));
    Fill(dc, bottom, RGB(0, 0, 200));
    ReleaseDC(window, dc);
    WindowRecorder::Spin();
    ASSERT_EQ(painted.areas.size(), 1u);
    EXPECT_EQ(painted.areas[0], apart);
    EXPECT_EQ(Grab(window).pixel(15, 175), Rgb(RGB(0, 0, 200)));

    painted.areas.clear();
    rec.received.clear();
    InvalidateRect(window, &top, FALSE);
    InvalidateRect(window, &bottom, FALSE);
    WindowRecorder::Spin();
    EXPECT_EQ(rec.Of(WM_PAINT).size(), 1u);
    ASSERT_EQ(painted.areas.size(), 1u);
    EXPECT_EQ(painted.areas[0], apart);
    WidgetFromWindow(window)->removeEventFilter(&painted);
    DestroyWindow(window);
}

TEST(Paint, ScrollWindowExMovesPixelsChildrenAndCaretAndInvalidatesTheUncoveredStrip) {
    WindowRecorder rec("Scrolled", 0, GetStockObject(WHITE_BRUSH));
    HWND window = PaintedWindow(rec, WS_VISIBLE, 100, 100);
    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, 10, 60, 20, 20, window);
    HDC dc = GetDC(window);
    for (int row = 0; row < 10; ++row)
        Fill(dc, RECT{0, row * 10, 100, row * 10 + 10}, RGB(row * 20, 0, 255 - row * 20));
    ReleaseDC(window, dc);
    const QImage before = WindowSurface(window)->copy();
    CreateCaret(window, nullptr, 2, 10);
    SetCaretPos(50, 70);

    RECT uncovered{};
    EXPECT_EQ(ScrollWindowEx(window, 0, -30, nullptr, nullptr, nullptr, &uncovered,
                             SW_INVALIDATE | SW_SCROLLCHILDREN),
              SIMPLEREGION);
    const QImage& after = *WindowSurface(window);
    for (int y = 0; y < 70; ++y) ASSERT_EQ(after.pixel(50, y), before.pixel(50, y + 30)) << y;
    EXPECT_EQ(uncovered.top, 70);
    EXPECT_EQ(uncovered.bottom, 100);
    EXPECT_EQ(uncovered.left, 0);
    EXPECT_EQ(uncovered.right, 100);
    RECT pending;
    ASSERT_TRUE(GetUpdateRect(window, &pending, FALSE));
    EXPECT_EQ(pending.top, 70);
    RECT childRect;
    GetWindowRect(child, &childRect);
    RECT parentRect;
    GetWindowRect(window, &parentRect);
    EXPECT_EQ(childRect.top - parentRect.top, 30);
    POINT caretPos;
    GetCaretPos(&caretPos);
    EXPECT_EQ(caretPos.y, 40);

    // A scroll rectangle confines the move; a clip rectangle confines what changes.
    const QImage mid = after.copy();
    RECT part{0, 0, 50, 100};
    RECT clip{0, 0, 50, 50};
    EXPECT_NE(ScrollWindowEx(window, 0, 10, &part, &clip, nullptr, nullptr, 0), ERROR);
    EXPECT_EQ(after.pixel(20, 30), mid.pixel(20, 20));
    EXPECT_EQ(after.pixel(20, 60), mid.pixel(20, 60));  // outside the clip
    EXPECT_EQ(after.pixel(70, 30), mid.pixel(70, 30));  // outside the scroll rectangle

    // Scrolling by more than the window uncovers it all.
    EXPECT_EQ(ScrollWindowEx(window, 0, -5400, nullptr, nullptr, nullptr, &uncovered, SW_INVALIDATE),
              SIMPLEREGION);
    EXPECT_EQ(uncovered.top, 0);
    EXPECT_EQ(uncovered.bottom, 100);
    EXPECT_EQ(ScrollWindowEx(nullptr, 0, 1, nullptr, nullptr, nullptr, nullptr, 0), ERROR);
    DestroyCaret();
    DestroyWindow(window);
}

TEST(Paint, TransparentChildShowsWhatLiesUnderIt) {
    WindowRecorder rec;
    HWND parent = PaintedWindow(rec, WS_VISIBLE, 100, 100);
    Fill(GetDC(parent), RECT{0, 0, 100, 100}, RGB(0, 128, 0));
    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, 20, 20, 30, 30, parent, WS_EX_TRANSPARENT);
    UpdateWindow(child);
    EXPECT_EQ(WindowSurface(child)->pixel(5, 5), Rgb(RGB(0, 128, 0)));
    DestroyWindow(parent);

    // Over a host's form, the form's own background.
    QWidget form;
    form.resize(100, 100);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, QColor(12, 34, 56));
    form.setPalette(palette);
    form.setAutoFillBackground(true);
    form.show();
    HWND overForm =
        rec.Create(WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, WindowFromWidget(&form), WS_EX_TRANSPARENT);
    UpdateWindow(overForm);
    EXPECT_EQ(WindowSurface(overForm)->pixel(5, 5), qRgb(12, 34, 56));
}

TEST(Caret, IsShownOverTheImageWithoutAlteringIt) {
    WindowRecorder rec("Caret", 0, GetStockObject(WHITE_BRUSH));
    HWND window = PaintedWindow(rec, WS_VISIBLE, 60, 40);
    Fill(GetDC(window), RECT{0, 0, 30, 40}, RGB(10, 20, 30));
    const QImage before = WindowSurface(window)->copy();

    ASSERT_TRUE(CreateCaret(window, nullptr, 2, 12));
    SetCaretPos(25, 5);
    EXPECT_EQ(Grab(window).copy(0, 0, 60, 40), before);  // a new caret is hidden
    ASSERT_TRUE(ShowCaret(window));
    const QImage shown = Grab(window);
    EXPECT_EQ(*WindowSurface(window), before);
    // Inverted where it stands, across the edge of the dark area, and nowhere else.
    EXPECT_EQ(shown.pixel(25, 5), qRgb(255 - 10, 255 - 20, 255 - 30));
    EXPECT_EQ(shown.pixel(26, 16), qRgb(255 - 10, 255 - 20, 255 - 30));
    EXPECT_EQ(shown.pixel(25, 17), before.pixel(25, 17));
    EXPECT_EQ(shown.pixel(24, 5), before.pixel(24, 5));

    // Hides nest.
    HideCaret(window);
    HideCaret(window);
    ShowCaret(window);
    EXPECT_EQ(Grab(window).copy(0, 0, 60, 40), before);
    ShowCaret(window);
    EXPECT_EQ(Grab(window).pixel(25, 5), shown.pixel(25, 5));

    // Drawing under the caret and moving it leave no trace in the image.
    Fill(GetDC(window), RECT{20, 0, 40, 20}, RGB(200, 200, 200));
    SetCaretPos(40, 20);
    const QImage moved = Grab(window);
    EXPECT_EQ(moved.pixel(25, 5), qRgb(200, 200, 200));
    EXPECT_EQ(moved.pixel(40, 20), qRgb(0, 0, 0));  // white inverted
    POINT pos;
    GetCaretPos(&pos);
    EXPECT_EQ(pos.x, 40);

    // The caret belongs to one window; another cannot show or hide it.
    HWND other = rec.Create(0, 0, 0, 10, 10);
    EXPECT_FALSE(HideCaret(other));
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(ShowCaret(window));
    EXPECT_EQ(Grab(window).pixel(40, 20), qRgb(255, 255, 255));
    DestroyWindow(other);
    DestroyWindow(window);
}

}  // namespace
}  // namespace win
