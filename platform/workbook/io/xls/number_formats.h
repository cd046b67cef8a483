#pragma once
// The number formats that binary workbooks know by number without a FORMAT record.
#include <string>

namespace workbook::xls {

// User formats are numbered from here on.
inline constexpr int kFirstUserFormat = 164;

// The format text of a built-in number; "General" for numbers it does not know.
std::string BuiltInFormat(int index);

}  // namespace workbook::xls
