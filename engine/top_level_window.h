// The outermost parent of a window.
#pragma once

#include "platform/win/types.h"

// The window itself when it has no parent; none for none.
win::HWND TopLevelWindow(win::HWND window);
