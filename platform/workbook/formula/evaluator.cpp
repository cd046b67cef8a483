/*
 * Evaluates a parsed formula tree against a workbook from the standpoint of one host cell, whose
 * sheet, row and column fix relative references and which cell a row or column range yields. Eval
 * wraps EvalNode with a depth counter, and Name keeps a stack of definitions in progress so that a
 * name reaching itself yields ErrorCode::Circ; both live in the Evaluator, and EvaluateFormula
 * makes a fresh one for each formula. Operands carry a value or an unread range: Scalar and
 * ScalarOf reduce them to one value, while CollectNumbers and the ForEach visits walk ranges
 * through WalkValues, skipping empty cells.
 */
#include "platform/workbook/formula/evaluator.h"

#include <algorithm>
#include <cmath>

#include "platform/workbook/formula/functions.h"
#include "platform/workbook/model/text_case.h"
#include "platform/workbook/model/workbook.h"

namespace workbook {
namespace {

// Names that stand for names are followed this far.
constexpr size_t kMaxNameNesting = 32;
// Every formula evaluates to its full depth; names used inside names may add half as much again
// before evaluation stops with #VALUE! rather than run out of stack.
constexpr int kMaxEvaluationDepth = kMaxFormulaDepth + kMaxFormulaDepth / 2;

// Every result passes through NumberResult, so infinities and NaN come back as #NUM!; the default
// branch raises a to the power b.
Value Arithmetic(BinaryOp op, double a, double b) {
    switch (op) {
        case BinaryOp::Add:
            return NumberResult(a + b);
        case BinaryOp::Subtract:
            return NumberResult(a - b);
        case BinaryOp::Multiply:
            return NumberResult(a * b);
        case BinaryOp::Divide:
            if (b == 0) return ErrorCode::Div0;
            return NumberResult(a / b);
        default:
            // 0^-1 is #DIV/0! rather than the infinity pow gives, 0^0 is #NUM!, and (-8)^(1/3)
            // yields NaN from pow and so #NUM!.
            if (a == 0 && b < 0) return ErrorCode::Div0;
            if (a == 0 && b == 0) return ErrorCode::Num;
            return NumberResult(std::pow(a, b));
    }
}

// Maps the sign from CompareValues to the operator's truth; the default branch answers
// GreaterEqual.
bool Compare(BinaryOp op, int order) {
    switch (op) {
        case BinaryOp::Equal:
            return order == 0;
        case BinaryOp::NotEqual:
            return order != 0;
        case BinaryOp::Less:
            return order < 0;
        case BinaryOp::Greater:
            return order > 0;
        case BinaryOp::LessEqual:
            return order <= 0;
        default:
            return order >= 0;
    }
}

}  // namespace

// The host row and column decide which cell of a one-row or one-column range ScalarOf reads.
Evaluator::Evaluator(const Workbook& book, SheetId host, int row, int col)
    : book_(book), host_(host), row_(row), col_(col) {}

Operand Evaluator::Eval(const Expr& e) {
    // Each formula is bounded in depth, but names used inside names stack their depths up.
    if (depth_ >= kMaxEvaluationDepth) return ValueOperand(ErrorCode::Value);
    ++depth_;
    Operand result = EvalNode(e);
    --depth_;
    return result;
}

Operand Evaluator::EvalNode(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Number:
            return ValueOperand(e.number);
        case ExprKind::Text:
            return ValueOperand(e.text);
        case ExprKind::Boolean:
            return ValueOperand(e.boolean);
        case ExprKind::Error:
            return ValueOperand(e.error);
        case ExprKind::Missing:
            return ValueOperand(Empty{});
        case ExprKind::Reference: {
            RangeAddress range = RefRange(e.ref, host_);
            // A sheet the book does not hold is #REF! at once; otherwise the range goes back
            // unread, for the caller to take one value from or walk.
            if (!book_.SheetById(range.sheet)) return ValueOperand(ErrorCode::Ref);
            return Operand{Empty{}, range};
        }
        case ExprKind::Name:
            return Name(e);
        case ExprKind::Negate:
        case ExprKind::Plus:
        case ExprKind::Percent:
            return ValueOperand(Unary(e));
        case ExprKind::Binary:
            return ValueOperand(Binary(e));
        case ExprKind::Call:
            return Call(e);
        case ExprKind::Paren:
            // Parentheses add a level of depth, since they go back through Eval.
            return Eval(*e.args[0]);
    }
    return ValueOperand(ErrorCode::Value);
}

Operand Evaluator::Name(const Expr& e) {
    const DefinedName* name = book_.Names().Find(e.text);
    if (!name) return ValueOperand(ErrorCode::Name);
    // The definition pointer, not the name's text, marks a name in progress, so reaching the same
    // name again along one chain is caught however it is spelt.
    const Expr* definition = name->definition.get();
    // A name met again inside itself, or a chain of more than kMaxNameNesting names, gives
    // ErrorCode::Circ instead of endless recursion.
    if (std::find(namesInProgress_.begin(), namesInProgress_.end(), definition) != namesInProgress_.end() ||
        namesInProgress_.size() >= kMaxNameNesting)
        return ValueOperand(ErrorCode::Circ);
    namesInProgress_.push_back(definition);
    // The definition may evaluate to a range operand, so a name can stand for cells as well as for
    // a value.
    Operand result = Eval(*definition);
    namesInProgress_.pop_back();
    return result;
}

Value Evaluator::ScalarOf(const Operand& operand) {
    if (!operand.range) return operand.value;
    const RangeAddress& r = *operand.range;
    if (r.IsSingleCell()) return CellValue(r.sheet, r.row1, r.col1);
    // One column or one row meets the formula's own row or column.
    if (r.col1 == r.col2 && r.sheet == host_ && row_ >= r.row1 && row_ <= r.row2)
        return CellValue(r.sheet, row_, r.col1);
    if (r.row1 == r.row2 && r.sheet == host_ && col_ >= r.col1 && col_ <= r.col2)
        return CellValue(r.sheet, r.row1, col_);
    return ErrorCode::Value;
}

Value Evaluator::Scalar(const Expr& expr) {
    // A reference to one cell, the commonest operand, is read without making an operand for it.
    if (expr.kind == ExprKind::Reference && depth_ < kMaxEvaluationDepth) {
        const RangeAddress range = RefRange(expr.ref, host_);
        if (range.IsSingleCell()) return CellValue(range.sheet, range.row1, range.col1);
    }
    return ScalarOf(Eval(expr));
}

Value Evaluator::CellValue(SheetId sheet, int row, int col) const {
    const Sheet* s = book_.SheetById(sheet);
    if (!s) return ErrorCode::Ref;
    const Cell* cell = s->cells.Find(row, col);
    // A cell absent from the store reads as the empty value.
    return cell ? cell->value : Value{};
}

const CellStore* Evaluator::Cells(SheetId sheet) const {
    const Sheet* s = book_.SheetById(sheet);
    return s ? &s->cells : nullptr;
}

namespace {

// The walk behind the visits below, in one piece that the compiler can lay out inline: an
// aggregate then goes over its cells without a call through a function object for each.
template <typename Visit>
std::optional<ErrorCode> WalkValues(const CellStore* cells, const RangeAddress& range, Visit&& visit) {
    // Empty cells are skipped without a call to visit, and visit returning false stops the walk; a
    // stopped walk still answers no error, so a visitor records its own reason, as CollectNumbers
    // does.
    if (!cells) return ErrorCode::Ref;
    cells->ForEachInWhile(range, [&](int row, int col, const Cell& cell) {
        return IsEmpty(cell.value) || visit(row, col, cell.value);
    });
    return std::nullopt;
}

}  // namespace

std::optional<ErrorCode> Evaluator::ForEachValue(const RangeAddress& range,
                                                 const std::function<bool(const Value&)>& visit) const {
    return WalkValues(Cells(range.sheet), range, [&](int, int, const Value& value) { return visit(value); });
}

std::optional<ErrorCode> Evaluator::ForEachCellValue(
    const RangeAddress& range, const std::function<bool(int, int, const Value&)>& visit) const {
    return WalkValues(Cells(range.sheet), range, visit);
}

Value Evaluator::Unary(const Expr& e) {
    auto number = ToNumber(Scalar(*e.args[0]));
    if (auto* error = std::get_if<ErrorCode>(&number)) return *error;
    double x = std::get<double>(number);
    if (e.kind == ExprKind::Negate) return NumberResult(-x);
    if (e.kind == ExprKind::Percent) return NumberResult(x / 100);
    return NumberResult(x);
}

Value Evaluator::Binary(const Expr& e) {
    Value a = Scalar(*e.args[0]);
    Value b = Scalar(*e.args[1]);
    // Both sides are evaluated before either is checked, and the left error wins when both fail.
    if (IsError(a)) return a;
    if (IsError(b)) return b;
    switch (e.op) {
        case BinaryOp::Concat: {
            // Joined text is held to a cell's length, or chains of cells could double it without end.
            std::string text = std::get<std::string>(ToText(a));
            std::string more = std::get<std::string>(ToText(b));
            // The test is on byte lengths of the joined text: two texts that each fit can still
            // fail together.
            if (text.size() + more.size() > kMaxCellText) return ErrorCode::Value;
            return text.append(more);
        }
        case BinaryOp::Equal:
        case BinaryOp::NotEqual:
        case BinaryOp::Less:
        case BinaryOp::Greater:
        case BinaryOp::LessEqual:
        case BinaryOp::GreaterEqual:
            // Comparison takes the kinds as they stand, with no conversion: "1" = 1 is FALSE
            // because text and numbers rank apart.
            return Compare(e.op, CompareValues(a, b));
        default:
            break;
    }
    // Two numbers, the usual case, go straight to the arithmetic.
    const double* left = std::get_if<double>(&a);
    const double* right = std::get_if<double>(&b);
    if (left && right) return Arithmetic(e.op, *left, *right);
    // Otherwise each side is coerced: TRUE+1 gives 2, an empty cell counts as 0, and "abc"+1 gives
    // #VALUE!.
    auto x = ToNumber(a);
    if (auto* error = std::get_if<ErrorCode>(&x)) return *error;
    auto y = ToNumber(b);
    if (auto* error = std::get_if<ErrorCode>(&y)) return *error;
    return Arithmetic(e.op, std::get<double>(x), std::get<double>(y));
}

Operand Evaluator::Call(const Expr& e) {
    const FunctionInfo* fn = e.function;
    // A function left unresolved is #NAME?, and an argument count outside minArgs..maxArgs is
    // #VALUE! before the implementation runs.
    if (!fn) return ValueOperand(ErrorCode::Name);
    if (e.args.size() < fn->minArgs || e.args.size() > fn->maxArgs) return ValueOperand(ErrorCode::Value);
    return fn->impl(*this, e.args);
}

std::optional<ErrorCode> Evaluator::CollectNumbers(const std::vector<ExprPtr>& args, size_t first,
                                                   std::vector<double>& out, size_t end) {
    // end caps the arguments read, args.size() capping it again; a Missing argument, the gap in a
    // call like F(1,,2), is skipped.
    for (size_t i = first; i < std::min(end, args.size()); ++i) {
        if (args[i]->kind == ExprKind::Missing) continue;
        Operand op = Eval(*args[i]);
        // In a range only numbers are gathered and text and booleans are passed over, but the
        // first error cell stops the walk and is returned.
        if (op.range) {
            std::optional<ErrorCode> error;
            auto gone = WalkValues(Cells(op.range->sheet), *op.range, [&](int, int, const Value& v) {
                if (auto* d = std::get_if<double>(&v)) out.push_back(*d);
                if (auto* e = std::get_if<ErrorCode>(&v)) error = *e;
                return !error;
            });
            if (gone) return gone;
            if (error) return error;
            continue;
        }
        // A direct argument, unlike a cell, is coerced: TRUE gives 1 and numeric text its number,
        // while other text is #VALUE!.
        if (IsEmpty(op.value)) continue;
        auto number = ToNumber(op.value);
        if (auto* error = std::get_if<ErrorCode>(&number)) return *error;
        out.push_back(std::get<double>(number));
    }
    return std::nullopt;
}

OrError<std::vector<double>> Evaluator::Numbers(const std::vector<ExprPtr>& args,
                                                std::initializer_list<double> defaults) {
    // One number comes out for each default, however many arguments there are: an absent or
    // Missing argument takes its default, a NaN default giving 0, and arguments past the defaults
    // go unread.
    std::vector<double> numbers;
    size_t i = 0;
    for (double fallback : defaults) {
        if (i >= args.size() || args[i]->kind == ExprKind::Missing) {
            numbers.push_back(std::isnan(fallback) ? 0 : fallback);
        } else {
            // Each given argument is reduced to one value, so a range argument follows ScalarOf's
            // row and column rule.
            auto number = ToNumber(Scalar(*args[i]));
            if (auto* error = std::get_if<ErrorCode>(&number)) return *error;
            numbers.push_back(std::get<double>(number));
        }
        ++i;
    }
    return numbers;
}

Value EvaluateFormula(const Workbook& book, const Expr& formula, SheetId host, int row, int col) {
    Evaluator ev(book, host, row, col);
    Value result = ev.Scalar(formula);
    // A formula yielding the empty value, such as one that reads a blank cell, shows 0.
    if (IsEmpty(result)) return 0.0;
    return result;
}

}  // namespace workbook
