// Keyboard focus and the active window. Focus changes send WM_KILLFOCUS and WM_SETFOCUS at once;
// activating another top-level window sends WM_ACTIVATE to both.
#pragma once

#include "platform/win/types.h"

namespace win {

// Answers the window that had the focus.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);

}  // namespace win
