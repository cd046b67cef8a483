// The registry of live controls in run mode, with the one 100 ms timer that drives every listed
// control's idle work; the count of destroyed control windows, by which event firing tells whether
// a control outlived its event; and the 32-bit handles by which hosts name controls and windows.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class CRyx32Ctrl;

void CtrlRegistryInit();
// Lists the control once and starts the shared timer when none runs. Answers 1.
int CtrlRegistryAdd(CRyx32Ctrl* control);
// Stops the timer, unlists the control and lets the first control left run its idle work, which
// starts the timer again. Answers 0.
int CtrlRegistryRemove(CRyx32Ctrl* control);
// The control's place in the list, -1 when it is not listed.
int CtrlRegistryIndex(const CRyx32Ctrl* control);
bool CtrlRegistryContains(const CRyx32Ctrl* control);
int CtrlRegistryCount();
// The listed control whose window this is, or none.
CRyx32Ctrl* CtrlFromHwnd(win::HWND window);
// The listed control of which the pointer is an interface, or none. Only addresses are compared: a
// pointer to a released control or to anything else is never read.
CRyx32Ctrl* CtrlOfInterface(const void* pointer);
// Stops the timer and empties the list.
void CtrlRegistryDone();

// Raised by every control window's destruction.
win::DWORD DestroyedWindowCount();
void CountDestroyedWindow();
// Whether the control is gone after an event: some control window was destroyed since the count was
// read, and the registry no longer holds this control. Decided without touching the control.
bool CtrlDestroyedSince(const CRyx32Ctrl* control, win::DWORD countBefore);

// A 32-bit number for a control or window, the same on every call while it lives; 0 for none.
std::int32_t CtrlHandleOf(const void* object);
// The live control a number names, or none: a stale or made-up number resolves to nothing.
CRyx32Ctrl* CtrlFromHandle(std::int32_t handle);
// Forgets the number of an object that goes away.
void CtrlDropHandle(const void* object);
