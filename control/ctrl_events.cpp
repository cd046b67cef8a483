/*
 * Fires the control's custom events through CRyx32Ctrl::FireEvent, passing a pointer to each
 * argument so the container's handler can change the caller's values. Text arguments are widened
 * from ANSI before the event and narrowed back into the caller's buffer afterwards. The return
 * conventions differ: FireRYXChange answers 1 while the control lives, and every other routine
 * answers 1 once it was destroyed.
 */
#include "control/ctrl_events.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "control/events.h"
#include "control/ryx32_ctrl.h"
#include "platform/win/codepage.h"

namespace {

// The name buffer holds 256 bytes, so 255 text bytes leave room for the NUL that CopyBack writes
// at buffer[length].
constexpr std::size_t kDropNameMax = 255;
// 90 text bytes plus the NUL need the 91-byte buffer that the header asks for.
constexpr std::size_t kPageTextMax = 90;

int Destroyed(bool destroyed) {
    return destroyed ? 1 : 0;
}

// Copies what the container left in a text argument back into a caller's buffer.
void CopyBack(const std::u16string& text, char* buffer, std::size_t max) {
    const std::string bytes = win::WideToAnsi(text);
    // The text is clipped, not rejected: if the container leaves 300 bytes of a file name, 255 are
    // copied and the NUL lands at index 255.
    const std::size_t length = std::min(bytes.size(), max);
    std::memcpy(buffer, bytes.data(), length);
    buffer[length] = '\0';
}

}  // namespace

int FireRYXChange(CRyx32Ctrl* control, win::HWND, std::int32_t kind, std::int32_t newValue,
                  std::int32_t oldValue) {
    const bool destroyed = control->FireEvent(
        DISPID_RYXCHANGE,
        {{EventArgType::Long, &kind}, {EventArgType::Long, &newValue}, {EventArgType::Long, &oldValue}});
    // This is the inverse of Destroyed, so callers of FireRYXChange must not treat a nonzero
    // result as destruction.
    return destroyed ? 0 : 1;
}

int FireDropFileStart(CRyx32Ctrl* control, std::int32_t* x, std::int32_t* y, std::int16_t* files) {
    return Destroyed(
        control->FireEvent(DISPID_DROPFILESTART,
                           {{EventArgType::Long, x}, {EventArgType::Long, y}, {EventArgType::Short, files}}));
}

int FireDropFile(CRyx32Ctrl* control, std::int32_t x, std::int32_t y, char* name, std::int16_t* index) {
    std::u16string text = win::AnsiToWide(name);
    const bool destroyed = control->FireEvent(DISPID_DROPFILE, {{EventArgType::Long, &x},
                                                                {EventArgType::Long, &y},
                                                                {EventArgType::Text, &text},
                                                                {EventArgType::Short, index}});
    // The copy runs even when the control was destroyed, because the buffer belongs to the caller
    // and not to the control.
    CopyBack(text, name, kDropNameMax);
    return Destroyed(destroyed);
}

int FirePrintThisPage(CRyx32Ctrl* control, std::int16_t page, char* pageText, std::int16_t* skip) {
    std::u16string text = win::AnsiToWide(pageText);
    const bool destroyed = control->FireEvent(
        DISPID_PRINTTHISPAGE,
        {{EventArgType::Short, &page}, {EventArgType::Text, &text}, {EventArgType::Short, skip}});
    CopyBack(text, pageText, kPageTextMax);
    return Destroyed(destroyed);
}

int FirePrintStartPage(CRyx32Ctrl* control, std::int16_t page, std::int32_t* top, std::int32_t* left) {
    return Destroyed(control->FireEvent(
        DISPID_PRINTSTARTPAGE,
        {{EventArgType::Short, &page}, {EventArgType::Long, top}, {EventArgType::Long, left}}));
}

int FirePrintEndPage(CRyx32Ctrl* control, std::int16_t page, std::int16_t* lastPage) {
    return Destroyed(control->FireEvent(DISPID_PRINTENDPAGE,
                                        {{EventArgType::Short, &page}, {EventArgType::Short, lastPage}}));
}
