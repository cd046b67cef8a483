/*
 * Fires the three print events through the control's FireEvent and turns its answer into 1 when
 * the control was destroyed during the event, else 0. PrintThisPage sends the page text to the
 * container as a wide string and writes the text the container left back into the caller's buffer.
 * The other two pass their numeric arguments by pointer, so the container can change them in
 * place.
 */
#include <cstring>
#include <string>

#include "control/events.h"
#include "control/ryx32_ctrl.h"
#include "engine/control_link.h"
#include "platform/win/codepage.h"

namespace {

constexpr DISPID kDispidPrintEndPage = 9;
constexpr DISPID kDispidPrintStartPage = 10;
constexpr DISPID kDispidPrintThisPage = 11;
constexpr std::size_t kPageTextMax = 90;

}  // namespace

int FirePrintThisPage(CRyx32Ctrl* control, std::int16_t page, char* text, std::int16_t* skip) {
    std::u16string dialogString = win::AnsiToWide(text);
    if (control->FireEvent(kDispidPrintThisPage, {{EventArgType::Short, &page},
                                                  {EventArgType::Text, &dialogString},
                                                  {EventArgType::Short, skip}})) {
        // The control is gone, so the caller's text is left as it was and nothing more is read
        // from the control.
        return 1;
    }
    const std::string back = win::WideToAnsi(dialogString);
    // At most 90 bytes are copied and a terminator follows them, so text must hold at least 91
    // bytes.
    const std::size_t n = std::min(back.size(), kPageTextMax);
    std::memcpy(text, back.data(), n);
    text[n] = '\0';
    return 0;
}

int FirePrintStartPage(CRyx32Ctrl* control, std::int16_t page, std::int32_t* top, std::int32_t* left) {
    return control->FireEvent(
               kDispidPrintStartPage,
               {{EventArgType::Short, &page}, {EventArgType::Long, top}, {EventArgType::Long, left}})
               ? 1
               : 0;
}

int FirePrintEndPage(CRyx32Ctrl* control, std::int16_t page, std::int16_t* lastPage) {
    return control->FireEvent(kDispidPrintEndPage,
                              {{EventArgType::Short, &page}, {EventArgType::Short, lastPage}})
               ? 1
               : 0;
}
