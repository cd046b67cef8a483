#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/win/tests/window_recorder.h"
#include "platform/win/user.h"

namespace win {
namespace {

using testing::Received;
using testing::WindowRecorder;

std::vector<Received> fired;

void RecordTick(HWND window, UINT message, UINT_PTR id, DWORD) {
    fired.push_back(Received{window, message, id, 0});
}

// Runs the event loop until the condition holds or a generous limit passes.
template <typename Condition>
bool SpinUntil(Condition done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(Timer, CallbackWithoutWindowFiresUntilKilled) {
    fired.clear();
    const UINT_PTR id = SetTimer(nullptr, 0, 10, RecordTick);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(SpinUntil([] { return fired.size() >= 2; }));
    EXPECT_EQ(fired[0].window, nullptr);
    EXPECT_EQ(fired[0].message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(fired[0].wParam, id);
    EXPECT_NE(SetTimer(nullptr, 0, 10, RecordTick), id);  // a second timer gets its own id
    EXPECT_TRUE(KillTimer(nullptr, id));
    EXPECT_FALSE(KillTimer(nullptr, id));
}

TEST(Timer, WindowTimerQueuesOneTickAtATimeAndDiesWithItsWindow) {
    WindowRecorder rec;
    HWND window = rec.Create(0, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(window, 7, 10, nullptr), 7u);
    // Ticks that find one still waiting are dropped.
    MSG msg;
    ASSERT_TRUE(SpinUntil([&] { return PeekMessage(&msg, window, WM_TIMER, WM_TIMER, PM_NOREMOVE); }));
    EXPECT_EQ(msg.wParam, 7u);
    QElapsedTimer clock;
    clock.start();
    MSG other;
    // Our own loop pulling other messages lets the timer run without dispatching the waiting tick.
    while (clock.elapsed() < 60) PeekMessage(&other, window, WM_USER, WM_USER, PM_NOREMOVE);
    // A long period now, so that draining the queue cannot meet a tick made after the first is taken.
    EXPECT_EQ(SetTimer(window, 7, 100000, nullptr), 7u);
    int waiting = 0;
    while (PeekMessage(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE)) ++waiting;
    EXPECT_EQ(waiting, 1);
    EXPECT_EQ(SetTimer(window, 7, 10, nullptr), 7u);
    ASSERT_TRUE(SpinUntil([&] { return !rec.Of(WM_TIMER).empty(); }));
    EXPECT_EQ(rec.Of(WM_TIMER)[0].wParam, 7u);
    DestroyWindow(window);
    EXPECT_FALSE(KillTimer(window, 7));
}

TEST(Timer, ForgedTimerMessageCallsNothing) {
    fired.clear();
    WindowRecorder rec;
    HWND window = rec.Create(0, 0, 0, 10, 10);
    SetTimer(window, 1, 1000, nullptr);
    MSG forged{window, WM_TIMER, 1, reinterpret_cast<LPARAM>(&RecordTick), 0, {0, 0}, 0};
    DispatchMessage(&forged);
    EXPECT_TRUE(fired.empty());
    DestroyWindow(window);
}

}  // namespace
}  // namespace win
