/*
 * Declares the shape of a function-table entry and the entry point of every worksheet function.
 * Each implementation takes the evaluator and its arguments unevaluated, and returns an Operand,
 * so a function can hand back a reference as well as a value. The two helpers at the end wrap
 * plain results.
 */
#pragma once
// The worksheet functions. Each gets its arguments unevaluated, so that IF, AND, OR and CHOOSE
// evaluate only what they need.
#include <string_view>
#include <vector>

#include "platform/workbook/formula/evaluator.h"

namespace workbook {

using FunctionImpl = Operand (*)(Evaluator& ev, const std::vector<ExprPtr>& args);

// One table entry: the name matched by FindFunction, the inclusive bounds on the argument count,
// and the code that runs the call.
struct FunctionInfo {
    std::string_view name;
    // Inclusive bounds; IF, for example, has 2 and 3.
    size_t minArgs;
    size_t maxArgs;
    FunctionImpl impl;
};

// A static entry, or nullptr for a function this component does not know (the formula keeps its text and
// gives #NAME?).
const FunctionInfo* FindFunction(std::string_view upperName);

// Per family, in their own files.
Operand FnSum(Evaluator&, const std::vector<ExprPtr>&);
Operand FnAverage(Evaluator&, const std::vector<ExprPtr>&);
Operand FnMin(Evaluator&, const std::vector<ExprPtr>&);
Operand FnMax(Evaluator&, const std::vector<ExprPtr>&);
Operand FnCount(Evaluator&, const std::vector<ExprPtr>&);
Operand FnCountA(Evaluator&, const std::vector<ExprPtr>&);
Operand FnProduct(Evaluator&, const std::vector<ExprPtr>&);
Operand FnSumProduct(Evaluator&, const std::vector<ExprPtr>&);
Operand FnRound(Evaluator&, const std::vector<ExprPtr>&);
Operand FnRoundUp(Evaluator&, const std::vector<ExprPtr>&);
Operand FnRoundDown(Evaluator&, const std::vector<ExprPtr>&);
Operand FnInt(Evaluator&, const std::vector<ExprPtr>&);
Operand FnAbs(Evaluator&, const std::vector<ExprPtr>&);
Operand FnMod(Evaluator&, const std::vector<ExprPtr>&);
Operand FnSqrt(Evaluator&, const std::vector<ExprPtr>&);
Operand FnIf(Evaluator&, const std::vector<ExprPtr>&);
Operand FnAnd(Evaluator&, const std::vector<ExprPtr>&);
Operand FnOr(Evaluator&, const std::vector<ExprPtr>&);
Operand FnNot(Evaluator&, const std::vector<ExprPtr>&);
Operand FnIsError(Evaluator&, const std::vector<ExprPtr>&);
Operand FnIsBlank(Evaluator&, const std::vector<ExprPtr>&);
Operand FnChoose(Evaluator&, const std::vector<ExprPtr>&);
Operand FnVLookup(Evaluator&, const std::vector<ExprPtr>&);
Operand FnHLookup(Evaluator&, const std::vector<ExprPtr>&);
Operand FnPmt(Evaluator&, const std::vector<ExprPtr>&);
Operand FnIpmt(Evaluator&, const std::vector<ExprPtr>&);
Operand FnPpmt(Evaluator&, const std::vector<ExprPtr>&);
Operand FnPv(Evaluator&, const std::vector<ExprPtr>&);
Operand FnFv(Evaluator&, const std::vector<ExprPtr>&);
Operand FnNpv(Evaluator&, const std::vector<ExprPtr>&);
Operand FnIrr(Evaluator&, const std::vector<ExprPtr>&);
Operand FnSln(Evaluator&, const std::vector<ExprPtr>&);
Operand FnDate(Evaluator&, const std::vector<ExprPtr>&);
Operand FnYear(Evaluator&, const std::vector<ExprPtr>&);
Operand FnMonth(Evaluator&, const std::vector<ExprPtr>&);
Operand FnDay(Evaluator&, const std::vector<ExprPtr>&);

// An operand with no range, so callers such as aggregates treat it as a direct argument rather
// than a reference to walk.
inline Operand ValueOperand(Value value) {
    return Operand{std::move(value), std::nullopt};
}
// The number passes through NumberResult before it becomes a value.
inline Operand NumberOperand(double number) {
    return ValueOperand(NumberResult(number));
}

}  // namespace workbook
