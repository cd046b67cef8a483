// Decimal and scientific sections.
#include <cmath>
#include <cstdio>

#include "platform/workbook/format/format_section.h"
#include "platform/workbook/format/number_format.h"
#include "platform/workbook/formula/rounding.h"

namespace workbook::format_detail {
namespace {

// Where the parts of a decimal or scientific section lie.
struct NumberLayout {
    size_t integerEnd;   // first token after the integer part (the point, the exponent or the end)
    size_t fractionEnd;  // first token after the fraction part
    // integerHasHash marks any "#" in the integer part, which makes an exponent section use
    // engineering steps. exponentZeros counts the "0" placeholders after E, which set the
    // exponent's minimum width.
    int integerPlaceholders = 0;
    int fractionPlaceholders = 0;
    int exponentZeros = 0;
    bool thousands = false;
    bool integerHasHash = false;
    int scaling = 0;  // commas that divide by 1000
    int percents = 0;
};

bool DigitFollows(const std::vector<Token>& tokens, size_t from, size_t end) {
    for (size_t i = from; i < end; ++i)
        if (tokens[i].kind == TokenKind::Digit) return true;
    return false;
}

// A first pass finds the first decimal point and the first exponent, which ends both parts. A
// second pass counts the placeholders. In "#,##0," the first comma has digits on both sides and
// turns on thousands grouping; the trailing comma has none after it and adds one step of scaling,
// dividing by 1000. A comma before any digit counts as neither.
NumberLayout Measure(const Section& section) {
    const auto& tokens = section.tokens;
    NumberLayout layout{tokens.size(), tokens.size()};
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::DecimalPoint && layout.integerEnd == tokens.size())
            layout.integerEnd = i;
        if (tokens[i].kind == TokenKind::Exponent) {
            layout.integerEnd = std::min(layout.integerEnd, i);
            layout.fractionEnd = i;
            break;
        }
    }
    bool digitSeen = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        bool inInteger = i < layout.integerEnd, inFraction = !inInteger && i < layout.fractionEnd;
        if (token.kind == TokenKind::Digit) {
            digitSeen = true;
            if (inInteger) {
                ++layout.integerPlaceholders;
                layout.integerHasHash |= token.text == "#";
            } else if (inFraction) {
                ++layout.fractionPlaceholders;
            } else if (token.text == "0") {
                ++layout.exponentZeros;
            }
        } else if (token.kind == TokenKind::Comma && (inInteger || inFraction)) {
            size_t partEnd = inInteger ? layout.integerEnd : layout.fractionEnd;
            if (inInteger && digitSeen && DigitFollows(tokens, i + 1, partEnd))
                layout.thousands = true;
            else if (digitSeen && !DigitFollows(tokens, i + 1, partEnd))
                ++layout.scaling;
        } else if (token.kind == TokenKind::Percent) {
            ++layout.percents;
        }
    }
    return layout;
}

// The exponent that leaves the mantissa its integer digits; engineering formats (##0.0E+0) keep
// it a multiple of their integer width.
int ChooseExponent(double magnitude, const NumberLayout& layout) {
    if (magnitude == 0) return 0;
    int width = std::max(layout.integerPlaceholders, 1);
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // Engineering example: 12345 with "##0.0E+0" gives floor(4/3) × 3 = 3, so the mantissa is
    // 12.345.
    if (layout.integerHasHash && width > 1)
        return static_cast<int>(std::floor(static_cast<double>(exponent) / width)) * width;
    // With k integer placeholders the mantissa keeps k digits: 12345 with "0.0E+0" gives exponent
    // 4, and with "00.0E+0" gives 3.
    return exponent - (width - 1);
}

struct Digits {
    std::string integer;
    std::string fraction;
    int exponent = 0;
};

Digits SplitDigits(double rounded, int decimals) {
    // decimals + 330 characters hold the full %f expansion of any finite double, whose integer
    // part can reach 309 digits. The fraction gets exactly `decimals` digits, one per fraction
    // placeholder.
    std::string text(static_cast<size_t>(std::max(decimals, 0)) + 330, '\0');
    int length = std::snprintf(text.data(), text.size(), "%.*f", decimals, rounded);
    text.resize(static_cast<size_t>(std::max(length, 0)));
    size_t point = text.find('.');
    Digits digits;
    digits.integer = IntegerDigits(rounded);
    if (point != std::string::npos) digits.fraction = text.substr(point + 1);
    return digits;
}

std::optional<Digits> RoundedDigits(double value, const NumberLayout& layout, bool scientific) {
    int decimals = layout.fractionPlaceholders;
    if (!scientific) {
        const double rounded = RoundToDigits(value, decimals, RoundMode::HalfAwayFromZero);
        // A result that overflows to infinity makes the whole render fail.
        if (!std::isfinite(rounded)) return std::nullopt;
        return SplitDigits(rounded, decimals);
    }
    int exponent = ChooseExponent(value, layout);
    double mantissa = RoundToDigits(value / std::pow(10.0, exponent), decimals, RoundMode::HalfAwayFromZero);
    // Rounding can carry into a further integer digit (9.99 -> 10.0): take the next exponent.
    int width = std::max(layout.integerPlaceholders, 1);
    // Example: 9.99 with "0.0E+0" rounds to a mantissa of 10.0, so the exponent moves to 1 and the
    // mantissa is rounded again to 1.0.
    if (mantissa != 0 && mantissa >= std::pow(10.0, width)) {
        int step = layout.integerHasHash && width > 1 ? width : 1;
        exponent += step;
        mantissa = RoundToDigits(value / std::pow(10.0, exponent), decimals, RoundMode::HalfAwayFromZero);
    }
    Digits digits = SplitDigits(mantissa, decimals);
    digits.exponent = exponent;
    return digits;
}

// Digits up to the last non-zero always print. Beyond it, "0" prints the zero, "?" prints a space
// and "#" prints nothing: 0.5 with "0.0#" has fraction "50" and shows "0.5".
void EmitFractionPlaceholder(std::string& out, const std::string& fraction, int index, char placeholder) {
    size_t last = fraction.find_last_not_of('0');
    bool significant = last != std::string::npos && static_cast<size_t>(index) <= last;
    if (significant || placeholder == '0')
        out += fraction[static_cast<size_t>(index)];
    else if (placeholder == '?')
        out += ' ';
}

// `sign` is the Exponent token's text, such as "E+" or "e-". The letter keeps its case, "+"
// appears only for the "+" form, and digits are zero-padded: exponent 3 with "E+00" gives "E+03",
// and with "E-0" gives "E3".
void EmitExponent(std::string& out, const std::string& sign, int exponent, int zeros) {
    out += sign[0];
    if (exponent < 0)
        out += '-';
    else if (sign[1] == '+')
        out += '+';
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < zeros)
        digits.insert(0, static_cast<size_t>(zeros) - digits.size(), '0');
    out += digits;
}

}  // namespace

// Zero gives an empty string, so only "0" placeholders show a zero: 0.5 with "#.##" is ".5" and
// with "0.##" is "0.5".
std::string IntegerDigits(double rounded) {
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", std::floor(rounded));
    std::string digits = text;
    return digits == "0" ? std::string() : digits;
}

// fromRight counts positions from the units digit, which is 0. Example: "12345" in "#,##0" with
// thousands. Index 0 has fromRight 3, so it first emits the overflow digit "1" at position 4, then
// "2" at position 3 followed by a comma. The remaining placeholders give "345", for "12,345".
void EmitIntegerPlaceholder(std::string& out, const IntegerLayout& layout, int index, char placeholder) {
    auto digitCount = static_cast<int>(layout.digits.size());
    int fromRight = layout.placeholders - 1 - index;
    auto emit = [&](char c, int position) {
        out += c;
        if (layout.thousands && position > 0 && position % 3 == 0) out += ',';
    };
    if (index == 0)  // the leftmost placeholder takes every digit the others have no room for
        for (int position = digitCount - 1; position > fromRight; --position)
            emit(layout.digits[static_cast<size_t>(digitCount - 1 - position)], position);
    if (fromRight < digitCount)
        emit(layout.digits[static_cast<size_t>(digitCount - 1 - fromRight)], fromRight);
    else if (placeholder == '0')
        emit('0', fromRight);
    else if (placeholder == '?')
        out += ' ';
}

std::optional<std::string> RenderNumber(const Section& section, double magnitude) {
    NumberLayout layout = Measure(section);
    // Each "%" multiplies by 100 and each scaling comma divides by 1000: 0.25 with "0%" renders
    // 25.
    double value = magnitude * std::pow(100.0, layout.percents) / std::pow(1000.0, layout.scaling);
    if (!std::isfinite(value)) return std::nullopt;
    bool scientific = layout.fractionEnd < section.tokens.size();
    const std::optional<Digits> rounded = RoundedDigits(value, layout, scientific);
    if (!rounded) return std::nullopt;
    const Digits& digits = *rounded;
    IntegerLayout integer{digits.integer, layout.thousands, layout.integerPlaceholders};

    std::string out;
    int integerIndex = 0, fractionIndex = 0;
    bool exponentDone = false;
    for (size_t i = 0; i < section.tokens.size(); ++i) {
        const Token& token = section.tokens[i];
        switch (token.kind) {
            case TokenKind::Digit:
                // All digit tokens after the exponent collapse into a single EmitExponent call at
                // the first one; their count was already taken as exponentZeros.
                if (i < layout.integerEnd)
                    EmitIntegerPlaceholder(out, integer, integerIndex++, token.text[0]);
                else if (i < layout.fractionEnd)
                    EmitFractionPlaceholder(out, digits.fraction, fractionIndex++, token.text[0]);
                else if (!exponentDone)
                    EmitExponent(out, section.tokens[layout.fractionEnd].text, digits.exponent,
                                 layout.exponentZeros),
                        exponentDone = true;
                break;
            case TokenKind::DecimalPoint:
                // With no integer placeholders the integer digits stand before the point.
                if (layout.integerPlaceholders == 0 && i == layout.integerEnd) out += digits.integer;
                out += '.';
                break;
            case TokenKind::Exponent:
            // Exponent text comes from EmitExponent and grouping commas come from
            // EmitIntegerPlaceholder, so these tokens print nothing themselves.
            case TokenKind::Comma:
            case TokenKind::TextValue:
                break;
            case TokenKind::General:
                out += FormatGeneral(magnitude);
                break;
            default:
                out += token.text;
                break;
        }
    }
    return out;
}

}  // namespace workbook::format_detail
