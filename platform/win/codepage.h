// Text conversion between the engine's 8-bit Windows-1252 text and UTF-16, as the ANSI code page
// does it (a character that Windows-1252 cannot hold becomes '?'), and byte case mapping in the C
// locale.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace win {

std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);

// Inline: the engine maps a byte at a time in its hot loops (font keys, searches).
inline char ToUpperByte(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char ToLowerByte(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string ToUpperBytes(std::string_view text);
// Compares two byte strings without regard to ASCII case: <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace win
