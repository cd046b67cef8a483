#pragma once
// A number format taken apart into its sections and tokens, shared by the number, fraction, date
// and text renderers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/model/style.h"

namespace workbook::format_detail {

enum class TokenKind {
    Literal,       // text shown as it stands
    Digit,         // 0 # ?
    DecimalPoint,  // .
    Comma,         // thousands separator, or scaling by 1000 after the last digit
    Percent,       // %
    Exponent,      // E+ E- (text holds which)
    Slash,         // / of a fraction
    TextValue,     // @
    General,       // General
    DateCode,      // d dd ddd dddd m ... yyyy h hh s ss, lower case; minutes are "n" and "nn"; [h] [m] [s]
    AmPm,          // AM/PM or A/P, as written
};

struct Token {
    TokenKind kind;
    std::string text;
};

// A bracketed condition such as [<0] or [>=1000]: the section serves the numbers it holds for.
struct Condition {
    enum class Op { Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };
    Op op = Op::Less;
    double value = 0;
    bool Holds(double number) const;
    // Holds for negative numbers only, so the section itself says how they look and needs no sign.
    bool OnlyNegatives() const;
};

struct Section {
    std::vector<Token> tokens;
    std::optional<Colour> colour;
    std::optional<Condition> condition;
    bool isDate = false;
    bool HasToken(TokenKind kind) const;
    // Only the word General (a colour aside).
    bool IsPlainGeneral() const;
};

std::vector<Section> ParseSections(std::string_view format);

// The section's text for a value of magnitude `magnitude` (not negative). RenderNumber answers an
// empty optional when the number, scaled by its percents or rounded, is past what a double holds.
std::optional<std::string> RenderNumber(const Section& section, double magnitude);
std::string RenderFraction(const Section& section, double magnitude);
// Empty optional when the serial is outside the dates that can be shown.
std::optional<std::string> RenderDate(const Section& section, double serial);
std::string RenderText(const Section& section, std::string_view text);

// The integer digits of a rounded magnitude, "" for zero.
std::string IntegerDigits(double rounded);
// Emits integer digits right-aligned into the placeholders tokens[first, last) of kind Digit,
// leaving the other tokens to the caller's handling of literals.
struct IntegerLayout {
    std::string digits;  // may be longer than the placeholders: the first one takes the excess
    bool thousands = false;
    int placeholders = 0;
};
// Appends what placeholder number `index` (0 = leftmost) shows.
void EmitIntegerPlaceholder(std::string& out, const IntegerLayout& layout, int index, char placeholder);

size_t Utf8Length(char lead);

}  // namespace workbook::format_detail
