// Messages and the message queue. SendMessage calls the window procedure at once; posted messages,
// keyboard and mouse input, timer ticks and the quit request wait in one queue of our own, which
// Qt's event loop drains (translating and dispatching each message) whenever no loop of the
// system's own is pulling from it; a key that arrives then is worked through at once, with what
// waits before it. Because input is queued, PeekMessage can tell whether a key or a mouse message
// is waiting.
#pragma once

#include "platform/win/messages.h"
#include "platform/win/types.h"

namespace win {

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
    DWORD lPrivate;  // platform use: the character that a queued key stroke translates to
};

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// With no window the message is a thread message (GetMessage returns it with hwnd null).
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Filters: a window (its children's messages too), or none for all, or (HWND)-1 for thread
// messages only; a message range, or 0, 0 for all. Without PM_NOYIELD pending Qt events are
// processed first, so input that has arrived is in the queue. A window with an update region
// yields WM_PAINT when nothing else matches.
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits (running Qt's event loop) until a matching message arrives; answers 0 for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// Queues WM_CHAR (WM_SYSCHAR) for a key stroke that makes a character.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Dialog navigation for windows of ours: Tab and Shift+Tab move the focus among the dialog's
// WS_TABSTOP children unless the focused window asks for the key; everything else is dispatched.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
int TranslateAccelerator(HWND window, HACCEL table, MSG* msg);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win
