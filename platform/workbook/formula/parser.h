#pragma once
// Formula text to tree. A leading "=" is optional.
#include <string_view>

#include "platform/workbook/formula/expr.h"
#include "platform/workbook/formula/sheet_names.h"

namespace workbook {

// Throws WorkbookError: "Invalid Formula Syntax" for malformed or too deeply nested text,
// "Invalid Cell Reference" for a reference to a sheet that does not exist.
ExprPtr ParseFormula(std::string_view text, const SheetNames& sheets);

}  // namespace workbook
