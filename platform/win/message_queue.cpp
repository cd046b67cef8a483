// The message queue: posted messages ahead of queued input, timer ticks in arrival order, the quit
// request, and the loops that pull from it. Qt's event loop drains the queue (translate, dispatch)
// through a posted event whenever no loop of ours is pulling.
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <deque>
#include <map>
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/cursor.h"
#include "platform/win/focus.h"
#include "platform/win/message_preview.h"
#include "platform/win/tick_count.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

struct QueueState {
    std::deque<MSG> messages;
    bool quitPending = false;
    int quitCode = 0;
    int pumpDepth = 0;
    int draining = 0;  // Drain is working through the queue
    bool drainScheduled = false;
    DWORD lastTime = 0;
    POINT lastPos{0, 0};
};

// Never destroyed: messages may still wait when the process ends.
QueueState& State() {
    static auto* state = new QueueState;
    return *state;
}

const QEvent::Type kDrainEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

void Drain();

class QueueDrainer final : public QObject {
  public:
    using QObject::QObject;
    bool event(QEvent* event) override {
        if (event->type() != kDrainEvent) return QObject::event(event);
        State().drainScheduled = false;
        Drain();
        return true;
    }
};

void ScheduleDrain() {
    QueueState& state = State();
    QCoreApplication* app = QCoreApplication::instance();
    if (state.drainScheduled || !app) return;
    static QPointer<QueueDrainer> drainer;
    if (!drainer) drainer = new QueueDrainer(app);
    state.drainScheduled = true;
    QCoreApplication::postEvent(drainer, new QEvent(kDrainEvent));
}

// Pulling messages from a loop of ours: the drain stays out of the way until the loop lets go.
class PumpGuard {
  public:
    PumpGuard() { ++State().pumpDepth; }
    ~PumpGuard() {
        if (--State().pumpDepth > 0) return;
        if (!State().messages.empty() || State().quitPending) ScheduleDrain();
        // Widgets that painted meanwhile showed the old image; they ask for WM_PAINT now.
        for (HWND window : LiveWindows()) {
            if (!window->update.isEmpty()) ShowWidgetImage(window);
        }
    }
    PumpGuard(const PumpGuard&) = delete;
    PumpGuard& operator=(const PumpGuard&) = delete;
};

class Draining {
  public:
    Draining() { ++State().draining; }
    ~Draining() { --State().draining; }
    Draining(const Draining&) = delete;
    Draining& operator=(const Draining&) = delete;
};

// What is queued now is dispatched, with the character that a key stroke among it makes; what
// dispatching queues waits for the next turn, so that Qt's own events keep flowing between turns.
void Drain() {
    QueueState& state = State();
    const Draining draining;
    for (size_t turn = state.messages.size(); turn > 0 && state.pumpDepth == 0 && !state.messages.empty();
         --turn) {
        MSG msg = state.messages.front();
        state.messages.pop_front();
        state.lastTime = msg.time;
        state.lastPos = msg.pt;
        if (PreviewMessage(&msg)) continue;
        const size_t waiting = state.messages.size();
        TranslateMessage(&msg);
        if (state.messages.size() > waiting) ++turn;
        DispatchMessage(&msg);
    }
    if (state.pumpDepth > 0) return;
    if (state.quitPending && state.messages.empty()) {
        state.quitPending = false;
        QCoreApplication::exit(state.quitCode);
    }
    if (!state.messages.empty()) ScheduleDrain();
}

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    if (window == reinterpret_cast<HWND>(-1)) {
        if (msg.hwnd) return false;
    } else if (window && msg.hwnd != window && !IsChild(window, msg.hwnd)) {
        return false;
    }
    return InRange(msg.message, filterMin, filterMax);
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{window, message, wParam, lParam, GetTickCount(), LastCursorPos(), 0};
}

// Windows hand out WM_PAINT only when nothing else waits: a visible window with an update region.
bool PaintMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    if (!InRange(WM_PAINT, filterMin, filterMax) || window == reinterpret_cast<HWND>(-1)) return false;
    for (HWND candidate : LiveWindows()) {
        if (candidate->update.isEmpty() || !IsWindowVisible(candidate)) continue;
        if (window && candidate != window && !IsChild(window, candidate)) continue;
        *msg = MakeMessage(candidate, WM_PAINT, 0, 0);
        return true;
    }
    return false;
}

bool TakeMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    QueueState& state = State();
    auto it = std::find_if(state.messages.begin(), state.messages.end(),
                           [&](const MSG& m) { return Matches(m, window, filterMin, filterMax); });
    if (it != state.messages.end()) {
        *msg = *it;
        if (remove) {
            state.messages.erase(it);
            state.lastTime = msg->time;
            state.lastPos = msg->pt;
        }
        return true;
    }
    if (state.quitPending && InRange(WM_QUIT, filterMin, filterMax)) {
        *msg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0);
        if (remove) state.quitPending = false;
        return true;
    }
    return PaintMessage(msg, window, filterMin, filterMax);
}

bool IsMouseMessage(UINT message) {
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

}  // namespace

void QueueMessage(const MSG& msg) {
    State().messages.push_back(msg);
    ScheduleDrain();
}

void QueueInputNow(const MSG& msg) {
    QueueState& state = State();
    state.messages.push_back(msg);
    if (state.pumpDepth > 0 || state.draining > 0) {
        ScheduleDrain();
        return;
    }
    Drain();
    if (state.pumpDepth == 0) ShowDrawnNow();
}

void RemoveQueuedMessages(HWND window) {
    auto& messages = State().messages;
    messages.erase(
        std::remove_if(messages.begin(), messages.end(), [window](const MSG& m) { return m.hwnd == window; }),
        messages.end());
}

bool HasQueuedMessage(HWND window, UINT message, WPARAM wParam) {
    const auto& messages = State().messages;
    return std::any_of(messages.begin(), messages.end(), [&](const MSG& m) {
        return m.hwnd == window && m.message == message && m.wParam == wParam;
    });
}

void RemoveQueuedMessage(HWND window, UINT message, WPARAM wParam) {
    auto& messages = State().messages;
    messages.erase(std::remove_if(messages.begin(), messages.end(),
                                  [&](const MSG& m) {
                                      return m.hwnd == window && m.message == message && m.wParam == wParam;
                                  }),
                   messages.end());
}

bool RetypeNewestQueuedMessage(HWND window, UINT from, UINT to) {
    auto& messages = State().messages;
    const auto newest =
        std::find_if(messages.rbegin(), messages.rend(), [window](const MSG& m) { return m.hwnd == window; });
    if (newest == messages.rend() || newest->message != from) return false;
    newest->message = to;
    return true;
}

bool IsPumping() {
    return State().pumpDepth > 0;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = LiveWindow(window);
    if (!w) return 0;
    return w->proc(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !LiveWindow(window)) return FALSE;
    // Windows hands out posted messages before the input that waits: a click that a window posts
    // to itself again while handling it comes before the button's release, already queued. Among
    // themselves posted messages keep their order.
    auto& messages = State().messages;
    const auto lastPosted = std::find_if(messages.rbegin(), messages.rend(),
                                         [](const MSG& m) { return (m.lPrivate & kInputMessage) == 0; });
    messages.insert(lastPosted.base(), MakeMessage(window, message, wParam, lParam));
    ScheduleDrain();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    State().quitPending = true;
    State().quitCode = exitCode;
    ScheduleDrain();
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    // A look that does not yield runs no Qt event: nothing can drain or paint meanwhile (a key
    // handler looking for the next key costs no turn of the loop).
    if (removeFlags & PM_NOYIELD)
        return TakeMessage(msg, window, filterMin, filterMax, removeFlags & PM_REMOVE) ? TRUE : FALSE;
    PumpGuard guard;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return TakeMessage(msg, window, filterMin, filterMax, removeFlags & PM_REMOVE) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    if (!msg || (window && window != reinterpret_cast<HWND>(-1) && !LiveWindow(window))) return -1;
    PumpGuard guard;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (TakeMessage(msg, window, filterMin, filterMax, true)) return msg->message != WM_QUIT;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    const UINT message = msg->message;
    if (message == WM_KEYUP || message == WM_SYSKEYUP) return TRUE;
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return FALSE;
    int character = -1;
    if (msg->lPrivate & kHasChar) {
        character = static_cast<int>(msg->lPrivate & 0xFF);
    } else if (!(msg->lPrivate & kInputMessage)) {
        character = CharFromVirtualKey(static_cast<UINT>(msg->wParam));
    }
    if (character < 0) return TRUE;
    MSG charMsg = *msg;
    charMsg.message = message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    charMsg.wParam = static_cast<WPARAM>(character);
    charMsg.lPrivate = msg->lPrivate & kInputMessage;
    // The character is the next message the thread sees: within the same turn when the queue is
    // being drained.
    State().messages.push_front(charMsg);
    if (State().draining == 0) ScheduleDrain();
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        if (TIMERPROC proc = ValidTimerProc(msg->hwnd, msg->wParam, msg->lParam))
            proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!LiveWindow(msg->hwnd)) return 0;
    if ((msg->lPrivate & kInputMessage) && IsMouseMessage(msg->message) && msg->message != WM_MOUSEWHEEL &&
        msg->message != WM_MOUSEHWHEEL && !GetCapture()) {
        SendMessage(msg->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg->hwnd),
                    MAKELPARAM(HTCLIENT, msg->message));
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

int TranslateAccelerator(HWND, HACCEL, MSG*) {
    return 0;
}

}  // namespace win
