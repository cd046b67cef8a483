// The standard scroll bars of a window (WS_HSCROLL, WS_VSCROLL). They take their room from the
// client area; a user's action on them reaches the window as WM_HSCROLL or WM_VSCROLL with the SB_*
// code, and the thumb stays where the program puts it.
#pragma once

#include "platform/win/messages.h"
#include "platform/win/types.h"

namespace win {

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};

// Answers the position after the change. A range that leaves nothing to scroll hides the bar (with
// SIF_DISABLENOSCROLL it disables it instead); a range that does shows it again.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw);
// Answers the previous position.
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL ShowScrollBar(HWND window, int bar, BOOL show);

}  // namespace win
