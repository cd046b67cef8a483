/*
 * Climbs GetParent until a window has no parent and returns it, or null for null.
 */
#include "engine/top_level_window.h"

#include "platform/win/window.h"

win::HWND TopLevelWindow(win::HWND window) {
    while (window != nullptr) {
        win::HWND parent = win::GetParent(window);
        if (parent == nullptr) break;
        window = parent;
    }
    return window;
}
