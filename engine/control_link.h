// What the engine asks of the control object that hosts it. The control shell implements these; the
// engine sees the control only as an opaque object.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/types.h"

class CRyx32Ctrl;
namespace ole {
class PictureHolder;
}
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
// Whether F3 prints the document.
bool CtrlF3On(CRyx32Ctrl* control);
// WM_CREATE's defaults of the control's own members: SelFType 4, F2ON and F3ON on.
void CtrlSetCreateDefaults(CRyx32Ctrl* control);

// Embedded objects that the extension modules make. An object made from its creation text takes its
// place at the cursor: 0, or 1 when no module could make it.
int CtrlCreateObjectFromString(CRyx32Ctrl* control, const char* text);
// The verb that an object performs when double-clicked or when its name is read; kNoOleVerb: none.
constexpr std::int16_t kNoOleVerb = -32000;
std::int16_t CtrlOleVerb(CRyx32Ctrl* control);
void CtrlSetOleVerb(CRyx32Ctrl* control, std::int16_t verb);
// Whether the control is still listed among the live ones (an event may have destroyed it).
bool CtrlIsLive(const CRyx32Ctrl* control);
// A parameter of the selected objects (the object at the caret when nothing is selected): read, 0 with
// the first value found, else 1; written on every one, 0 or the negative answer that ended the walk.
int SelObjectsGetParam(CallContext* context, const char* typeName, const char* paramName, std::int32_t kind,
                       std::string* value);
int SelObjectsSetParam(CallContext* context, const char* typeName, const char* paramName, const char* value,
                       std::int32_t kind);
// -1 when a folded fragment lies in the selection, else 0.
int SelObjectsCheck(CallContext* context);

// The control's background picture, which the control owns.
ole::PictureHolder* CtrlBackPicture(CRyx32Ctrl* control);

// Events. Each answers 1 when the control was destroyed during the event (it must not be touched
// again), else 0; the by-reference values come back as the container left them.
// shift is the modifier mask: 1 Shift, 2 Ctrl, 4 Alt.
int FireKeyDown(CRyx32Ctrl* control, std::int16_t* keyCode, std::int16_t shift);
int FireKeyPress(CRyx32Ctrl* control, std::int16_t* keyAscii);
int FireRYXError(CRyx32Ctrl* control, win::HWND window, std::int32_t code, const char* message);
// Whether firing RYXError would reach a handler of the host.
bool RYXErrorHeard(CRyx32Ctrl* control);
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
// Starts the shared timer when a control is live and none runs.
void CtrlRegistryStartTimer();
// The shared timer's id, 0 when none runs.
win::UINT_PTR CtrlRegistryTimerId();
// The largest width and the largest height among the listed controls' windows; 0 without any.
win::SIZE LargestControlWindow();

// The change poller of the idle tick: every fourth call fires RYXChange for each kind of change that
// the control's ChangeEventMask enables and that happened since it was last reported.
void PollChanges(CallContext* context);
