// GDI calls that accept missing handles, for the many places where a window or object may not exist.
#pragma once

#include "platform/win/types.h"

// 1, or 0 without a window.
int InvalidateRectSafe(win::HWND window, const win::RECT* rect, win::BOOL erase);
// The previous object, or none without an object.
win::HGDIOBJ SelectObjectSafe(win::HDC dc, win::HGDIOBJ object);
// The result, or 0 without an object.
win::BOOL DeleteObjectSafe(win::HGDIOBJ object);
