/*
 * Parses a number format string into at most four Sections of typed tokens. SplitSections cuts the
 * string at semicolons that stand outside quotes, brackets and escapes. A SectionParser then walks
 * each part, turning quoted text, escapes, placeholders, punctuation, words and date letters into
 * tokens, and records any colour or condition from bracket codes on the Section. After tokenising,
 * minute codes are told apart from months and the section is marked as a date section. The date,
 * fraction and number renderers read these tokens, and Condition decides which section applies to
 * a value.
 */
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/workbook/format/format_section.h"
#include "platform/workbook/model/text_case.h"

namespace workbook::format_detail {
namespace {

struct NamedColour {
    const char* name;
    Colour colour;
};

// In the order of the palette's first eight entries, which [ColorN] counts from 1.
constexpr std::array<NamedColour, 8> kColours{{{"BLACK", 0x000000},
                                               {"WHITE", 0xFFFFFF},
                                               {"RED", 0x0000FF},
                                               {"GREEN", 0x00FF00},
                                               {"BLUE", 0xFF0000},
                                               {"YELLOW", 0x00FFFF},
                                               {"MAGENTA", 0xFF00FF},
                                               {"CYAN", 0xFFFF00}}};

// The folded code is compared with the upper-case names, or read as COLORn with n from 1 to 8:
// [Color3] gives RED's value. "COLORX" reads as 0 and is rejected.
std::optional<Colour> ColourCode(std::string_view code) {
    std::string upper = FoldCase(code);
    for (const auto& entry : kColours)
        if (upper == entry.name) return entry.colour;
    if (upper.size() > 5 && upper.substr(0, 5) == "COLOR") {
        int index = std::atoi(upper.c_str() + 5);
        if (index >= 1 && index <= static_cast<int>(kColours.size())) return kColours[index - 1].colour;
    }
    return std::nullopt;
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    return text.size() - at >= word.size() && EqualNoCase(text.substr(at, word.size()), word);
}

// [<0], [>=1000], [=1], [<>0]: a comparison and a number, nothing else.
std::optional<Condition> ConditionCode(std::string_view code) {
    using Op = Condition::Op;
    // The two-character operators come first because the first prefix that matches decides the
    // result. "<=5" tried against "<" would leave "=5", which fails to parse and returns nullopt.
    static const std::pair<std::string_view, Op> kOps[] = {
        {"<=", Op::LessOrEqual}, {">=", Op::GreaterOrEqual}, {"<>", Op::NotEqual},
        {"<", Op::Less},         {">", Op::Greater},         {"=", Op::Equal}};
    for (const auto& [text, op] : kOps) {
        if (code.substr(0, text.size()) != text) continue;
        const std::string number(code.substr(text.size()));
        char* end = nullptr;
        const double value = std::strtod(number.c_str(), &end);
        // The rest of the code must read entirely as one finite number, so "[<]" and "[<5x]" are
        // not conditions.
        if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(value))
            return std::nullopt;
        return Condition{op, value};
    }
    return std::nullopt;
}

// [h], [mm], [ss]: hours, minutes or seconds elapsed in all, not on the clock.
bool IsElapsedCode(std::string_view code) {
    // Every character must be the same unit letter in any case: "hh" and "MM" qualify, "hm" does
    // not.
    if (code.empty()) return false;
    char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(code[0])));
    if (unit != 'h' && unit != 'm' && unit != 's') return false;
    for (char c : code)
        if (std::tolower(static_cast<unsigned char>(c)) != unit) return false;
    return true;
}

bool IsDateLetter(char c) {
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 's';
}

// Holds the part being parsed, the read position at_ and the Section being built. Parse moves
// section_ out, so each parser is meant for a single Parse call.
class SectionParser {
  public:
    explicit SectionParser(std::string_view text) : text_(text) {}

    Section Parse() {
        while (at_ < text_.size()) Next();
        ResolveMinutes();
        for (const Token& token : section_.tokens)
            if (token.kind == TokenKind::DateCode || token.kind == TokenKind::AmPm) section_.isDate = true;
        return std::move(section_);
    }

  private:
    void Add(TokenKind kind, std::string text) { section_.tokens.push_back({kind, std::move(text)}); }

    // One whole UTF-8 character at the current position.
    std::string TakeCharacter() {
        // The min keeps a truncated multi-byte sequence at the end from reading past the text.
        size_t length = std::min(Utf8Length(text_[at_]), text_.size() - at_);
        std::string character(text_.substr(at_, length));
        at_ += length;
        return character;
    }

    void Next() {
        char c = text_[at_];
        switch (c) {
            case '"':
                return Quoted();
            case '\\':
                ++at_;
                if (at_ < text_.size()) Add(TokenKind::Literal, TakeCharacter());
                return;
            // "_x" stands for a single space whatever the following character is.
            case '_':
                ++at_;
                if (at_ < text_.size()) TakeCharacter();
                Add(TokenKind::Literal, " ");
                return;
            // "*" and the fill character after it produce no token.
            case '*':
                ++at_;
                if (at_ < text_.size()) TakeCharacter();
                return;
            case '[':
                return Bracket();
            case '0':
            case '#':
            case '?':
                ++at_;
                return Add(TokenKind::Digit, std::string(1, c));
            case '.':
                ++at_;
                return Add(TokenKind::DecimalPoint, ".");
            case ',':
                ++at_;
                return Add(TokenKind::Comma, ",");
            case '%':
                ++at_;
                return Add(TokenKind::Percent, "%");
            case '/':
                ++at_;
                return Add(TokenKind::Slash, "/");
            case '@':
                ++at_;
                return Add(TokenKind::TextValue, "@");
            default:
                break;
        }
        // An E counts as an exponent only when followed by "+" or "-"; otherwise it falls through
        // and becomes a literal.
        if ((c == 'E' || c == 'e') && at_ + 1 < text_.size() &&
            (text_[at_ + 1] == '+' || text_[at_ + 1] == '-')) {
            Add(TokenKind::Exponent, std::string(text_.substr(at_, 2)));
            at_ += 2;
        } else if (StartsWithNoCase(text_, at_, "General")) {
            at_ += 7;
            Add(TokenKind::General, "General");
        } else if (StartsWithNoCase(text_, at_, "AM/PM")) {
            // The original case is kept because AmPmText prints the code as written.
            Add(TokenKind::AmPm, std::string(text_.substr(at_, 5)));
            at_ += 5;
        } else if (StartsWithNoCase(text_, at_, "A/P")) {
            Add(TokenKind::AmPm, std::string(text_.substr(at_, 3)));
            at_ += 3;
        } else if (IsDateLetter(c)) {
            DateRun();
        } else {
            Add(TokenKind::Literal, TakeCharacter());
        }
    }

    // An unclosed quote takes the rest of the part as literal text.
    void Quoted() {
        size_t close = text_.find('"', at_ + 1);
        if (close == std::string_view::npos) close = text_.size();
        Add(TokenKind::Literal, std::string(text_.substr(at_ + 1, close - at_ - 1)));
        at_ = std::min(close + 1, text_.size());
    }

    // Colours, conditions, elapsed time and currency codes such as [$£-809] (the symbol shows,
    // the locale after the "-" is passed over); other bracketed codes are passed over.
    void Bracket() {
        // An unclosed bracket turns the rest of the part into one literal.
        size_t close = text_.find(']', at_);
        if (close == std::string_view::npos) {
            Add(TokenKind::Literal, std::string(text_.substr(at_)));
            at_ = text_.size();
            return;
        }
        std::string_view code = text_.substr(at_ + 1, close - at_ - 1);
        if (auto colour = ColourCode(code)) section_.colour = colour;
        if (auto condition = ConditionCode(code)) section_.condition = condition;
        // [$£-809] shows "£" and [$USD] shows "USD". [$-409] has no symbol and adds no token.
        if (!code.empty() && code[0] == '$') {
            std::string_view symbol = code.substr(
                1, code.find('-') == std::string_view::npos ? std::string_view::npos : code.find('-') - 1);
            if (!symbol.empty()) Add(TokenKind::Literal, std::string(symbol));
        }
        if (IsElapsedCode(code)) {
            char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(code[0])));
            // Every elapsed run becomes a one-letter code, so [hh] and [h] both become "[h]".
            Add(TokenKind::DateCode, std::string("[") + unit + "]");
        }
        at_ = close + 1;
    }

    // Collects one run of a repeated letter and lowercases it, so "YYYY" becomes "yyyy" and
    // "dd/mm" gives two runs with a Slash token between them.
    void DateRun() {
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[at_])));
        std::string run;
        while (at_ < text_.size() && std::tolower(static_cast<unsigned char>(text_[at_])) == lower) {
            run += lower;
            ++at_;
        }
        Add(TokenKind::DateCode, run);
    }

    // m and mm are minutes right after hours or right before seconds; they become "n" and "nn".
    void ResolveMinutes() {
        // Only date codes count as neighbours, so literals in between are skipped. In "h:mm" and
        // "mm:ss" the mm becomes "nn", while "mmm" and the elapsed "[m]" stay as they are.
        std::vector<Token*> codes;
        for (Token& token : section_.tokens)
            if (token.kind == TokenKind::DateCode) codes.push_back(&token);
        for (size_t i = 0; i < codes.size(); ++i) {
            std::string& code = codes[i]->text;
            if (code[0] != 'm' || code.size() > 2) continue;
            bool afterHours = i > 0 && (codes[i - 1]->text[0] == 'h' || codes[i - 1]->text == "[h]");
            bool beforeSeconds = i + 1 < codes.size() && codes[i + 1]->text[0] == 's';
            if (afterHours || beforeSeconds) code.assign(code.size(), 'n');
        }
    }

    std::string_view text_;
    size_t at_ = 0;
    Section section_;
};

// Splits at semicolons outside quotes, brackets and escapes.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    bool quoted = false, bracket = false;
    // An escape character skips the one after it, so "\;" does not split. A trailing ";" yields an
    // empty last part: "0;" gives "0" and "".
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quoted) {
            quoted = c != '"';
        } else if (bracket) {
            bracket = c != ']';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[') {
            bracket = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == ';') {
            parts.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(format.substr(std::min(start, format.size())));
    return parts;
}

}  // namespace

// Counts by the lead byte's high bits. Continuation and ASCII bytes count as 1, so a malformed
// lead still advances.
size_t Utf8Length(char lead) {
    auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xF0) return 4;
    if (byte >= 0xE0) return 3;
    if (byte >= 0xC0) return 2;
    return 1;
}

bool Condition::Holds(double number) const {
    switch (op) {
        case Op::Less:
            return number < value;
        case Op::LessOrEqual:
            return number <= value;
        case Op::Greater:
            return number > value;
        case Op::GreaterOrEqual:
            return number >= value;
        case Op::Equal:
            return number == value;
        case Op::NotEqual:
            return number != value;
    }
    return false;
}

// True when the condition can hold only for negative numbers, as with [<0], [<-5], [<=-1] and
// [=-3]. [<=0] is excluded because zero satisfies it.
bool Condition::OnlyNegatives() const {
    return (op == Op::Less && value <= 0) || (op == Op::LessOrEqual && value < 0) ||
           (op == Op::Equal && value < 0);
}

bool Section::HasToken(TokenKind kind) const {
    for (const Token& token : tokens)
        if (token.kind == kind) return true;
    return false;
}

bool Section::IsPlainGeneral() const {
    return tokens.size() == 1 && tokens[0].kind == TokenKind::General;
}

std::vector<Section> ParseSections(std::string_view format) {
    std::vector<Section> sections;
    for (std::string_view part : SplitSections(format)) {
        // Parts beyond the fourth are ignored.
        if (sections.size() == 4) break;
        sections.push_back(SectionParser(part).Parse());
    }
    // An empty format reads as General.
    if (sections.size() == 1 && sections[0].tokens.empty() && !sections[0].colour)
        sections[0].tokens.push_back({TokenKind::General, "General"});
    return sections;
}

}  // namespace workbook::format_detail
