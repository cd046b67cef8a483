/*
 * Writes an expression tree back as formula text through a recursive walk that appends to one
 * buffer in Printer. Parentheses around subexpressions come only from Paren nodes; none are added
 * by precedence. References go through PrintReference, which turns sheet ids into names via
 * SheetNames and quotes names that would otherwise read differently.
 */
#include "platform/workbook/formula/printer.h"

#include "platform/workbook/formula/lexer.h"
#include "platform/workbook/model/text_case.h"

namespace workbook {
namespace {

const char* OperatorText(BinaryOp op) {
    switch (op) {
        case BinaryOp::Power:
            return "^";
        case BinaryOp::Multiply:
            return "*";
        case BinaryOp::Divide:
            return "/";
        case BinaryOp::Add:
            return "+";
        case BinaryOp::Subtract:
            return "-";
        case BinaryOp::Concat:
            return "&";
        case BinaryOp::Equal:
            return "=";
        case BinaryOp::NotEqual:
            return "<>";
        case BinaryOp::Less:
            return "<";
        case BinaryOp::Greater:
            return ">";
        case BinaryOp::LessEqual:
            return "<=";
        case BinaryOp::GreaterEqual:
            return ">=";
    }
    // Reached only for a value outside the listed operators.
    return "?";
}

// The inverse of the lexer's text literal: say "hi" becomes "say ""hi""".
std::string QuoteText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string RefBody(const Ref& r) {
    switch (r.kind) {
        case RefKind::Cell:
            // A Cell prints only its first corner.
            return CellText(r.row1, r.col1, r.absRow1, r.absCol1);
        case RefKind::Area:
            return CellText(r.row1, r.col1, r.absRow1, r.absCol1)
                .append(":")
                .append(CellText(r.row2, r.col2, r.absRow2, r.absCol2));
        case RefKind::Columns:
            return ColumnText(r.col1, r.absCol1).append(":").append(ColumnText(r.col2, r.absCol2));
        case RefKind::Rows:
            return RowText(r.row1, r.absRow1).append(":").append(RowText(r.row2, r.absRow2));
    }
    return {};
}

class Printer {
  public:
    explicit Printer(const SheetNames& sheets) : sheets_(sheets) {}

    void Print(const Expr& e) {
        switch (e.kind) {
            case ExprKind::Number:
                out_ += ExactNumberText(e.number);
                break;
            case ExprKind::Text:
                out_ += QuoteText(e.text);
                break;
            case ExprKind::Boolean:
                out_ += e.boolean ? "TRUE" : "FALSE";
                break;
            case ExprKind::Error:
                out_ += ErrorText(e.error);
                break;
            case ExprKind::Reference:
                out_ += PrintReference(e.ref, sheets_);
                break;
            case ExprKind::Name:
                out_ += e.text;
                break;
            case ExprKind::Negate:
                Prefixed("-", e);
                break;
            case ExprKind::Plus:
                Prefixed("+", e);
                break;
            case ExprKind::Percent:
                Print(*e.args[0]);
                out_ += '%';
                break;
            case ExprKind::Binary:
                Print(*e.args[0]);
                out_ += OperatorText(e.op);
                Print(*e.args[1]);
                break;
            case ExprKind::Call:
                Call(e);
                break;
            case ExprKind::Paren:
                out_ += '(';
                Print(*e.args[0]);
                out_ += ')';
                break;
            // Prints nothing, so "IF(A1,,2)" comes back with its empty slot between the commas.
            case ExprKind::Missing:
                break;
        }
    }

    // Moves the buffer out, leaving the Printer without its text.
    std::string Take() { return std::move(out_); }

  private:
    void Prefixed(const char* sign, const Expr& e) {
        out_ += sign;
        Print(*e.args[0]);
    }

    void Call(const Expr& e) {
        out_ += e.text;
        out_ += '(';
        for (size_t i = 0; i < e.args.size(); ++i) {
            if (i) out_ += ',';
            Print(*e.args[i]);
        }
        out_ += ')';
    }

    const SheetNames& sheets_;
    std::string out_;
};

}  // namespace

std::string QuoteSheetName(std::string_view name) {
    // A name stays unquoted only if it starts like a name, holds only name characters, and cannot
    // be read as a reference ("A1", "IV3") or as TRUE or FALSE; "Cash Flow" needs quotes.
    bool plain = !name.empty() && IsNameStart(name[0]) && !MatchWholeReference(name) &&
                 !EqualNoCase(name, "TRUE") && !EqualNoCase(name, "FALSE");
    for (char c : name) plain = plain && IsNameChar(c);
    if (plain) return std::string(name);
    std::string out = "'";
    for (char c : name) {
        // Apostrophes are doubled inside the quotes, matching how the lexer reads quoted sheet
        // names.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

std::string PrintReference(const Ref& ref, const SheetNames& sheets) {
    // Sheet 0 means the formula's own sheet, so no prefix is written.
    if (ref.sheet == 0) return RefBody(ref);
    std::string sheet = sheets.SheetName(ref.sheet);
    // A sheet id with no name prints the Ref error text instead of a reference.
    if (sheet.empty()) return ErrorText(ErrorCode::Ref);
    return QuoteSheetName(sheet) + "!" + RefBody(ref);
}

std::string PrintFormula(const Expr& expr, const SheetNames& sheets) {
    Printer printer(sheets);
    printer.Print(expr);
    return printer.Take();
}

}  // namespace workbook
