#pragma once
// How values turn into the number, text or truth value an operator or function wants.
#include <string>
#include <variant>

#include "platform/workbook/model/value.h"

namespace workbook {

template <typename T>
using OrError = std::variant<T, ErrorCode>;

// Empty is 0, TRUE 1, numeric text ("1,234", "12%") its number, other text #VALUE!.
OrError<double> ToNumber(const Value& value);
// Empty is "", numbers as General shows them, booleans "TRUE" and "FALSE".
OrError<std::string> ToText(const Value& value);
// Empty is FALSE, numbers are true when not 0, text must read TRUE or FALSE.
OrError<bool> ToBoolean(const Value& value);
// Spreadsheet order: numbers before text before booleans; text without regard to case; an empty
// value stands for 0, "" or FALSE as the other side needs. Neither side may be an error.
int CompareValues(const Value& a, const Value& b);
// NaN and infinities are #NUM!.
Value NumberResult(double number);

}  // namespace workbook
