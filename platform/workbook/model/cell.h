#pragma once
#include "platform/workbook/formula/expr.h"
#include "platform/workbook/model/style.h"
#include "platform/workbook/model/value.h"

namespace workbook {

// One cell: its value (for a formula, the last result), the formula if any and its style.
struct Cell {
    Value value;
    ExprPtr formula;  // owned; null for a constant
    StyleId style = 0;

    bool IsBlank() const { return IsEmpty(value) && !formula && style == 0; }
};

}  // namespace workbook
