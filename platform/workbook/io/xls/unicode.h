#pragma once
// The workbook keeps text in UTF-8; the binary files store UTF-16 or, where every character fits,
// one byte a character.
#include <string>
#include <string_view>

namespace workbook::xls {

// Malformed UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace workbook::xls
