/*
 * Checks that the scroll-bar calls drive Qt scroll bars inside a window's widget and that user
 * actions on those bars come back as scroll messages. SetScrollInfo clamps the position, and it
 * shows or hides the bar, resizing the client area. The thumb moves only when the procedure calls
 * SetScrollPos. Actions raised while PeekMessage is pulling are queued rather than sent. Each test
 * clears the recorder's messages before the step it checks, so counts cover only that step.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTimer>

#include "platform/win/tests/window_recorder.h"
#include "platform/win/user.h"
#include "platform/win/window_widget.h"

namespace win {
namespace {

using testing::WindowRecorder;

// Finds the first scroll bar of the given orientation among the window's widget's children, or
// returns nullptr if there is none.
QScrollBar* Bar(HWND window, Qt::Orientation orientation) {
    for (QScrollBar* bar : WidgetFromWindow(window)->findChildren<QScrollBar*>()) {
        if (bar->orientation() == orientation) return bar;
    }
    return nullptr;
}

TEST(ScrollBar, InfoIsClampedAndVisibilityFollowsTheRange) {
    WindowRecorder rec;
    HWND window = rec.Create(WS_VISIBLE, 0, 0, 200, 100);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200);
    rec.received.clear();

    // Fields are cbSize, fMask, nMin, nMax, nPage and nPos: range 0..999, page 100, and position
    // 2000. The position clamps to 999 - 100 + 1 = 900.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 100, 2000, 0};
    EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, TRUE), 900);  // at most max - page + 1
    GetClientRect(window, &client);
    // With a range larger than the page, the bar appears and takes its width from the client: 200
    // - 17 = 183 with the classic metrics.
    EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
    // The bar appearing produces exactly one WM_SIZE, which carries the narrower width.
    ASSERT_EQ(rec.Of(WM_SIZE).size(), 1u);
    EXPECT_EQ(LOWORD(rec.Of(WM_SIZE)[0].lParam), 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_TRUE(GetWindowLongPtr(window, GWL_STYLE) & WS_VSCROLL);
    ASSERT_TRUE(Bar(window, Qt::Vertical));
    EXPECT_TRUE(Bar(window, Qt::Vertical)->isVisible());

    SCROLLINFO read{sizeof read, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &read));
    EXPECT_EQ(read.nMax, 999);
    EXPECT_EQ(read.nPage, 100u);
    EXPECT_EQ(read.nPos, 900);
    // SetScrollPos returns the old position (900). The new value of -5 is clamped up to nMin,
    // which is 0.
    EXPECT_EQ(SetScrollPos(window, SB_VERT, -5, TRUE), 900);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);

    // Nothing left to scroll hides the bar, and the client area grows back.
    EXPECT_TRUE(SetScrollRange(window, SB_VERT, 0, 0, TRUE));
    // With an empty range there is nothing to scroll, so the bar is hidden and the full width of
    // 200 comes back.
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200);
    // SB_BOTH forces both bars to show even with an empty range, so the horizontal bar takes its
    // height from the bottom.
    EXPECT_TRUE(ShowScrollBar(window, SB_BOTH, TRUE));
    GetClientRect(window, &client);
    EXPECT_EQ(client.bottom, 100 - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_FALSE(SetScrollPos(nullptr, SB_VERT, 1, TRUE));
    // Seven is outside the SB_HORZ..SB_BOTH identifiers and is rejected.
    EXPECT_FALSE(ShowScrollBar(window, 7, TRUE));
    DestroyWindow(window);
}

TEST(ScrollBar, UserActionsArriveAsScrollMessagesAndTheThumbStaysWhereTheProgramPutsIt) {
    WindowRecorder rec;
    HWND window = rec.Create(WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 100);
    // Range 0..500, page 50, position 100.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 500, 50, 100, 0};
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    QScrollBar* bar = Bar(window, Qt::Vertical);
    ASSERT_TRUE(bar);
    rec.received.clear();
    // One step produces SB_LINEDOWN and then SB_ENDSCROLL. No handler answers them, so the
    // position stays at 100.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(rec.Of(WM_VSCROLL).size(), 2u);
    EXPECT_EQ(LOWORD(rec.Of(WM_VSCROLL)[0].wParam), SB_LINEDOWN);
    EXPECT_EQ(LOWORD(rec.Of(WM_VSCROLL)[1].wParam), SB_ENDSCROLL);
    EXPECT_EQ(bar->value(), 100);  // the program did not move it

    // This handler is the only thing that moves the horizontal position, adding 10 on each
    // page-down.
    rec.handlers[WM_HSCROLL] = [](HWND w, WPARAM wParam, LPARAM) -> LRESULT {
        if (LOWORD(wParam) == SB_PAGEDOWN) SetScrollPos(w, SB_HORZ, GetScrollPos(w, SB_HORZ) + 10, TRUE);
        return 0;
    };
    // The horizontal position starts at 0, so after one page-down both the stored position and the
    // Qt bar read 10.
    Bar(window, Qt::Horizontal)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), 10);
    EXPECT_EQ(Bar(window, Qt::Horizontal)->value(), 10);

    // Dragging the thumb reports the track position.
    rec.received.clear();
    // A drag reports SB_THUMBTRACK with the track position in the high word, then SB_THUMBPOSITION
    // at 300 somewhere in the sequence.
    bar->setSliderDown(true);
    bar->setSliderPosition(300);
    bar->setSliderDown(false);
    ASSERT_FALSE(rec.Of(WM_VSCROLL).empty());
    EXPECT_EQ(LOWORD(rec.Of(WM_VSCROLL)[0].wParam), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(rec.Of(WM_VSCROLL)[0].wParam), 300);
    bool positioned = false;
    for (const auto& r : rec.Of(WM_VSCROLL))
        positioned |= LOWORD(r.wParam) == SB_THUMBPOSITION && HIWORD(r.wParam) == 300;
    EXPECT_TRUE(positioned);
    // The track position remembers 300 while the bar's value stays at 100, because nothing called
    // SetScrollPos.
    SCROLLINFO track{sizeof track, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(window, SB_VERT, &track);
    EXPECT_EQ(track.nTrackPos, 300);
    EXPECT_EQ(bar->value(), 100);
    DestroyWindow(window);
}

// The single-shot action runs inside PeekMessage's event processing. Its WM_VSCROLL is therefore
// queued and left in place by PM_NOREMOVE, not delivered to the procedure.
TEST(ScrollBar, ActionsWhileALoopOfOursPullsWaitInTheQueue) {
    WindowRecorder rec;
    HWND window = rec.Create(WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 100);
    UpdateWindow(window);
    QScrollBar* bar = Bar(window, Qt::Vertical);
    ASSERT_TRUE(bar);
    rec.received.clear();
    QTimer::singleShot(0, bar, [bar] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); });
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(LOWORD(msg.wParam), SB_PAGEDOWN);
    EXPECT_TRUE(rec.Of(WM_VSCROLL).empty());
    // Spinning the event loop dispatches the queued page-down and its SB_ENDSCROLL.
    WindowRecorder::Spin();
    EXPECT_EQ(rec.Of(WM_VSCROLL).size(), 2u);
    DestroyWindow(window);
}

// Unknown metric or color indexes return 0.
TEST(Metrics, ClassicValues) {
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(9999), 0);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(-1), 0u);
}

}  // namespace
}  // namespace win
