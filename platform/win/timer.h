// Timers. A window timer puts WM_TIMER into the queue for its window; a timer with a callback calls
// it when its WM_TIMER is dispatched (a timer without a window gets an id of its own). A tick that
// finds the previous one still waiting in the queue is dropped.
#pragma once

#include "platform/win/types.h"

namespace win {

// Answers the timer's id (0 on failure); setting an existing timer again restarts it.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

}  // namespace win
