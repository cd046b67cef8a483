// Conditions and tests. IF, AND, OR and CHOOSE evaluate only the arguments they need.
#include <cmath>

#include "platform/workbook/formula/functions.h"

namespace workbook {
namespace {

// AND stops at the first FALSE, OR at the first TRUE. In references only numbers and booleans
// count; with nothing to judge the answer is #VALUE!.
Operand Junction(Evaluator& ev, const std::vector<ExprPtr>& args, bool stopAt) {
    // This records whether any argument gave a truth value. Without one, the result is #VALUE!
    // rather than TRUE or FALSE.
    bool seen = false;
    for (const auto& arg : args) {
        // Arguments left out between commas are ignored rather than read as FALSE.
        if (arg->kind == ExprKind::Missing) continue;
        Operand op = ev.Eval(*arg);
        std::optional<ErrorCode> error;
        bool stopped = false;
        // stopped is set once a value equals stopAt: FALSE for AND, TRUE for OR.
        auto judge = [&](bool truth) {
            seen = true;
            stopped = truth == stopAt;
        };
        if (op.range) {
            // A reference whose sheet is gone returns its error at once.
            if (auto gone = ev.ForEachValue(*op.range, [&](const Value& v) {
                    // Text and empty cells fall through all three tests and are skipped. An error
                    // in a cell ends the walk and becomes the result.
                    if (auto* e = std::get_if<ErrorCode>(&v)) error = *e;
                    if (auto* b = std::get_if<bool>(&v)) judge(*b);
                    if (auto* d = std::get_if<double>(&v)) judge(*d != 0);
                    // Returning false ends the walk early, either at the first error or at the
                    // deciding value.
                    return !error && !stopped;
                }))
                return ValueOperand(*gone);
        } else {
            // Direct values are converted, so text that cannot read as a boolean gives its error
            // here.
            auto truth = ToBoolean(op.value);
            if (auto* e = std::get_if<ErrorCode>(&truth))
                error = *e;
            else
                judge(std::get<bool>(truth));
        }
        // The checks after each argument make the later arguments stay unevaluated once the answer
        // is known.
        if (error) return ValueOperand(*error);
        if (stopped) return ValueOperand(stopAt);
    }
    if (!seen) return ValueOperand(ErrorCode::Value);
    // When no value reached stopAt, the answer is its opposite. For AND(TRUE, 1) that is TRUE.
    return ValueOperand(!stopAt);
}

}  // namespace

Operand FnIf(Evaluator& ev, const std::vector<ExprPtr>& args) {
    auto condition = ToBoolean(ev.Scalar(*args[0]));
    if (auto* error = std::get_if<ErrorCode>(&condition)) return ValueOperand(*error);
    // The branch is returned whole, so a reference passes through for the caller to use as a
    // range.
    if (std::get<bool>(condition)) return ev.Eval(*args[1]);
    // IF(A1, 5) with a false A1 gives FALSE.
    if (args.size() < 3) return ValueOperand(false);
    return ev.Eval(*args[2]);
}

Operand FnAnd(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Junction(ev, args, false);
}
Operand FnOr(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return Junction(ev, args, true);
}

Operand FnNot(Evaluator& ev, const std::vector<ExprPtr>& args) {
    auto truth = ToBoolean(ev.Scalar(*args[0]));
    if (auto* error = std::get_if<ErrorCode>(&truth)) return ValueOperand(*error);
    return ValueOperand(!std::get<bool>(truth));
}

Operand FnIsError(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return ValueOperand(IsError(ev.Scalar(*args[0])));
}

Operand FnIsBlank(Evaluator& ev, const std::vector<ExprPtr>& args) {
    Operand op = ev.Eval(*args[0]);
    // Only a one-cell reference can be blank. A literal, a computed value or a larger range gives
    // FALSE.
    if (!op.range || !op.range->IsSingleCell()) return ValueOperand(false);
    return ValueOperand(IsEmpty(ev.ScalarOf(op)));
}

Operand FnChoose(Evaluator& ev, const std::vector<ExprPtr>& args) {
    auto index = ToNumber(ev.Scalar(*args[0]));
    if (auto* error = std::get_if<ErrorCode>(&index)) return ValueOperand(*error);
    // The index is truncated, so CHOOSE(2.9, a, b) picks b.
    double i = std::trunc(std::get<double>(index));
    // Valid indices run from 1 to the number of choices. CHOOSE(3, a, b) gives #VALUE!.
    if (i < 1 || i >= static_cast<double>(args.size())) return ValueOperand(ErrorCode::Value);
    return ev.Eval(*args[static_cast<size_t>(i)]);
}

}  // namespace workbook
