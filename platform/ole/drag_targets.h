// Inside the drag-and-drop stand-in: the drop targets registered in this process and the desktop's
// own drag, for the drag loop.
#pragma once

#include "platform/ole/drag_drop.h"

namespace ole {

// The drop target registered for exactly this window, else none; not a new reference.
IDropTarget* RegisteredDropTarget(win::HWND window);
// Whether the desktop runs drags between programs (not so on the offscreen and VNC platforms).
bool DesktopTakesDrags();
// Hands the data to the desktop's drag, which ends it: DRAGDROP_S_DROP with the effect a drop site
// chose, else DRAGDROP_S_CANCEL.
HRESULT DesktopDragDrop(IDataObject* data, DWORD okEffects, DWORD* effect);

}  // namespace ole
