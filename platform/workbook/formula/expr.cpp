/*
 * Copies expression trees deeply and builds number and error leaf nodes.
 */
#include "platform/workbook/formula/expr.h"

namespace workbook {

// Each argument is cloned in turn, so the copy shares no nodes with the source. The function
// pointer is copied as is, because it points at a static table entry.
ExprPtr Expr::Clone() const {
    auto copy = std::make_unique<Expr>();
    copy->kind = kind;
    copy->number = number;
    copy->boolean = boolean;
    copy->error = error;
    copy->text = text;
    copy->function = function;
    copy->ref = ref;
    copy->op = op;
    copy->args.reserve(args.size());
    for (const auto& arg : args) copy->args.push_back(arg->Clone());
    return copy;
}

ExprPtr MakeNumber(double number) {
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Number;
    e->number = number;
    return e;
}

ExprPtr MakeError(ErrorCode code) {
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Error;
    e->error = code;
    return e;
}

}  // namespace workbook
