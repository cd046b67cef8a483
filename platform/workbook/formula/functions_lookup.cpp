// VLOOKUP and HLOOKUP over a range.
#include <cmath>
#include <optional>

#include "platform/workbook/formula/functions.h"
#include "platform/workbook/formula/rounding.h"
#include "platform/workbook/model/cell_store.h"

namespace workbook {
namespace {

// Looks along the first column (vertical) or first row of the table and answers the cell `offset`
// columns or rows further. Approximate lookups expect the first column sorted ascending and take
// the last entry not greater than the key.
Operand Lookup(Evaluator& ev, const std::vector<ExprPtr>& args, bool vertical) {
    Value key = ev.Scalar(*args[0]);
    if (IsError(key)) return ValueOperand(key);
    Operand table = ev.Eval(*args[1]);
    if (!table.range) return ValueOperand(IsError(table.value) ? table.value : Value(ErrorCode::Value));
    auto column = ToNumber(ev.Scalar(*args[2]));
    if (auto* error = std::get_if<ErrorCode>(&column)) return ValueOperand(*error);
    double offset = std::trunc(std::get<double>(column));
    bool approximate = true;
    if (args.size() > 3 && args[3]->kind != ExprKind::Missing) {
        auto truth = ToBoolean(ev.Scalar(*args[3]));
        if (auto* error = std::get_if<ErrorCode>(&truth)) return ValueOperand(*error);
        approximate = std::get<bool>(truth);
    }
    const RangeAddress& r = *table.range;
    int width = vertical ? r.col2 - r.col1 + 1 : r.row2 - r.row1 + 1;
    if (offset < 1) return ValueOperand(ErrorCode::Value);
    if (offset > width) return ValueOperand(ErrorCode::Ref);
    auto at = [&](int i, int j) {
        return vertical ? ev.CellValue(r.sheet, r.row1 + i, r.col1 + j)
                        : ev.CellValue(r.sheet, r.row1 + j, r.col1 + i);
    };
    // The first column (row) walked through the cells that exist, in order, never copying a value.
    const RangeAddress first = vertical ? RangeAddress{r.sheet, r.row1, r.col1, r.row2, r.col1}
                                        : RangeAddress{r.sheet, r.row1, r.col1, r.row1, r.col2};
    const bool keyIsText = std::holds_alternative<std::string>(key);
    const double* keyNumber = std::get_if<double>(&key);
    int found = -1;
    const CellStore* cells = ev.Cells(r.sheet);
    if (!cells) return ValueOperand(ErrorCode::Ref);
    if (vertical && !approximate) {
        if (std::optional<int> row = cells->ExactLookup(r.col1, r.row1, r.row2, key)) {
            if (*row < 0) return ValueOperand(ErrorCode::NA);
            return ValueOperand(at(*row - r.row1, static_cast<int>(offset) - 1));
        }
    }
    cells->ForEachInWhile(first, [&](int row, int col, const Cell& cell) {
        const Value& v = cell.value;
        if (IsEmpty(v) || IsError(v) || std::holds_alternative<std::string>(v) != keyIsText) return true;
        const int i = vertical ? row - r.row1 : col - r.col1;
        const auto* number = std::get_if<double>(&v);
        const int order =
            number && keyNumber ? CompareFifteenDigits(*number, *keyNumber) : CompareValues(v, key);
        if (!approximate) {
            if (order == 0) found = i;
            return order != 0;
        }
        if (order > 0) return false;
        found = i;
        return true;
    });
    if (found < 0) return ValueOperand(ErrorCode::NA);
    return ValueOperand(at(found, static_cast<int>(offset) - 1));
}

}  // namespace

Operand FnVLookup(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Lookup(ev, args, true);
}
Operand FnHLookup(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Lookup(ev, args, false);
}

}  // namespace workbook
