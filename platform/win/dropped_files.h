// Files dropped on a window from the desktop: a window that accepts them gets WM_DROPFILES with a
// drop handle in wParam, reads the names and the drop point from it and frees it with DragFinish.
#pragma once

#include "platform/win/types.h"

class QMimeData;

namespace win {

// A global memory block that holds the names (in the system's 8-bit text) and the drop point.
using HDROP = HGLOBAL;

// A drag of local files over the window is taken while accept is TRUE; other drags pass on (to an
// OLE drop target, say).
void DragAcceptFiles(HWND window, BOOL accept);
BOOL AcceptsDroppedFiles(HWND window);
// With index 0xFFFFFFFF: the number of files. Otherwise copies the name, NUL-ended and cut to fit,
// and answers its length; with no buffer it answers the length alone. 0 for a bad handle or index.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The drop point in the window's client coordinates; TRUE when it lies in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

// Whether a drag's data names local files, the drags that DragAcceptFiles takes.
bool CarriesLocalFiles(const QMimeData* data);

// Makes the drop handle of these files at a client point, as a drop does; for the platform layer.
HDROP MakeDropHandle(const char* const* names, UINT count, POINT point, BOOL inClient);

}  // namespace win
