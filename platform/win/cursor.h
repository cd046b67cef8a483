// Mouse pointer shapes and position, and mouse capture.
#pragma once

#include "platform/win/types.h"

namespace win {

// The standard shapes, as LoadCursor(nullptr, IDC_...) takes them.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(id));
}
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline const LPCSTR IDC_UPARROW = MAKEINTRESOURCE(32516);
inline const LPCSTR IDC_SIZE = MAKEINTRESOURCE(32640);
inline const LPCSTR IDC_ICON = MAKEINTRESOURCE(32641);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCE(32645);
inline const LPCSTR IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline const LPCSTR IDC_NO = MAKEINTRESOURCE(32648);
inline const LPCSTR IDC_HAND = MAKEINTRESOURCE(32649);
inline const LPCSTR IDC_APPSTARTING = MAKEINTRESOURCE(32650);
inline const LPCSTR IDC_HELP = MAKEINTRESOURCE(32651);

// Only the standard shapes exist (no cursor resources): anything else answers null. The standard
// cursors are shared, and DestroyCursor leaves them alive.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// Shows the shape over the window under the pointer (or holding the capture); answers the previous.
HCURSOR SetCursor(HCURSOR cursor);
// The product only sets the shape; this is the tests' way to see which shape it set.
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR cursor);
BOOL GetCursorPos(POINT* point);

// Mouse messages go to the capturing window while it holds the capture.
HWND SetCapture(HWND window);
HWND GetCapture();
BOOL ReleaseCapture();

}  // namespace win
