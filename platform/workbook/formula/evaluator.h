#pragma once
// Evaluates a formula against the workbook's current cell values.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "platform/workbook/formula/coercion.h"
#include "platform/workbook/formula/expr.h"

namespace workbook {

class Workbook;
class CellStore;

// What a subexpression yields: a value, or a reference that functions such as SUM walk.
struct Operand {
    Value value;
    std::optional<RangeAddress> range;
};

inline constexpr double kRequired = std::numeric_limits<double>::quiet_NaN();

class Evaluator {
  public:
    // host, row, col: where the formula lives (the sheet of references without a prefix).
    Evaluator(const Workbook& book, SheetId host, int row, int col);

    Operand Eval(const Expr& expr);
    // A single value: a one-cell reference gives its cell, a one-row or one-column reference the
    // cell in the formula's own column or row.
    Value Scalar(const Expr& expr);
    Value ScalarOf(const Operand& operand);
    Value CellValue(SheetId sheet, int row, int col) const;
    // Visits the non-empty cells of the range in row-major order until visit answers false;
    // #REF! when its sheet is gone.
    std::optional<ErrorCode> ForEachValue(const RangeAddress& range,
                                          const std::function<bool(const Value&)>& visit) const;
    // The cells of a sheet, for functions that walk a long range cell by cell; null when the
    // sheet is gone. The workbook keeps ownership.
    const CellStore* Cells(SheetId sheet) const;
    // The same with each cell's row and column.
    std::optional<ErrorCode> ForEachCellValue(const RangeAddress& range,
                                              const std::function<bool(int, int, const Value&)>& visit) const;

    // The numbers an aggregate sees, arguments from `first` on: numbers in references (text,
    // booleans and empty cells there are skipped), and direct arguments converted as numbers.
    // The first error wins. Arguments from `end` on are left alone.
    std::optional<ErrorCode> CollectNumbers(const std::vector<ExprPtr>& args, size_t first,
                                            std::vector<double>& out, size_t end = SIZE_MAX);
    // Every argument as a number; left-out or missing ones take their default, kRequired ones
    // read 0 when left out between commas.
    OrError<std::vector<double>> Numbers(const std::vector<ExprPtr>& args,
                                         std::initializer_list<double> defaults);

  private:
    Operand EvalNode(const Expr& expr);
    Operand Name(const Expr& expr);
    Value Unary(const Expr& expr);
    Value Binary(const Expr& expr);
    Operand Call(const Expr& expr);

    const Workbook& book_;
    SheetId host_;
    int row_, col_;
    std::vector<const Expr*> namesInProgress_;
    int depth_ = 0;
};

// The value a formula cell shows: an empty result is 0.
Value EvaluateFormula(const Workbook& book, const Expr& formula, SheetId host, int row, int col);

}  // namespace workbook
