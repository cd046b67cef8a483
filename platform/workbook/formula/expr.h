#pragma once
// The parsed form of a formula. Parentheses are kept as nodes so that a formula prints back the
// way it was written.
#include <memory>
#include <string>
#include <vector>

#include "platform/workbook/formula/reference.h"
#include "platform/workbook/model/value.h"

namespace workbook {

enum class ExprKind {
    Number,
    Text,
    Boolean,
    Error,
    Reference,
    Name,
    Negate,   // unary -
    Plus,     // unary +
    Percent,  // postfix %
    Binary,
    Call,
    Paren,
    Missing  // an argument left out: IF(A1,,2)
};

enum class BinaryOp {
    Power,
    Multiply,
    Divide,
    Add,
    Subtract,
    Concat,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual
};

struct Expr;
struct FunctionInfo;
using ExprPtr = std::unique_ptr<Expr>;  // a formula owns its whole tree

struct Expr {
    ExprKind kind = ExprKind::Missing;
    double number = 0;
    bool boolean = false;
    ErrorCode error = ErrorCode::Value;
    std::string text;  // text literal, name, or function name in upper case
    // A call's entry in the function table, found once when the call is built rather than at
    // every evaluation; null for a function this component does not know.
    const FunctionInfo* function = nullptr;
    Ref ref;
    BinaryOp op = BinaryOp::Add;
    std::vector<ExprPtr> args;  // operands or call arguments

    ExprPtr Clone() const;
};

ExprPtr MakeNumber(double number);
ExprPtr MakeError(ErrorCode code);

// Formulas are at most this deep (every operator, call and parenthesis is a level), so that
// printing, evaluating and adjusting them stays within the stack.
inline constexpr int kMaxFormulaDepth = 1000;
// Parentheses and calls nest at most this far.
inline constexpr int kMaxFormulaNesting = 64;

}  // namespace workbook
