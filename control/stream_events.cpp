/*
 * Raises the control's two stream events, RYXGET and RYXPUT. Each event gets a 16-bit flag and a
 * text that the host may change in place. Text goes to the host converted from ANSI to UTF-16 and
 * comes back converted from UTF-16 to ANSI. *destroyed is set to 1 when the control was destroyed
 * during the event, and after that no result from the event is used.
 */
#include "render/stream_events.h"

#include <cstdint>
#include <string_view>

#include "control/events.h"
#include "control/ryx32_ctrl.h"
#include "engine/error_box.h"
#include "platform/win/codepage.h"

namespace {

constexpr DISPID kDispidRYXGet = 3;
constexpr DISPID kDispidRYXPut = 4;

// Fires one of the two stream events; answers true when the control was destroyed during it.
bool FireStreamEvent(CRyx32Ctrl* control, DISPID dispid, std::int16_t* flag, std::u16string* text) {
    // Both arguments are passed by address, so the host's changes to flag and text can be read
    // back after the call.
    return control->FireEvent(dispid, {{EventArgType::Short, flag}, {EventArgType::Text, text}});
}

}  // namespace

std::optional<std::string> FireRYXGET(CRyx32Ctrl* control, const char* text, std::size_t length, int flag,
                                      int* destroyed) {
    *destroyed = 0;
    auto flagArg = static_cast<std::int16_t>(flag);
    std::u16string userStr =
        win::AnsiToWide(text != nullptr ? std::string_view(text, length) : std::string_view());
    // The control is gone, so the event's text and flag are ignored.
    if (FireStreamEvent(control, kDispidRYXGet, &flagArg, &userStr)) {
        *destroyed = 1;
        return std::nullopt;
    }
    // A flag of 0 coming back from the host means there is no answer, whatever text the host left.
    if (flagArg == 0) return std::nullopt;
    std::string answer = win::WideToAnsi(userStr);
    // When there was no input text, an empty answer counts as no answer; when there was input
    // text, an empty answer is still returned.
    if (text == nullptr && answer.empty()) return std::nullopt;
    return answer;
}

int FireRYXPUT(CRyx32Ctrl* control, int flag, const char* text, std::size_t length, std::string* textOut,
               int* destroyed) {
    *destroyed = 0;
    auto flagArg = static_cast<std::int16_t>(flag);
    std::u16string userStr = win::AnsiToWide(std::string_view(text, length));
    if (FireStreamEvent(control, kDispidRYXPut, &flagArg, &userStr)) {
        *destroyed = 1;
        ErrorBoxNumbers("Cannot VBFireEvent in FireRYXPUT", 0, 0);
        textOut->clear();
        return 0;
    }
    *textOut = win::WideToAnsi(userStr);
    // The flag the host left is the result, and textOut holds the host's text.
    return flagArg;
}
