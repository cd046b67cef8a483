/*
 * Wraps three GDI calls so that a missing window or object skips the call and gives 0 or none
 * instead of reaching the system.
 */
#include "engine/gdi_safe.h"

#include "platform/win/gdi.h"
#include "platform/win/paint.h"

int InvalidateRectSafe(win::HWND window, const win::RECT* rect, win::BOOL erase) {
    if (window == nullptr) return 0;
    win::InvalidateRect(window, rect, erase);
    return 1;
}

win::HGDIOBJ SelectObjectSafe(win::HDC dc, win::HGDIOBJ object) {
    if (object == nullptr) return nullptr;
    return win::SelectObject(dc, object);
}

win::BOOL DeleteObjectSafe(win::HGDIOBJ object) {
    if (object == nullptr) return 0;
    return win::DeleteObject(object);
}
