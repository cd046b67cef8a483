// The values that the programs' message dialogs take and answer.
#pragma once

#include <cstdint>

namespace forms {

// The kind of message: chooses the icon and the caption.
enum class DialogKind : std::uint8_t { Warning = 0, Error = 1, Information = 2, Confirmation = 3 };

// A set of buttons. Bit 0x40 has no button.
enum class DialogButtons : std::uint16_t {
    Yes = 0x01,
    No = 0x02,
    OK = 0x04,
    Cancel = 0x08,
    Abort = 0x10,
    Retry = 0x20,
    All = 0x80,
    Help = 0x100,
};

constexpr DialogButtons operator|(DialogButtons a, DialogButtons b) {
    return static_cast<DialogButtons>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr bool Has(DialogButtons set, DialogButtons button) {
    return (static_cast<std::uint16_t>(set) & static_cast<std::uint16_t>(button)) != 0;
}

// The answer: None when the dialog was closed without a button (Esc or the close box).
enum class DialogResult : std::uint16_t {
    None = 0,
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Yes = 6,
    No = 7,
    All = 8
};

}  // namespace forms
