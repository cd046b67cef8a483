// The caret: one for the thread, owned by one window. It blinks, and it is drawn over the window's
// backing image when the widget paints, by inverting the pixels under it, so it never changes the
// image itself. It starts hidden; each HideCaret needs a ShowCaret.
#pragma once

#include "platform/win/types.h"

namespace win {

// A null bitmap gives a solid caret; width or height 0 take the system's border width or height.
BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);
// The engine keeps its own caret record and never asks these: they are the tests' way to see where
// the caret is shown and to hold it still while they look.
BOOL GetCaretPos(POINT* point);
BOOL SetCaretBlinkTime(UINT milliseconds);

}  // namespace win
