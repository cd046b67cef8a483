/*
 * Tests the emulation of the Win32 message queue and input over Qt widgets. WindowRecorder creates
 * windows whose procedure logs each message to received and runs any handler installed in
 * handlers. Spin turns the event loop so that posted messages get dispatched. SendMessage calls
 * the procedure at once, while PostMessage queues for PeekMessage, GetMessage and dispatch. Qt
 * key, mouse and wheel events sent to the widget behind a window (WidgetFromWindow) become WM_
 * messages, with key state, capture, focus, activation and cursors tracked along the way. Most
 * tests clear received just before the step they measure and destroy their windows at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <vector>

#include "platform/win/tests/window_recorder.h"
#include "platform/win/user.h"
#include "platform/win/window_widget.h"

namespace win {
namespace {

using testing::Received;
using testing::WindowRecorder;

void SendKey(HWND window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text,
             bool autoRepeat = false) {
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    // sendEvent is synchronous, so the window sees the key as if Qt had delivered a real
    // keystroke.
    QApplication::sendEvent(WidgetFromWindow(window), &event);
}

void SendMouse(HWND window, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* widget = WidgetFromWindow(window);
    // The global position is derived from the local one so that both agree, as a real event's
    // would.
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

TEST(Messages, SentAtOncePostedInOrderThroughTheEventLoop) {
    WindowRecorder rec;
    HWND window = rec.Create(0, 0, 0, 50, 50);
    // Drops the creation messages so that only the ones below are counted.
    rec.received.clear();
    PostMessage(window, WM_USER + 1, 1, 0);
    PostMessage(window, WM_USER + 2, 2, 0);
    // No handler is installed for WM_USER + 3, so the answer is 0.
    EXPECT_EQ(SendMessage(window, WM_USER + 3, 3, 0), 0);
    ASSERT_EQ(rec.received.size(), 1u);  // the sent one came first, the posted ones wait
    // Dispatches the two posted messages in the order they were posted.
    WindowRecorder::Spin();
    const std::vector<UINT> order = rec.Messages(window);
    const std::vector<UINT> expected{WM_USER + 3, WM_USER + 1, WM_USER + 2};
    EXPECT_EQ(order, expected);
    // A handler's return value becomes SendMessage's result: 21 doubled gives 42.
    rec.handlers[WM_USER + 4] = [](HWND, WPARAM wParam, LPARAM) -> LRESULT { return wParam * 2; };
    EXPECT_EQ(SendMessage(window, WM_USER + 4, 21, 0), 42);
    DestroyWindow(window);
}

TEST(Messages, PeekSeesAPostedKeyWithoutRemovingItAndFilters) {
    WindowRecorder rec;
    HWND a = rec.Create(0, 0, 0, 50, 50);
    HWND b = rec.Create(0, 0, 0, 50, 50);
    PostMessage(a, WM_USER, 0, 0);
    PostMessage(b, WM_KEYDOWN, VK_DOWN, 1);
    // A null window makes this a thread message.
    PostMessage(nullptr, WM_USER + 9, 0, 0);
    MSG msg{};
    // The key range skips a's WM_USER and the thread message and finds b's key.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.hwnd, b);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_DOWN));
    // Still there, and only for its own window.
    EXPECT_TRUE(PeekMessage(&msg, b, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD));
    EXPECT_FALSE(PeekMessage(&msg, a, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD));
    // Thread messages alone with (HWND)-1.
    ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, WM_USER + 9u);
    EXPECT_EQ(msg.hwnd, nullptr);
    // The rest come out in posting order: a's WM_USER, then b's key, and then the queue is empty.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD));
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(Messages, ModalLoopGetsTranslatesAndDispatchesUntilQuit) {
    WindowRecorder rec;
    HWND window = rec.Create(0, 0, 0, 50, 50);
    rec.received.clear();
    PostMessage(window, WM_KEYDOWN, 'A', 0);
    // GetMessage returns false on WM_QUIT, with the quit code in msg.wParam.
    PostQuitMessage(3);
    MSG msg;
    int dispatched = 0;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        // TranslateMessage queues a WM_CHAR for 'A' with no Shift, which is 'a', so the next turn
        // dispatches it.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++dispatched;
    }
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(dispatched, 2);  // the key and the character it made
    ASSERT_EQ(rec.Of(WM_CHAR).size(), 1u);
    EXPECT_EQ(rec.Of(WM_CHAR)[0].wParam, static_cast<WPARAM>('a'));
    DestroyWindow(window);
}

TEST(Messages, DestroyedWindowLosesItsQueuedMessages) {
    WindowRecorder rec;
    HWND window = rec.Create(0, 0, 0, 50, 50);
    PostMessage(window, WM_USER, 0, 0);
    DestroyWindow(window);
    MSG msg;
    // The queued WM_USER went with its window.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE | PM_NOYIELD));
}

TEST(Messages, ALoopOfOursSeesInputArrivingWhileItRunsAndTheDrainStaysOut) {
    WindowRecorder rec;
    HWND window = rec.Create(WS_VISIBLE, 0, 0, 50, 50);
    UpdateWindow(window);  // no WM_PAINT waits, which this loop would never dispatch
    QWidget* widget = WidgetFromWindow(window);
    // The release reaches the queue only after Qt processes this posted event, which happens
    // during a PeekMessage call that yields.
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(3, 4),
                                                        QPointF(widget->mapToGlobal(QPoint(3, 4))),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    PostMessage(window, WM_USER, 0, 0);
    MSG msg{};
    bool released = false;
    // Up to 20 passes leave Qt room to process the posted release; the test removes messages but
    // never dispatches them, so the recorder must see neither.
    for (int turn = 0; turn < 20 && !released; ++turn) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) released |= msg.message == WM_LBUTTONUP;
    }
    EXPECT_TRUE(released);
    // msg holds the release's client point (3, 4) packed into lParam.
    EXPECT_EQ(msg.lParam, MAKELPARAM(3, 4));
    EXPECT_TRUE(rec.Of(WM_LBUTTONUP).empty());
    EXPECT_TRUE(rec.Of(WM_USER).empty());
    DestroyWindow(window);
}

TEST(Messages, QuitPostedFromAHandlerEndsQtsEventLoop) {
    WindowRecorder rec;
    HWND window = rec.Create(0, 0, 0, 50, 50);
    rec.handlers[WM_USER] = [](HWND, WPARAM, LPARAM) -> LRESULT {
        PostQuitMessage(5);
        return 0;
    };
    PostMessage(window, WM_USER, 0, 0);
    // A WM_QUIT posted from a handler ends QApplication::exec, which returns the quit code, here
    // 5.
    EXPECT_EQ(QApplication::exec(), 5);
    DestroyWindow(window);
}

// Expected translation of one Qt key: the keydown message, the virtual key, the scan code and the
// extended bit for lParam, and the character message and its value.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    UINT message;
    WPARAM virtualKey;
    UINT scan;
    bool extended;
    int character;  // -1: no WM_CHAR
    UINT charMessage;
};

TEST(Messages, QtKeysArriveAsVirtualKeysWithScanCodesAndWindows1252Characters) {
    // Ctrl+Z gives 26 even with empty text, and Shift+1 keeps virtual key '1' while its character
    // is '!'. F10 is a system key without Alt, and Alt+X gives WM_SYSKEYDOWN and WM_SYSCHAR. é, €
    // and 一 all get virtual key 0xDF with scan 0; é gives 0xE9 and € gives 0x80, while 一 gives no
    // character.
    const KeyCase cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", WM_KEYDOWN, 'A', 0x1E, false, 'a', WM_CHAR},
        {Qt::Key_A, Qt::ShiftModifier, "A", WM_KEYDOWN, 'A', 0x1E, false, 'A', WM_CHAR},
        {Qt::Key_C, Qt::ControlModifier, "\x03", WM_KEYDOWN, 'C', 0x2E, false, 3, WM_CHAR},
        {Qt::Key_Z, Qt::ControlModifier, "", WM_KEYDOWN, 'Z', 0x2C, false, 26, WM_CHAR},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", WM_KEYDOWN, '1', 0x02, false, '!', WM_CHAR},
        {Qt::Key_Left, Qt::NoModifier, "", WM_KEYDOWN, VK_LEFT, 0x4B, true, -1, 0},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", WM_KEYDOWN, VK_DELETE, 0x53, true, -1, 0},
        {Qt::Key_Return, Qt::NoModifier, "\r", WM_KEYDOWN, VK_RETURN, 0x1C, false, 13, WM_CHAR},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", WM_KEYDOWN, VK_TAB, 0x0F, false, 9, WM_CHAR},
        {Qt::Key_F2, Qt::NoModifier, "", WM_KEYDOWN, VK_F2, 0x3C, false, -1, 0},
        {Qt::Key_F10, Qt::NoModifier, "", WM_SYSKEYDOWN, VK_F10, 0x44, false, -1, 0},
        {Qt::Key_X, Qt::AltModifier, "x", WM_SYSKEYDOWN, 'X', 0x2D, false, 'x', WM_SYSCHAR},
        {Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"), WM_KEYDOWN, 0xDF, 0, false, 0xE9, WM_CHAR},
        {0x20AC, Qt::NoModifier, QString::fromUtf8("€"), WM_KEYDOWN, 0xDF, 0, false, 0x80, WM_CHAR},
        {0x4E00, Qt::NoModifier, QString::fromUtf8("一"), WM_KEYDOWN, 0xDF, 0, false, -1, 0},
        {Qt::Key_5, Qt::KeypadModifier, "5", WM_KEYDOWN, VK_NUMPAD0 + 5, 0x4C, false, '5', WM_CHAR},
    };
    WindowRecorder rec;
    HWND window = rec.Create(WS_VISIBLE, 0, 0, 50, 50);
    UpdateWindow(window);
    // Clears creation and paint traffic before the first key.
    WindowRecorder::Spin();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        rec.received.clear();
        SendKey(window, QEvent::KeyPress, c.key, c.modifiers, c.text);
        // Worked through within the key's event, its character too: nothing waits for the loop.
        MSG msg;
        // The key and its character were dispatched during sendEvent itself, so nothing in the key
        // range remains queued.
        EXPECT_FALSE(PeekMessage(&msg, window, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE | PM_NOYIELD));
        ASSERT_FALSE(rec.received.empty());
        const Received down = rec.received[0];
        EXPECT_EQ(down.message, c.message);
        EXPECT_EQ(down.wParam, c.virtualKey);
        // In lParam, bits 0–15 hold the repeat count, 16–23 the scan code and 24 the extended
        // flag; bit 31, the transition flag, is 0 for a press.
        EXPECT_EQ(down.lParam & 0xFFFF, 1);  // repeat count
        EXPECT_EQ((down.lParam >> 16) & 0xFF, static_cast<LPARAM>(c.scan));
        EXPECT_EQ(((down.lParam >> 24) & 1) != 0, c.extended);
        EXPECT_EQ(down.lParam & (1u << 31), 0);
        if (c.character < 0) {
            EXPECT_TRUE(rec.Of(WM_CHAR).empty() && rec.Of(WM_SYSCHAR).empty());
        } else {
            ASSERT_EQ(rec.Of(c.charMessage).size(), 1u);
            EXPECT_EQ(rec.Of(c.charMessage)[0].wParam, static_cast<WPARAM>(c.character));
        }
        SendKey(window, QEvent::KeyRelease, c.key, c.modifiers, c.text);
        // The release is dispatched, so it is the last message received.
        WindowRecorder::Spin();
        const Received up = rec.received.back();
        // A system key's release is WM_SYSKEYUP, and its bit 31 is set.
        EXPECT_EQ(up.message, c.message == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP);
        EXPECT_NE(up.lParam & (1u << 31), 0);
    }
    DestroyWindow(window);
}

// A key keeps its place among the messages: what was queued before it goes first, and a key that
// arrives while a message is being handled waits for that handler to return.
TEST(Messages, AKeyFollowsWhatWaitsBeforeItAndNeverInterruptsAHandler) {
    WindowRecorder rec;
    HWND window = rec.Create(WS_VISIBLE, 0, 0, 50, 50);
    UpdateWindow(window);
    rec.received.clear();
    PostMessage(window, WM_USER, 0, 0);
    // The key is delivered only after the WM_USER posted before it.
    SendKey(window, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    const std::vector<UINT> atOnce{WM_USER, WM_KEYDOWN, WM_CHAR};
    EXPECT_EQ(rec.Messages(window), atOnce);

    bool keyWaited = false;
    // This handler sends a second key while it runs; that key must stay queued until the handler
    // returns.
    rec.handlers[WM_USER + 1] = [&](HWND, WPARAM, LPARAM) -> LRESULT {
        SendKey(window, QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
        MSG msg{};
        // Only A's keydown has been seen, and B's keydown is waiting in the queue.
        keyWaited = rec.Of(WM_KEYDOWN).size() == 1 &&
                    PeekMessage(&msg, window, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD);
        return 0;
    };
    PostMessage(window, WM_USER + 1, 0, 0);
    WindowRecorder::Spin();
    EXPECT_TRUE(keyWaited);
    // Once the handler returned, Spin delivered B and its character.
    ASSERT_EQ(rec.Of(WM_CHAR).size(), 2u);
    EXPECT_EQ(rec.Of(WM_CHAR)[1].wParam, static_cast<WPARAM>('b'));
    // Releases A and B so that their tracked key state does not stay down.
    SendKey(window, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    SendKey(window, QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b");
    DestroyWindow(window);
}

TEST(Messages, KeyStateFollowsEventsAndCanBeSet) {
    WindowRecorder rec;
    HWND window = rec.Create(WS_VISIBLE, 0, 0, 50, 50);
    SendKey(window, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, "");
    // A negative value means the high bit is set, that is, the key is down.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    SendKey(window, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, "");
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // A held key repeats: the previous-state bit is set.
    WindowRecorder::Spin();
    rec.received.clear();
    SendKey(window, QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    // A true autoRepeat marks the second press as a repeat, which sets bit 30 of lParam.
    SendKey(window, QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b", true);
    WindowRecorder::Spin();
    ASSERT_EQ(rec.Of(WM_KEYDOWN).size(), 2u);
    EXPECT_EQ(rec.Of(WM_KEYDOWN)[0].lParam & (1 << 30), 0);
    EXPECT_NE(rec.Of(WM_KEYDOWN)[1].lParam & (1 << 30), 0);

    BYTE state[256] = {};
    // 0x80 marks Control as down and 0x01 marks Caps Lock as toggled; GetKeyState reports them as
    // negative and 1.
    state[VK_CONTROL] = 0x80;
    state[VK_CAPITAL] = 0x01;
    SetKeyboardState(state);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    // A posted key is translated from the table: Ctrl+M is a carriage return.
    rec.received.clear();
    PostMessage(window, WM_KEYDOWN, 'M', 0);
    WindowRecorder::Spin();
    ASSERT_EQ(rec.Of(WM_CHAR).size(), 1u);
    EXPECT_EQ(rec.Of(WM_CHAR)[0].wParam, 13u);
    // Control is cleared but Caps Lock stays toggled, so the same 'M' now gives an upper-case 'M'.
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
    rec.received.clear();
    PostMessage(window, WM_KEYDOWN, 'M', 0);
    WindowRecorder::Spin();
    ASSERT_EQ(rec.Of(WM_CHAR).size(), 1u);
    EXPECT_EQ(rec.Of(WM_CHAR)[0].wParam, static_cast<WPARAM>('M'));  // Caps Lock
    DestroyWindow(window);
}

TEST(Messages, QtMouseEventsArriveAsButtonMoveAndWheelMessages) {
    // This class lacks CS_DBLCLKS.
    WindowRecorder plain("Plain");
    HWND single = plain.Create(WS_VISIBLE, 0, 0, 100, 100);
    SendMouse(single, QEvent::MouseButtonDblClick, {5, 6}, Qt::LeftButton, Qt::LeftButton);
    WindowRecorder::Spin();
    // Without CS_DBLCLKS a double click is a second press.
    EXPECT_EQ(plain.Of(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(plain.Of(WM_LBUTTONDBLCLK).empty());
    DestroyWindow(single);
}

TEST(Messages, MouseMessagesCarryClientPointsFlagsAndCursorRequests) {
    WindowRecorder rec("Clicks", CS_DBLCLKS);
    // Placed at (20, 30) so that the client points below differ from screen points.
    HWND window = rec.Create(WS_VISIBLE, 20, 30, 100, 100);
    SendMouse(window, QEvent::MouseButtonPress, {10, 12}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    SendMouse(window, QEvent::MouseMove, {11, 13}, Qt::NoButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseMove, {40, 50}, Qt::NoButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, {40, 50}, Qt::LeftButton, Qt::NoButton);
    SendMouse(window, QEvent::MouseButtonDblClick, {40, 50}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonPress, {1, 2}, Qt::RightButton, Qt::RightButton,
              Qt::ControlModifier);
    MSG waiting{};
    // Unlike keys, mouse messages are queued rather than dispatched during sendEvent.
    EXPECT_TRUE(PeekMessage(&waiting, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE | PM_NOYIELD));
    WindowRecorder::Spin();
    std::vector<Received> mouse;
    for (const Received& r : rec.received) {
        if (r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST) mouse.push_back(r);
    }
    // The moves at (11, 13) and (40, 50) become a single WM_MOUSEMOVE at (40, 50).
    ASSERT_EQ(mouse.size(), 5u);  // the first move was superseded by the second
    EXPECT_EQ(mouse[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(mouse[0].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(mouse[0].lParam, MAKELPARAM(10, 12));
    EXPECT_EQ(mouse[1].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(mouse[1].lParam, MAKELPARAM(40, 50));
    EXPECT_EQ(mouse[2].message, static_cast<UINT>(WM_LBUTTONUP));
    // No button is held after the release, so wParam is 0.
    EXPECT_EQ(mouse[2].wParam, 0u);
    EXPECT_EQ(mouse[3].message, static_cast<UINT>(WM_LBUTTONDBLCLK));
    EXPECT_EQ(mouse[4].message, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(mouse[4].wParam, MK_RBUTTON | MK_CONTROL);
    // Every mouse message was preceded by WM_SETCURSOR for the client area; the class cursor shows.
    const auto cursorRequests = rec.Of(WM_SETCURSOR);
    ASSERT_EQ(cursorRequests.size(), 5u);
    // The low word carries the hit-test code and the high word the mouse message that triggered
    // the request.
    EXPECT_EQ(cursorRequests[0].lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(WidgetFromWindow(window)->cursor().shape(), Qt::IBeamCursor);

    rec.received.clear();
    SetFocus(window);
    QWheelEvent wheel(QPointF(5, 5), QPointF(WidgetFromWindow(window)->mapToGlobal(QPoint(5, 5))), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(WidgetFromWindow(window), &wheel);
    WindowRecorder::Spin();
    ASSERT_EQ(rec.Of(WM_MOUSEWHEEL).size(), 1u);
    // The signed delta is in the high word of wParam: a Qt angle delta of -120 arrives as -120.
    EXPECT_EQ(static_cast<SHORT>(HIWORD(rec.Of(WM_MOUSEWHEEL)[0].wParam)), -120);
    DestroyWindow(window);
}

TEST(Messages, CaptureRedirectsMouseMessagesInTheCapturersCoordinates) {
    WindowRecorder rec;
    HWND top = rec.Create(WS_VISIBLE, 0, 0, 200, 200);
    HWND left = rec.Create(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    HWND right = rec.Create(WS_CHILD | WS_VISIBLE, 100, 0, 50, 50, top);
    // SetCapture returns the previous capturing window, which is none here.
    EXPECT_EQ(SetCapture(left), nullptr);
    EXPECT_EQ(GetCapture(), left);
    rec.received.clear();
    SendMouse(right, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    WindowRecorder::Spin();
    ASSERT_EQ(rec.Of(WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(rec.Of(WM_MOUSEMOVE)[0].window, left);
    // The move was at (5, 5) in right, which sits at x 100 in top; left sits at the origin, so the
    // point becomes (105, 5).
    EXPECT_EQ(rec.Of(WM_MOUSEMOVE)[0].lParam, MAKELPARAM(105, 5));
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // Releasing capture tells the window that had it with WM_CAPTURECHANGED.
    ASSERT_EQ(rec.Of(WM_CAPTURECHANGED).size(), 1u);
    DestroyWindow(top);
}

TEST(Messages, FocusAndActivationSendTheirMessagesAtOnce) {
    WindowRecorder rec;
    HWND top = rec.Create(WS_VISIBLE, 0, 0, 200, 200);
    HWND a = rec.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 50, top);
    HWND b = rec.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 60, 0, 50, 50, top);
    EXPECT_EQ(GetActiveWindow(), top);
    SetFocus(a);
    rec.received.clear();
    // SetFocus returns the window that lost the focus; WM_KILLFOCUS goes first and names the new
    // window, then WM_SETFOCUS names the old one.
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    ASSERT_EQ(rec.received.size(), 2u);
    EXPECT_EQ(rec.received[0].window, a);
    EXPECT_EQ(rec.received[0].message, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(rec.received[0].wParam, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(rec.received[1].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(rec.received[1].wParam, reinterpret_cast<WPARAM>(a));

    // Tab moves among the tab stops unless the window asks for it.
    MSG tab{b, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}, 0};
    // With only two tab stops, Tab from b wraps to a.
    EXPECT_TRUE(IsDialogMessage(top, &tab));
    EXPECT_EQ(GetFocus(), a);
    rec.handlers[WM_GETDLGCODE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return DLGC_WANTTAB; };
    tab.hwnd = a;
    // The message still counts as handled, but focus stays on a because a asks for Tab.
    EXPECT_TRUE(IsDialogMessage(top, &tab));
    EXPECT_EQ(GetFocus(), a);

    DestroyWindow(a);
    // Destroying the focused window leaves no focus, and destroying top leaves no active window.
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(top);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

// Qt activating a form gives the focus to the window of ours inside it: the windows hear of it, and
// Qt's focus goes straight to that window, never through the form, which would ask Qt to activate
// the form once more, after any window activated meanwhile.
TEST(Messages, QtActivatingAFormFocusesTheWindowInsideWithoutPassingThroughTheForm) {
    WindowRecorder rec;
    std::vector<QWidget*> qtFocus;
    QWidget form;
    form.setGeometry(0, 0, 200, 200);
    form.show();
    // The window of ours is a child of the plain Qt form's handle.
    HWND inside = rec.Create(WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, WindowFromWidget(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    SetFocus(inside);
    ASSERT_EQ(QApplication::focusWidget(), WidgetFromWindow(inside));
    HWND other = rec.Create(WS_VISIBLE, 300, 0, 100, 100);
    WidgetFromWindow(other)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetFromWindow(other)));
    ASSERT_EQ(GetActiveWindow(), other);

    rec.received.clear();
    // Connected only after setup, so that only the reactivation below is recorded.
    QObject::connect(qApp, &QApplication::focusChanged, &form,
                     [&qtFocus](QWidget*, QWidget* now) { qtFocus.push_back(now); });
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    WindowRecorder::Spin();
    // Qt's focus moves once, straight to the inner window's widget; the form never holds it.
    EXPECT_EQ(qtFocus, std::vector<QWidget*>{WidgetFromWindow(inside)});
    EXPECT_EQ(GetActiveWindow(), WindowFromWidget(&form));
    EXPECT_EQ(GetFocus(), inside);
    const std::vector<Received> activations = rec.Of(WM_ACTIVATE);
    // Of the recorded windows, only other hears of activation, and it hears that it went inactive.
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].window, other);
    EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
    ASSERT_EQ(rec.Of(WM_SETFOCUS).size(), 1u);
    EXPECT_EQ(rec.Of(WM_SETFOCUS)[0].window, inside);
    DestroyWindow(other);
    DestroyWindow(inside);
}

TEST(Messages, CursorsAreTheStandardShapes) {
    // A standard cursor ID gives the same handle each time, while an unknown name or a numeric
    // resource gives null.
    EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), LoadCursor(nullptr, IDC_WAIT));
    EXPECT_NE(LoadCursor(nullptr, IDC_WAIT), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(LoadCursor(nullptr, "Custom"), nullptr);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
    WindowRecorder rec;
    HWND window = rec.Create(WS_VISIBLE, 0, 0, 50, 50);
    SendMouse(window, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    SetCursor(wait);
    EXPECT_EQ(WidgetFromWindow(window)->cursor().shape(), Qt::WaitCursor);
    // SetCursor returns the cursor it replaced, and the new shape shows on the window under the
    // pointer.
    EXPECT_EQ(SetCursor(LoadCursor(nullptr, IDC_SIZENS)), wait);
    EXPECT_EQ(WidgetFromWindow(window)->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_TRUE(DestroyCursor(wait));
    POINT pos;
    // The position is that of the last mouse event, (5, 5) in the window, in global coordinates.
    GetCursorPos(&pos);
    const QPoint expected = WidgetFromWindow(window)->mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(pos.x, expected.x());
    EXPECT_EQ(pos.y, expected.y());
    DestroyWindow(window);
}

}  // namespace
}  // namespace win
