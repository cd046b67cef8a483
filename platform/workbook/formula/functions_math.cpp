// Aggregates and arithmetic functions.
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <span>

#include "platform/workbook/formula/functions.h"
#include "platform/workbook/formula/rounding.h"

namespace workbook {
namespace {

// Aggregates collect their numbers at the end of one buffer that lives as long as the thread,
// so that recalculating thousands of sums allocates nothing; an aggregate inside another's
// arguments collects after it and gives the space back.
template <typename Reduce>
Operand Aggregate(Evaluator& ev, const std::vector<ExprPtr>& args, Reduce reduce) {
    // One buffer per thread, reused across calls and never shrunk.
    thread_local std::vector<double> numbers;
    // Numbers from an outer aggregate may already sit below mark. This call owns only what it
    // appends after mark.
    const size_t mark = numbers.size();
    std::optional<ErrorCode> error = ev.CollectNumbers(args, 0, numbers);
    Value result =
        error ? Value(*error) : reduce(std::span<const double>(numbers.data() + mark, numbers.size() - mark));
    // The buffer is cut back on error too, so the outer aggregate finds only its own numbers.
    numbers.resize(mark);
    return ValueOperand(std::move(result));
}

// For functions with one required number; an error in reading it becomes the result.
template <typename Apply>
Operand OneNumber(Evaluator& ev, const std::vector<ExprPtr>& args, Apply apply) {
    auto n = ev.Numbers(args, {kRequired});
    if (auto* error = std::get_if<ErrorCode>(&n)) return ValueOperand(*error);
    return ValueOperand(apply(std::get<std::vector<double>>(n)[0]));
}

Operand Round(Evaluator& ev, const std::vector<ExprPtr>& args, RoundMode mode) {
    auto n = ev.Numbers(args, {kRequired, kRequired});
    if (auto* error = std::get_if<ErrorCode>(&n)) return ValueOperand(*error);
    const auto& v = std::get<std::vector<double>>(n);
    double digits = std::trunc(v[1]);
    // Beyond 400 digits either way the result is fixed. ROUND(123.4, 500) stays 123.4 and
    // ROUND(123.4, -500) is 0.
    if (std::fabs(digits) > 400) return ValueOperand(digits > 0 ? NumberResult(v[0]) : Value(0.0));
    return NumberOperand(RoundToDigits(v[0], static_cast<int>(digits), mode));
}

// COUNT counts numbers (and direct arguments that read as numbers); errors are not counted and
// do not stop it. COUNTA counts everything that is not empty.
Operand Count(Evaluator& ev, const std::vector<ExprPtr>& args, bool all) {
    double count = 0;
    for (const auto& arg : args) {
        // A left-out argument adds nothing, even to COUNTA.
        if (arg->kind == ExprKind::Missing) continue;
        Operand op = ev.Eval(*arg);
        if (op.range) {
            // In a range only stored numbers count for COUNT. COUNTA counts every cell visited,
            // errors and text included.
            ev.ForEachValue(*op.range, [&](const Value& v) {
                if (all || std::holds_alternative<double>(v)) ++count;
                return true;
            });
        } else if (all || std::holds_alternative<double>(ToNumber(op.value))) {
            ++count;
        }
    }
    return ValueOperand(count);
}

}  // namespace

Operand FnSum(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Aggregate(ev, args, [](std::span<const double> v) {
        return NumberResult(std::accumulate(v.begin(), v.end(), 0.0));
    });
}

Operand FnAverage(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Aggregate(ev, args, [](std::span<const double> v) -> Value {
        // An average of no numbers divides by zero.
        if (v.empty()) return ErrorCode::Div0;
        return NumberResult(std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()));
    });
}

Operand FnMin(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Aggregate(ev, args, [](std::span<const double> v) -> Value {
        // MIN and MAX of no numbers give 0. Their result does not pass through NumberResult.
        return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
    });
}

Operand FnMax(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Aggregate(ev, args, [](std::span<const double> v) -> Value {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    });
}

Operand FnProduct(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Aggregate(ev, args, [](std::span<const double> v) -> Value {
        // With no numbers the product is 0, not the empty product 1.
        if (v.empty()) return 0.0;
        return NumberResult(std::accumulate(v.begin(), v.end(), 1.0, std::multiplies<>()));
    });
}

Operand FnCount(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Count(ev, args, false);
}
Operand FnCountA(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Count(ev, args, true);
}

// Ranges of equal shape multiplied cell by cell; cells that are not numbers count as 0.
Operand FnSumProduct(Evaluator& ev, const std::vector<ExprPtr>& args) {
    // One flat buffer of cell values per argument, in row-major order.
    std::vector<std::vector<double>> columns;
    int rows = -1, cols = -1;
    for (const auto& arg : args) {
        Operand op = ev.Eval(*arg);
        if (!op.range) {
            // Every argument must be a reference. A direct error is passed through, and any other
            // value gives #VALUE!.
            if (IsError(op.value)) return op;
            return ValueOperand(ErrorCode::Value);
        }
        const RangeAddress& r = *op.range;
        // The first reference fixes the shape, and every later one must match it.
        if (rows < 0) rows = r.row2 - r.row1 + 1, cols = r.col2 - r.col1 + 1;
        if (r.row2 - r.row1 + 1 != rows || r.col2 - r.col1 + 1 != cols) return ValueOperand(ErrorCode::Value);
        // More than a million cells gives #NUM! before the buffer is allocated. The product is
        // taken in double so that it cannot overflow int.
        if (static_cast<double>(rows) * cols > 1e6) return ValueOperand(ErrorCode::Num);
        std::vector<double> cells(static_cast<size_t>(rows) * cols, 0.0);
        std::optional<ErrorCode> error;
        for (int i = 0; i < rows && !error; ++i)
            for (int j = 0; j < cols && !error; ++j) {
                Value v = ev.CellValue(r.sheet, r.row1 + i, r.col1 + j);
                if (auto* e = std::get_if<ErrorCode>(&v)) error = *e;
                // Text, booleans and empty cells keep their 0. For example, {2,3} and {4,"x"} give
                // 2*4 + 3*0 = 8.
                if (auto* d = std::get_if<double>(&v)) cells[static_cast<size_t>(i) * cols + j] = *d;
            }
        if (error) return ValueOperand(*error);
        columns.push_back(std::move(cells));
    }
    double total = 0;
    // At least one argument is guaranteed by the function table, so columns[0] exists.
    for (size_t k = 0; k < columns[0].size(); ++k) {
        double product = 1;
        for (const auto& c : columns) product *= c[k];
        total += product;
    }
    return NumberOperand(total);
}

Operand FnRound(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Round(ev, args, RoundMode::HalfAwayFromZero);
}
Operand FnRoundUp(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Round(ev, args, RoundMode::AwayFromZero);
}
Operand FnRoundDown(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Round(ev, args, RoundMode::TowardZero);
}

Operand FnInt(Evaluator& ev, const std::vector<ExprPtr>& args) {
    // floor rounds toward negative infinity, so INT(-2.5) is -3.
    return OneNumber(ev, args, [](double x) { return NumberResult(std::floor(x)); });
}

Operand FnAbs(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return OneNumber(ev, args, [](double x) { return NumberResult(std::fabs(x)); });
}

Operand FnSqrt(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return OneNumber(ev, args, [](double x) -> Value {
        if (x < 0) return ErrorCode::Num;
        return NumberResult(std::sqrt(x));
    });
}

// The remainder takes the sign of the divisor.
Operand FnMod(Evaluator& ev, const std::vector<ExprPtr>& args) {
    auto n = ev.Numbers(args, {kRequired, kRequired});
    if (auto* error = std::get_if<ErrorCode>(&n)) return ValueOperand(*error);
    const auto& v = std::get<std::vector<double>>(n);
    if (v[1] == 0) return ValueOperand(ErrorCode::Div0);
    // A floored remainder: MOD(-7, 3) is 2 and MOD(7, -3) is -2.
    return NumberOperand(v[0] - v[1] * std::floor(v[0] / v[1]));
}

}  // namespace workbook
