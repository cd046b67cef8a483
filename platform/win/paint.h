// Painting. Every window owns a backing image the size of its client area: a DC from GetDC draws
// into it at any time, BeginPaint gives the same kind of DC clipped to the update region, and the
// widget shows the image on its next paint. Invalidation keeps an update region per window; WM_PAINT
// is sent when the widget paints, by UpdateWindow, or when a message loop pulls it.
#pragma once

#include "platform/win/gdi.h"
#include "platform/win/messages.h"
#include "platform/win/types.h"

namespace win {

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// With CS_OWNDC the same DC comes back for the window's life and ReleaseDC leaves it alive; other
// windows get a fresh DC that ReleaseDC deletes. GetDC(nullptr) is a DC on the screen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HWND WindowFromDC(HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// A null rectangle stands for the whole client area; a null window for every window.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// The product leaves validation to BeginPaint: these are the tests' way to clear what is pending
// and to see what a change invalidated.
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND window);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);

// Moves the pixels of the scrolled rectangle (the whole client area when null) by dx, dy, clipped to
// the clip rectangle; with SW_INVALIDATE the uncovered part joins the update region (with SW_ERASE
// to be erased) and is returned in *update; with SW_SCROLLCHILDREN the child windows move too.
// Answers NULLREGION, SIMPLEREGION or COMPLEXREGION (gdi.h) for what was uncovered, ERROR for a bad
// window; an update region given is set to the uncovered part.
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion,
                   RECT* update, UINT flags);

}  // namespace win
