#pragma once
// Names, sheet names and text values compare without regard to case. Letters outside ASCII
// compare as they stand.
#include <string>
#include <string_view>

namespace workbook {

std::string FoldCase(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);
// <0, 0 or >0 as a sorts before, with or after b.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace workbook
