// The registry of live controls and the count of destroyed control windows, by which event firing
// tells whether a control outlived its event.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class CRyx32Ctrl;

void CtrlRegistryAdd(CRyx32Ctrl* control);
void CtrlRegistryRemove(CRyx32Ctrl* control);
bool CtrlRegistryContains(const CRyx32Ctrl* control);
// The listed control whose window this is, or none.
CRyx32Ctrl* CtrlFromHwnd(win::HWND window);

// The 32-bit number that stands for a listed control across the C interface (RyxStruct answers it):
// 0 for a control that is not listed. A number is never given twice in a process, so a number kept
// after its control left resolves to none.
std::int32_t CtrlStructHandle(CRyx32Ctrl* control);
CRyx32Ctrl* CtrlFromStructHandle(std::int32_t handle);

// Raised by every control window's destruction.
win::DWORD DestroyedWindowCount();
void CountDestroyedWindow();
// Whether the control is gone after an event: some control window was destroyed since the count was
// read, and the registry no longer holds this control. Decided without touching the control.
bool CtrlDestroyedSince(const CRyx32Ctrl* control, win::DWORD countBefore);
