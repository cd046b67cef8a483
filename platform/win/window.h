// Window classes and windows: registration, creation and destruction, the window tree, geometry,
// styles and long pointers. An on-screen window is a Qt widget that turns its events into messages
// (see window_widget.h); a host's own widget can stand as a parent through WindowFromWidget.
#pragma once

#include "platform/win/messages.h"
#include "platform/win/types.h"

class QWidget;

namespace win {

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// What WM_NCCREATE and WM_CREATE carry in lParam.
struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

ATOM RegisterClass(const WNDCLASS* wndClass);
// The product's classes live as long as the process; the tests drop the classes they register.
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
ULONG_PTR GetClassLongPtr(HWND window, int index);
ULONG_PTR SetClassLongPtr(HWND window, int index, LONG_PTR value);

// A child window (WS_CHILD) becomes a child widget of its parent's widget; any other window is a
// top-level widget. WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE are sent before this returns;
// WM_CREATE answering -1 destroys the window and yields none.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Sends WM_DESTROY to the window and then to its children, WM_NCDESTROY to the children and then to
// the window; the handle is invalid afterwards.
BOOL DestroyWindow(HWND window);
// True only for a live window: a destroyed or made-up handle answers FALSE.
BOOL IsWindow(HWND window);

// Wraps a host's widget as a window that can parent ours; the same widget always gives the same
// handle, and the handle dies with the widget. The widget stays the host's.
HWND WindowFromWidget(QWidget* widget);

HWND GetParent(HWND window);
BOOL IsChild(HWND parent, HWND window);
HWND GetWindow(HWND window, UINT relation);

LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);

BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
// The text through WM_GETTEXT. The programs never ask a window for its text: this is the tests'
// way to read a caption that the product set.
int GetWindowText(HWND window, LPSTR buffer, int size);

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
// Answers the offset added, x in the low word and y in the high word.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
HWND WindowFromPoint(POINT point);

}  // namespace win
