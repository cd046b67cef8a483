#pragma once
// UTF-8, the workbook's text encoding, and Windows-1252, which older text files use.
#include <string>
#include <string_view>

namespace workbook {

void AppendUtf8(std::string& out, char32_t code);
bool IsValidUtf8(std::string_view bytes);
// Characters, not bytes: every byte that does not continue a sequence starts one.
size_t Utf8CharacterCount(std::string_view text);
// Windows-1252 bytes as UTF-8. The platform layer has its own table, but the workbook core
// stands apart from it.
std::string Windows1252ToUtf8(std::string_view bytes);

}  // namespace workbook
