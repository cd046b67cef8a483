// The engine's view of its control.
#include "engine/control_link.h"

#include <string>

#include "control/ctrl_registry.h"
#include "control/ext_modules.h"
#include "control/ryx32_ctrl.h"
#include "engine/engine_entry.h"
#include "platform/win/codepage.h"

// Each accessor here reads straight through to the control, so the pointer passed in must be a
// live control; CtrlIsLive answers that from the control registry.
EngineBlock* CtrlEngineBlock(CRyx32Ctrl* control) {
    return &control->Block();
}
win::HWND CtrlWindow(CRyx32Ctrl* control) {
    return control->GetHwnd();
}
int CtrlGetRunMode(CRyx32Ctrl* control) {
    return control->GetRunMode();
}

// Both directions go through the container's extended DataChanged when the control has one, and
// fall back to the control's own stored mark otherwise.
void SetExtenderDataChanged(CRyx32Ctrl* control, std::int32_t value) {
    control->SetExtenderDataChanged(value);
}
std::int32_t GetExtenderDataChanged(CRyx32Ctrl* control) {
    return control->GetDataChanged();
}

// EngineErrorScode turns the engine's numeric code into an OLE status before the control raises it
// with the text.
void ThrowEngineError(CRyx32Ctrl* control, std::int32_t code, const char* text) {
    control->ThrowError(EngineErrorScode(code), text);
}

std::int16_t CtrlMousePointer(CRyx32Ctrl* control) {
    return control->Props().MousePointer;
}

std::int16_t CtrlSelFType(CRyx32Ctrl* control) {
    return control->Props().SelFType;
}
// F3ON holds -1 for true, as CtrlSetCreateDefaults sets it; any nonzero value counts as on.
bool CtrlF3On(CRyx32Ctrl* control) {
    return control->Props().F3ON != 0;
}
std::int16_t CtrlOleVerb(CRyx32Ctrl* control) {
    return control->Props().OleVerb;
}
// BackColor is an OLE colour, which may name a system colour; TranslateColor turns it into a plain
// COLORREF for drawing.
win::COLORREF CtrlBackColor(CRyx32Ctrl* control) {
    return ole::ControlBase::TranslateColor(control->GetBackColor());
}

int CtrlCreateObjectFromString(CRyx32Ctrl* control, const char* text) {
    return ExtObjectCreateFromString(control, text);
}

void CtrlSetOleVerb(CRyx32Ctrl* control, std::int16_t verb) {
    control->Props().OleVerb = verb;
}

bool CtrlIsLive(const CRyx32Ctrl* control) {
    return CtrlRegistryContains(control);
}

ole::PictureHolder* CtrlBackPicture(CRyx32Ctrl* control) {
    return &control->Props().BackPicture;
}

void CtrlSetCreateDefaults(CRyx32Ctrl* control) {
    control->Props().SelFType = 4;
    control->Props().F2ON = -1;
    control->Props().F3ON = -1;
}

// keyCode is passed by address so a handler can change or clear the key, while shift is sent as a
// local copy. The result is 1 when FireEvent returns true, else 0.
int FireKeyDown(CRyx32Ctrl* control, std::int16_t* keyCode, std::int16_t shift) {
    return control->FireEvent(DISPID_KEYDOWN, {{EventArgType::Short, keyCode}, {EventArgType::Short, &shift}})
               ? 1
               : 0;
}

int FireKeyPress(CRyx32Ctrl* control, std::int16_t* keyAscii) {
    return control->FireEvent(DISPID_KEYPRESS, {{EventArgType::Short, keyAscii}}) ? 1 : 0;
}

bool RYXErrorHeard(CRyx32Ctrl* control) {
    return control->EventHeard(DISPID_RYXERROR);
}

// The window handle is not used. A null message is sent as empty text, and the code is cut to 16
// bits.
int FireRYXError(CRyx32Ctrl* control, win::HWND, std::int32_t code, const char* message) {
    // A read of a foreign file reports thousands of unknown words: unheard, they cost nothing.
    if (!RYXErrorHeard(control)) return 0;
    auto errorCode = static_cast<std::int16_t>(code);
    std::u16string text = win::AnsiToWide(message != nullptr ? message : "");
    return control->FireEvent(DISPID_RYXERROR,
                              {{EventArgType::Short, &errorCode}, {EventArgType::Text, &text}})
               ? 1
               : 0;
}

// The value is a copy: what the container leaves in it is not read back.
int FireRYXHScrollClick(CRyx32Ctrl* control, win::HWND, std::int32_t value) {
    // The window handle is ignored here and in the vertical twin below.
    return control->FireEvent(DISPID_RYXHSCROLLCLICK, {{EventArgType::Long, &value}}) ? 1 : 0;
}

int FireRYXVScrollClick(CRyx32Ctrl* control, win::HWND, std::int32_t value) {
    return control->FireEvent(DISPID_RYXVSCROLLCLICK, {{EventArgType::Long, &value}}) ? 1 : 0;
}

// All four arguments go by address, so the container's answers, allow among them, are left in the
// caller's variables.
int FireTagProtectionFault(CRyx32Ctrl* control, std::int16_t* operation, std::int32_t* hTag,
                           std::int32_t* nTag, std::int16_t* allow) {
    return control->FireEvent(DISPID_TAGPROTECTIONFAULT, {{EventArgType::Short, operation},
                                                          {EventArgType::Long, hTag},
                                                          {EventArgType::Long, nTag},
                                                          {EventArgType::Bool, allow}})
               ? 1
               : 0;
}
