#pragma once
// Tree to canonical formula text (without the leading "="): upper-case cells and functions,
// no blanks, numbers in their shortest exact form.
#include <string>
#include <string_view>

#include "platform/workbook/formula/expr.h"
#include "platform/workbook/formula/sheet_names.h"

namespace workbook {

std::string PrintFormula(const Expr& expr, const SheetNames& sheets);
// The reference as a formula writes it: "Sheet1!$A$1", "'Cash Flow'!A:C".
std::string PrintReference(const Ref& ref, const SheetNames& sheets);
// Quoted with ' where the name is not a plain word or could be read as a reference.
std::string QuoteSheetName(std::string_view name);

}  // namespace workbook
