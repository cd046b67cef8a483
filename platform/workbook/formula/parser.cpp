/*
 * Builds an expression tree from the lexer's tokens by recursive descent, with one method per
 * precedence level from comparison down to a primary. The shared Level template runs the loop for
 * left-associative binary operators. Every method returns a Node carrying its subtree's depth, so
 * both deep nesting and long operator chains hit kMaxFormulaDepth. Parentheses and calls also
 * count open brackets in nesting_ against kMaxFormulaNesting. Sheet-prefixed references are
 * resolved to sheet ids through SheetNames while parsing, and Run requires the tokens to be
 * consumed up to End.
 */
#include "platform/workbook/formula/parser.h"

#include <algorithm>
#include <array>

#include "platform/workbook/formula/functions.h"
#include "platform/workbook/formula/lexer.h"
#include "platform/workbook/model/text_case.h"
#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

// A subtree with its depth, so that long operator chains are refused as well as deep nesting.
struct Node {
    ExprPtr expr;
    int depth = 1;
};

struct OperatorName {
    const char* text;
    BinaryOp op;
};

// Operators are whole tokens ("<=" is never split), and PeekOperator compares exact text, so the
// order within each table does not matter.
constexpr std::array<OperatorName, 6> kComparisons{{{"=", BinaryOp::Equal},
                                                    {"<>", BinaryOp::NotEqual},
                                                    {"<", BinaryOp::Less},
                                                    {">", BinaryOp::Greater},
                                                    {"<=", BinaryOp::LessEqual},
                                                    {">=", BinaryOp::GreaterEqual}}};
constexpr std::array<OperatorName, 1> kConcat{{{"&", BinaryOp::Concat}}};
constexpr std::array<OperatorName, 2> kAdditive{{{"+", BinaryOp::Add}, {"-", BinaryOp::Subtract}}};
constexpr std::array<OperatorName, 2> kMultiplicative{{{"*", BinaryOp::Multiply}, {"/", BinaryOp::Divide}}};
constexpr std::array<OperatorName, 1> kPower{{{"^", BinaryOp::Power}}};

class Parser {
  public:
    Parser(std::vector<Token> tokens, const SheetNames& sheets)
        : tokens_(std::move(tokens)), sheets_(sheets) {}

    ExprPtr Run() {
        // An empty formula is refused, and so are leftover tokens such as the second number in "1
        // 2".
        if (Peek().kind == TokenKind::End) ThrowSyntaxError();
        Node root = Comparison();
        if (Peek().kind != TokenKind::End) ThrowSyntaxError();
        return std::move(root.expr);
    }

  private:
    // Indexes without a bound check. The trailing End token stops every reader, since Primary
    // throws on it.
    const Token& Peek() const { return tokens_[pos_]; }
    bool PeekOperator(std::string_view op) const {
        return Peek().kind == TokenKind::Operator && Peek().text == op;
    }

    // Adds a one-child node above inner, one level deeper, and throws once the depth passes
    // kMaxFormulaDepth.
    static Node Wrap(ExprKind kind, Node inner) {
        Node n{std::make_unique<Expr>(), inner.depth + 1};
        if (n.depth > kMaxFormulaDepth) ThrowSyntaxError();
        n.expr->kind = kind;
        n.expr->args.push_back(std::move(inner.expr));
        return n;
    }

    // One level of left-associative binary operators.
    template <size_t N>
    Node Level(const std::array<OperatorName, N>& ops, Node (Parser::*next)()) {
        // "1-2-3" builds ((1-2)-3). The leaves have depth 1, the inner subtraction 2 and the outer
        // 3, so a chain of n operators reaches depth n+1.
        Node left = (this->*next)();
        for (;;) {
            auto match = std::find_if(ops.begin(), ops.end(),
                                      [&](const OperatorName& o) { return PeekOperator(o.text); });
            if (match == ops.end()) return left;
            ++pos_;
            Node right = (this->*next)();
            Node n{std::make_unique<Expr>(), std::max(left.depth, right.depth) + 1};
            if (n.depth > kMaxFormulaDepth) ThrowSyntaxError();
            n.expr->kind = ExprKind::Binary;
            n.expr->op = match->op;
            n.expr->args.push_back(std::move(left.expr));
            n.expr->args.push_back(std::move(right.expr));
            left = std::move(n);
        }
    }

    Node Comparison() { return Level(kComparisons, &Parser::Concat); }
    Node Concat() { return Level(kConcat, &Parser::Additive); }
    Node Additive() { return Level(kAdditive, &Parser::Multiplicative); }
    Node Multiplicative() { return Level(kMultiplicative, &Parser::Power); }
    // Power is left-associative too: 2^3^2 is (2^3)^2.
    Node Power() { return Level(kPower, &Parser::Postfix); }

    Node Postfix() {
        Node n = Unary();
        // Repeated signs stack, so "50%%" is two Percent nodes around 50.
        while (PeekOperator("%")) {
            ++pos_;
            n = Wrap(ExprKind::Percent, std::move(n));
        }
        return n;
    }

    // Signs bind tighter than ^, so -2^2 is 4. They are gathered first and applied innermost last.
    Node Unary() {
        std::vector<ExprKind> signs;
        while (PeekOperator("-") || PeekOperator("+")) {
            signs.push_back(PeekOperator("-") ? ExprKind::Negate : ExprKind::Plus);
            ++pos_;
            // The length of a sign run is capped here, before the depth checks in Wrap could catch
            // it.
            if (signs.size() > static_cast<size_t>(kMaxFormulaDepth)) ThrowSyntaxError();
        }
        Node n = Primary();
        // Walking the signs in reverse makes the first written sign outermost: "-+1" is
        // Negate(Plus(1)).
        for (auto sign = signs.rbegin(); sign != signs.rend(); ++sign) n = Wrap(*sign, std::move(n));
        return n;
    }

    Node Leaf(ExprKind kind) {
        Node n{std::make_unique<Expr>(), 1};
        n.expr->kind = kind;
        return n;
    }

    Node Primary() {
        const Token& t = Peek();
        switch (t.kind) {
            case TokenKind::Number: {
                Node n = Leaf(ExprKind::Number);
                n.expr->number = t.number;
                ++pos_;
                return n;
            }
            case TokenKind::Text: {
                Node n = Leaf(ExprKind::Text);
                n.expr->text = t.text;
                ++pos_;
                return n;
            }
            case TokenKind::Error: {
                Node n = Leaf(ExprKind::Error);
                n.expr->error = t.error;
                ++pos_;
                return n;
            }
            case TokenKind::Reference:
                return Reference();
            case TokenKind::Identifier:
                return Identifier();
            case TokenKind::Function:
                return Call();
            case TokenKind::LParen:
                return Parenthesised();
            // Operators, commas, a closing parenthesis or End where an operand is expected all
            // throw.
            default:
                ThrowSyntaxError();
        }
    }

    Node Reference() {
        const Token& t = tokens_[pos_++];
        Node n = Leaf(ExprKind::Reference);
        n.expr->ref = t.ref;
        // An unknown sheet name throws kInvalidCellReference, and a known one replaces sheet 0
        // with its id.
        if (t.hasSheet) {
            auto id = sheets_.FindSheet(t.sheetName);
            if (!id) throw WorkbookError(kInvalidCellReference);
            n.expr->ref.sheet = *id;
        }
        return n;
    }

    Node Identifier() {
        const Token& t = tokens_[pos_++];
        // TRUE and FALSE in any case become Boolean leaves; every other word becomes a Name node.
        if (EqualNoCase(t.text, "TRUE") || EqualNoCase(t.text, "FALSE")) {
            Node n = Leaf(ExprKind::Boolean);
            n.expr->boolean = EqualNoCase(t.text, "TRUE");
            return n;
        }
        Node n = Leaf(ExprKind::Name);
        n.expr->text = t.text;
        return n;
    }

    // The count is only decremented on success. Any throw abandons the whole parse, so nesting_
    // never needs restoring.
    void Enter() {
        if (++nesting_ > kMaxFormulaNesting) ThrowSyntaxError();
    }

    Node Parenthesised() {
        Enter();
        ++pos_;
        // The Paren node is kept in the tree so the printer can write the parentheses back.
        Node n = Wrap(ExprKind::Paren, Comparison());
        if (Peek().kind != TokenKind::RParen) ThrowSyntaxError();
        ++pos_;
        --nesting_;
        return n;
    }

    // An empty slot, as in "IF(A1,,2)", becomes a Missing leaf; "F(,)" therefore has two of them.
    Node Argument() {
        if (Peek().kind == TokenKind::Comma || Peek().kind == TokenKind::RParen)
            return Leaf(ExprKind::Missing);
        return Comparison();
    }

    Node Call() {
        Enter();
        Node n = Leaf(ExprKind::Call);
        // The name is case-folded before the function lookup, so "sum" and "SUM" resolve alike.
        n.expr->text = FoldCase(tokens_[pos_].text);
        n.expr->function = FindFunction(n.expr->text);
        pos_ += 2;  // the name and its "("
        if (Peek().kind != TokenKind::RParen) {
            for (;;) {
                Node arg = Argument();
                // A call is one level deeper than its deepest argument; the limit is checked only
                // once all arguments are read.
                n.depth = std::max(n.depth, arg.depth + 1);
                n.expr->args.push_back(std::move(arg.expr));
                if (Peek().kind != TokenKind::Comma) break;
                ++pos_;
            }
        }
        if (Peek().kind != TokenKind::RParen || n.depth > kMaxFormulaDepth) ThrowSyntaxError();
        ++pos_;
        --nesting_;
        return n;
    }

    std::vector<Token> tokens_;
    size_t pos_ = 0;
    int nesting_ = 0;
    const SheetNames& sheets_;
};

}  // namespace

ExprPtr ParseFormula(std::string_view text, const SheetNames& sheets) {
    // The length limit applies after the optional '=' is removed and before any tokenizing.
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    if (text.size() > kMaxCellText) ThrowSyntaxError();
    auto tokens = Tokenize(text);
    return Parser(std::move(tokens), sheets).Run();
}

}  // namespace workbook
