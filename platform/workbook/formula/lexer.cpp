/*
 * Turns formula text into a list of tokens that always ends with an End token, and reads each
 * reference, with its optional sheet prefix and range part, as one token. A private Lexer keeps a
 * single cursor over the text. It skips blanks, then picks a reader by the next character; each
 * reader advances the cursor past what it consumed. Free matching functions parse reference
 * corners and report where the match ends and whether any corner lies off the sheet, without
 * moving the cursor. MatchWholeReference reuses them to test a complete string. Malformed input is
 * raised through ThrowSyntaxError or a WorkbookError.
 */
#include "platform/workbook/formula/lexer.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// One column or row component: its 0-based value, whether a '$' preceded it, and the text position
// just past it.
struct Part {
    int value = 0;
    bool absolute = false;
    size_t end = 0;
};

// Letters of a column; the value saturates so that long words simply fail the range check.
std::optional<Part> MatchColumnPart(std::string_view s, size_t pos) {
    Part p;
    if (pos < s.size() && s[pos] == '$') p.absolute = true, ++pos;
    size_t start = pos;
    long value = 0;
    while (pos < s.size() && IsLetter(s[pos])) {
        // Masking with 0x1F maps 'A' and 'a' alike to 1, so letters count in base 26 with no zero
        // digit: "AB" gives 1*26+2 = 28.
        value = std::min<long>(value * 26 + ((s[pos] & 0x1F)), 1L << 20);
        ++pos;
    }
    // A lone '$' or no letters at all is not a column.
    if (pos == start) return std::nullopt;
    // The value becomes 0-based ("A" is 0, "AB" is 27); a saturated value stays far above
    // kMaxColumns.
    p.value = static_cast<int>(value) - 1;
    p.end = pos;
    return p;
}

std::optional<Part> MatchRowPart(std::string_view s, size_t pos) {
    Part p;
    if (pos < s.size() && s[pos] == '$') p.absolute = true, ++pos;
    size_t start = pos;
    long value = 0;
    while (pos < s.size() && IsDigit(s[pos])) value = std::min<long>(value * 10 + (s[pos++] - '0'), 1L << 20);
    if (pos == start) return std::nullopt;
    // A row written as "0" gives -1, which RowOk later rejects.
    p.value = static_cast<int>(value) - 1;
    p.end = pos;
    return p;
}

bool ColumnOk(const Part& p) {
    return p.value >= 0 && p.value < kMaxColumns;
}
bool RowOk(const Part& p) {
    return p.value >= 0 && p.value < kMaxRows;
}

// A reference ends where no name character or call parenthesis follows.
bool AtBoundary(std::string_view s, size_t pos) {
    // A following '$' also blocks, so "A1$B" is not read as the reference A1.
    return pos >= s.size() || (!IsNameChar(s[pos]) && s[pos] != '(' && s[pos] != '$');
}

struct CellPart {
    Part col, row;
};

std::optional<CellPart> MatchCellPart(std::string_view s, size_t pos) {
    auto col = MatchColumnPart(s, pos);
    if (!col) return std::nullopt;
    auto row = MatchRowPart(s, col->end);
    if (!row) return std::nullopt;
    return CellPart{*col, *row};
}

// Swaps a pair of coordinates together with their $ flags so that the first is the smaller. Rows
// and columns are ordered separately, so "C1:A5" ends up as A1:C5 with each flag kept on its
// number.
void Order(int& a, bool& absA, int& b, bool& absB) {
    if (a > b) std::swap(a, b), std::swap(absA, absB);
}

struct RefMatch {
    Ref ref;
    size_t end = 0;
    // Set when the text has reference syntax but a corner is off the sheet; callers decide whether
    // that is an error or just not a reference.
    bool outOfSheet = false;
};

std::optional<RefMatch> MatchCellOrArea(std::string_view s, size_t pos) {
    auto first = MatchCellPart(s, pos);
    if (!first) return std::nullopt;
    RefMatch m;
    // A single cell stores the same corner twice, so later code can read row2 and col2 without
    // checking the kind.
    m.outOfSheet = !ColumnOk(first->col) || !RowOk(first->row);
    m.ref = Ref{RefKind::Cell,       0,
                first->row.value,    first->col.value,
                first->row.value,    first->col.value,
                first->row.absolute, first->col.absolute,
                first->row.absolute, first->col.absolute};
    m.end = first->row.end;
    // If no valid second cell follows the ':', the first cell alone is still returned, because ':'
    // itself counts as a boundary.
    if (m.end < s.size() && s[m.end] == ':') {
        auto second = MatchCellPart(s, m.end + 1);
        if (second && AtBoundary(s, second->row.end)) {
            m.outOfSheet = m.outOfSheet || !ColumnOk(second->col) || !RowOk(second->row);
            m.ref.kind = RefKind::Area;
            m.ref.row2 = second->row.value, m.ref.absRow2 = second->row.absolute;
            m.ref.col2 = second->col.value, m.ref.absCol2 = second->col.absolute;
            Order(m.ref.row1, m.ref.absRow1, m.ref.row2, m.ref.absRow2);
            Order(m.ref.col1, m.ref.absCol1, m.ref.col2, m.ref.absCol2);
            m.end = second->row.end;
            return m;
        }
    }
    // Rejects text such as "LOG10(", where "LOG" and "10" match a cell but '(' follows; Word then
    // reads it as a function name.
    if (!AtBoundary(s, m.end)) return std::nullopt;
    return m;
}

// "A:C" or "3:5": both ends of the same kind.
template <typename MatchPart>
std::optional<RefMatch> MatchSpan(std::string_view s, size_t pos, RefKind kind, MatchPart match) {
    auto first = match(s, pos);
    // Both ends must be of the same kind with ':' directly between them, e.g. "A:C" or "3:5".
    if (!first || first->end >= s.size() || s[first->end] != ':') return std::nullopt;
    auto second = match(s, first->end + 1);
    if (!second || !AtBoundary(s, second->end)) return std::nullopt;
    RefMatch m;
    m.end = second->end;
    Part a = *first, b = *second;
    Order(a.value, a.absolute, b.value, b.absolute);
    if (kind == RefKind::Columns) {
        m.outOfSheet = !ColumnOk(a) || !ColumnOk(b);
        // "A:C" gives columns 0 to 2 over every row, with the row flags false; "3:5" gives rows 2
        // to 4 over every column.
        m.ref = Ref{kind, 0, 0, a.value, kMaxRows - 1, b.value, false, a.absolute, false, b.absolute};
    } else {
        m.outOfSheet = !RowOk(a) || !RowOk(b);
        m.ref = Ref{kind, 0, a.value, 0, b.value, kMaxColumns - 1, a.absolute, false, b.absolute, false};
    }
    return m;
}

std::optional<RefMatch> MatchReference(std::string_view s, size_t pos) {
    // Order matters. "A1:B2" is taken as an area first; "A:C" has no row digits, so it falls
    // through to columns; "3:5" has no letters, so it reaches rows.
    if (auto m = MatchCellOrArea(s, pos)) return m;
    if (auto m = MatchSpan(s, pos, RefKind::Columns, MatchColumnPart)) return m;
    return MatchSpan(s, pos, RefKind::Rows, MatchRowPart);
}

class Lexer {
  public:
    explicit Lexer(std::string_view text) : s_(text) {}

    // Blanks are spaces, tabs, CR and LF between tokens. The End token is appended even for empty
    // text, so the parser can always look one token ahead.
    std::vector<Token> Run() {
        std::vector<Token> tokens;
        for (;;) {
            while (pos_ < s_.size() &&
                   (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n'))
                ++pos_;
            if (pos_ >= s_.size()) break;
            tokens.push_back(Next());
        }
        tokens.push_back(Token{});
        return tokens;
    }

  private:
    Token Next() {
        char c = s_[pos_];
        if (c == '"') return TextLiteral();
        if (c == '#') return ErrorLiteral();
        if (c == '\'') return QuotedSheetReference();
        // A digit, '.' or '$' may begin a reference such as "3:5" or "$A$1", so that is tried
        // first. Only '$' cannot begin a number, so text like "$ZZZ9" that is no valid reference
        // fails here.
        if (IsDigit(c) || c == '.' || c == '$') {
            if (auto ref = Reference(pos_)) return *ref;
            if (c == '$') ThrowSyntaxError();
            return NumberLiteral();
        }
        // A word may still be a cell like "B3", a sheet prefix, or a name; Word sorts these out.
        if (IsNameStart(c)) return Word();
        return Punctuation();
    }

    // Reads a double-quoted literal in which a doubled quote stands for one, so "say ""hi"""
    // yields say "hi"; an unterminated literal throws.
    Token TextLiteral() {
        Token t;
        t.kind = TokenKind::Text;
        for (++pos_;; ++pos_) {
            if (pos_ >= s_.size()) ThrowSyntaxError();
            if (s_[pos_] == '"') {
                if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '"') {
                    t.text += '"';
                    ++pos_;
                    continue;
                }
                ++pos_;
                return t;
            }
            t.text += s_[pos_];
        }
    }

    Token ErrorLiteral() {
        auto match = MatchErrorLiteral(s_.substr(pos_));
        if (!match) ThrowSyntaxError();
        Token t;
        t.kind = TokenKind::Error;
        t.error = match->first;
        // The second member is the length of the matched error text, which the cursor skips.
        pos_ += match->second;
        return t;
    }

    // Accepts forms such as "12", "12.", ".5" and "1.5e-3", with an optional signed exponent that
    // must have at least one digit.
    Token NumberLiteral() {
        size_t start = pos_;
        while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '.') ++pos_;
        while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
        // A '.' with no digits on either side is not a number.
        if (pos_ == start + 1 && s_[start] == '.') ThrowSyntaxError();
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            size_t exp = pos_ + 1;
            if (exp < s_.size() && (s_[exp] == '+' || s_[exp] == '-')) ++exp;
            if (exp >= s_.size() || !IsDigit(s_[exp])) ThrowSyntaxError();
            pos_ = exp;
            while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
        }
        // A number glued to a name character or '(' throws, so "2x", "1.5.2" and "3(" are errors
        // rather than two tokens.
        if (pos_ < s_.size() && (IsNameChar(s_[pos_]) || s_[pos_] == '(')) ThrowSyntaxError();
        Token t;
        t.kind = TokenKind::Number;
        // The view is copied into a string because strtod needs a terminated buffer.
        t.number = std::strtod(std::string(s_.substr(start, pos_ - start)).c_str(), nullptr);
        // Overflowing values such as "1e999" are rejected rather than stored as infinity.
        if (!std::isfinite(t.number)) ThrowSyntaxError();
        return t;
    }

    std::optional<Token> Reference(size_t at) {
        auto m = MatchReference(s_, at);
        // A bare reference off the sheet is not an error here: "IW1" (column 256) returns nothing
        // and Word then reads it as a name.
        if (!m || m->outOfSheet) return std::nullopt;
        pos_ = m->end;
        Token t;
        t.kind = TokenKind::Reference;
        t.ref = m->ref;
        return t;
    }

    // After "Sheet!" a reference must follow and must lie on the sheet.
    Token SheetReference(std::string sheet) {
        // Unlike a bare reference, nothing else may follow a sheet prefix. Text that does not
        // match throws a syntax error, and an off-sheet corner throws kInvalidCellReference. The
        // sheet name stays text for the parser to resolve.
        auto m = MatchReference(s_, pos_);
        if (!m) ThrowSyntaxError();
        if (m->outOfSheet) throw WorkbookError(kInvalidCellReference);
        pos_ = m->end;
        Token t;
        t.kind = TokenKind::Reference;
        t.ref = m->ref;
        t.hasSheet = true;
        t.sheetName = std::move(sheet);
        return t;
    }

    // Inside quotes a doubled apostrophe stands for one, so a name may hold blanks and
    // punctuation.
    Token QuotedSheetReference() {
        std::string sheet;
        for (++pos_;; ++pos_) {
            if (pos_ >= s_.size()) ThrowSyntaxError();
            if (s_[pos_] == '\'') {
                if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                    sheet += '\'';
                    ++pos_;
                    continue;
                }
                break;
            }
            sheet += s_[pos_];
        }
        // Skips the closing quote. The name must be non-empty and directly followed by '!'.
        ++pos_;
        if (sheet.empty() || pos_ >= s_.size() || s_[pos_] != '!') ThrowSyntaxError();
        ++pos_;
        return SheetReference(std::move(sheet));
    }

    Token Word() {
        size_t start = pos_;
        size_t end = pos_;
        while (end < s_.size() && IsNameChar(s_[end])) ++end;
        // A '!' makes the whole word a sheet name, e.g. "Sheet1!A1", before any reading as a
        // reference is tried.
        if (end < s_.size() && s_[end] == '!') {
            pos_ = end + 1;
            return SheetReference(std::string(s_.substr(start, end - start)));
        }
        // Matching restarts at the word's start because a reference can extend past it, as in
        // "A1:B2" where the word stops at ':'.
        if (auto ref = Reference(start)) return *ref;
        pos_ = end;
        Token t;
        t.text = std::string(s_.substr(start, end - start));
        // A word is a function name only when '(' follows it directly; the parser relies on that
        // '(' being the next token.
        t.kind = (end < s_.size() && s_[end] == '(') ? TokenKind::Function : TokenKind::Identifier;
        return t;
    }

    Token Punctuation() {
        Token t;
        char c = s_[pos_++];
        switch (c) {
            case '(':
                t.kind = TokenKind::LParen;
                return t;
            case ')':
                t.kind = TokenKind::RParen;
                return t;
            case ',':
                t.kind = TokenKind::Comma;
                return t;
            case '+':
            case '-':
            case '*':
            case '/':
            case '^':
            case '&':
            case '%':
            case '=':
                t.kind = TokenKind::Operator;
                t.text = std::string(1, c);
                return t;
            case '<':
            case '>':
                t.kind = TokenKind::Operator;
                t.text = std::string(1, c);
                // '<' combines with '=' or '>' into "<=" or "<>"; '>' combines only with '=' into
                // ">=".
                if (pos_ < s_.size() && (s_[pos_] == '=' || (c == '<' && s_[pos_] == '>')))
                    t.text += s_[pos_++];
                return t;
            default:
                ThrowSyntaxError();
        }
    }

    // A view into the caller's text, so the Lexer must not outlive it; Tokenize keeps both within
    // one call.
    std::string_view s_;
    size_t pos_ = 0;
};

}  // namespace

bool IsNameStart(char c) {
    return IsLetter(c) || c == '_' || c == '\\';
}
bool IsNameChar(char c) {
    // Digits and '.' continue a name, so "A.B" or "X2" is read as one word.
    return IsNameStart(c) || IsDigit(c) || c == '.';
}

std::vector<Token> Tokenize(std::string_view text) {
    return Lexer(text).Run();
}

std::optional<Ref> MatchWholeReference(std::string_view text) {
    auto m = MatchReference(text, 0);
    // No sheet prefix is read, and the match must cover all of text and lie on the sheet;
    // QuoteSheetName uses this to spot names that read as references.
    if (!m || m->outOfSheet || m->end != text.size()) return std::nullopt;
    return m->ref;
}

}  // namespace workbook
