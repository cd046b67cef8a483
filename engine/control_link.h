// What the engine asks of the control object that hosts it. The control shell implements these; the
// engine sees the control only as an opaque object.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class CRyx32Ctrl;
struct CallContext;
struct EngineBlock;

EngineBlock* CtrlEngineBlock(CRyx32Ctrl* control);
win::HWND CtrlWindow(CRyx32Ctrl* control);
// The run-mode query: 1 design, 2 run, 3 run with the user interface dead.
int CtrlGetRunMode(CRyx32Ctrl* control);
// The control's data-changed mark: -1 marks the document changed, 0 clears it.
void SetExtenderDataChanged(CRyx32Ctrl* control, std::int32_t value);
std::int32_t GetExtenderDataChanged(CRyx32Ctrl* control);
// Raises an OLE error with SCODE 0x800A0000 plus the code's low 16 bits and the text as description.
void ThrowEngineError(CRyx32Ctrl* control, std::int32_t code, const char* text);

// Control members that the engine reads or sets.
std::int16_t CtrlMousePointer(CRyx32Ctrl* control);
// 0: text properties and scratch texts are plain text; otherwise RTF, with this as the writer's mask.
std::int16_t CtrlSelFType(CRyx32Ctrl* control);
win::COLORREF CtrlBackColor(CRyx32Ctrl* control);
// WM_CREATE's defaults of the control's own members: SelFType 4, F2ON and F3ON on.
void CtrlSetCreateDefaults(CRyx32Ctrl* control);

// Events. Each answers 1 when the control was destroyed during the event (it must not be touched
// again), else 0; the by-reference values come back as the container left them.
// shift is the modifier mask: 1 Shift, 2 Ctrl, 4 Alt.
int FireKeyDown(CRyx32Ctrl* control, std::int16_t* keyCode, std::int16_t shift);
int FireKeyPress(CRyx32Ctrl* control, std::int16_t* keyAscii);
int FireRYXError(CRyx32Ctrl* control, win::HWND window, std::int32_t code, const char* message);
// A refused edit of protected text: what the key would have done (0 delete, 1 insert, 2 F2), the tags
// of the edit, and the flag by which the container may allow it after all.
int FireTagProtectionFault(CRyx32Ctrl* control, std::int16_t* operation, std::int32_t* hTag,
                           std::int32_t* nTag, std::int16_t* allow);

// The view scrolled: the new position in twips, which the container may read.
int FireRYXHScrollClick(CRyx32Ctrl* control, win::HWND window, std::int32_t value);
int FireRYXVScrollClick(CRyx32Ctrl* control, win::HWND window, std::int32_t value);

// The live-control registry.
int CtrlRegistryAdd(CRyx32Ctrl* control);
int CtrlRegistryRemove(CRyx32Ctrl* control);

// The change poller of the idle tick: every fourth call fires RYXChange for each kind of change that
// the control's ChangeEventMask enables and that happened since it was last reported.
void PollChanges(CallContext* context);
