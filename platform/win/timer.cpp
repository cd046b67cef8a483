// Timers on QTimer: each tick queues WM_TIMER (unless the last one still waits), which the window
// procedure or the timer's callback receives when it is dispatched.
#include "platform/win/timer.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "platform/win/tick_count.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

struct Timer {
    HWND window;
    UINT_PTR id;
    TIMERPROC proc;
    QTimer* qtimer;  // owned by the application object, deleted by KillTimer
};

// Never destroyed: timers may still run when the process ends.
std::vector<Timer>& Timers() {
    static auto* timers = new std::vector<Timer>;
    return *timers;
}

// Windows does not tick faster than this.
constexpr UINT kMinimumElapse = 10;

std::vector<Timer>::iterator Find(HWND window, UINT_PTR id) {
    auto& timers = Timers();
    return std::find_if(timers.begin(), timers.end(),
                        [&](const Timer& t) { return t.window == window && t.id == id; });
}

// Ids of timers without a window are handed out here and never reused while one lives.
UINT_PTR NewThreadTimerId() {
    static UINT_PTR next = 0x7FFF;
    do {
        ++next;
    } while (Find(nullptr, next) != Timers().end());
    return next;
}

void Tick(HWND window, UINT_PTR id) {
    auto it = Find(window, id);
    if (it == Timers().end() || HasQueuedMessage(window, WM_TIMER, id)) return;
    QueueMessage(
        MSG{window, WM_TIMER, id, reinterpret_cast<LPARAM>(it->proc), GetTickCount(), LastCursorPos(), 0});
}

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if ((window && !LiveWindow(window)) || !QCoreApplication::instance()) return 0;
    if (!window && (id == 0 || Find(nullptr, id) == Timers().end())) id = NewThreadTimerId();
    auto it = Find(window, id);
    if (it == Timers().end()) {
        auto* qtimer = new QTimer(QCoreApplication::instance());
        QObject::connect(qtimer, &QTimer::timeout, [window, id] { Tick(window, id); });
        Timers().push_back(Timer{window, id, proc, qtimer});
        it = Timers().end() - 1;
    }
    it->proc = proc;
    it->qtimer->start(static_cast<int>(std::max(elapse, kMinimumElapse)));
    return window && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto it = Find(window, id);
    if (it == Timers().end()) return FALSE;
    delete it->qtimer;
    Timers().erase(it);
    RemoveQueuedMessage(window, WM_TIMER, id);
    return TRUE;
}

void KillWindowTimers(HWND window) {
    std::vector<UINT_PTR> ids;
    for (const Timer& t : Timers()) {
        if (t.window == window) ids.push_back(t.id);
    }
    for (UINT_PTR id : ids) KillTimer(window, id);
}

TIMERPROC ValidTimerProc(HWND window, UINT_PTR id, LPARAM lParam) {
    auto it = Find(window, id);
    if (it == Timers().end() || reinterpret_cast<LPARAM>(it->proc) != lParam) return nullptr;
    return it->proc;
}

}  // namespace win
