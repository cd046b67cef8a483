// The registry of live controls and the count of destroyed control windows, by which event firing
// tells whether a control outlived its event.
#pragma once

#include "platform/win/types.h"

class CRyx32Ctrl;

void CtrlRegistryAdd(CRyx32Ctrl* control);
void CtrlRegistryRemove(CRyx32Ctrl* control);
bool CtrlRegistryContains(const CRyx32Ctrl* control);
// The listed control whose window this is, or none.
CRyx32Ctrl* CtrlFromHwnd(win::HWND window);

// Raised by every control window's destruction.
win::DWORD DestroyedWindowCount();
void CountDestroyedWindow();
// Whether the control is gone after an event: some control window was destroyed since the count was
// read, and the registry no longer holds this control. Decided without touching the control.
bool CtrlDestroyedSince(const CRyx32Ctrl* control, win::DWORD countBefore);
