// Fraction sections such as "# ?/?" and "?/8".
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/workbook/format/format_section.h"

namespace workbook::format_detail {
namespace {

// Token positions and placeholder counts for one fraction section. For "# ?/?" the fields are
// slash 3, numeratorStart 2, integerEnd 1, and one placeholder each for the whole part, numerator
// and denominator.
struct FractionLayout {
    size_t slash = 0;
    size_t numeratorStart = 0;  // the run of placeholders just before the slash
    size_t integerEnd = 0;      // tokens before this belong to the whole part
    int integerPlaceholders = 0;
    int numeratorPlaceholders = 0;
    int denominatorPlaceholders = 0;
    int fixedDenominator = 0;  // "?/8"
};

// The section must hold a Slash token; the scan stops at the first one. The unbroken run of Digit
// tokens just before it is the numerator, and any Digit tokens earlier than that make up the whole
// part.
FractionLayout Measure(const Section& section) {
    const auto& tokens = section.tokens;
    FractionLayout layout;
    while (tokens[layout.slash].kind != TokenKind::Slash) ++layout.slash;
    layout.numeratorStart = layout.slash;
    while (layout.numeratorStart > 0 && tokens[layout.numeratorStart - 1].kind == TokenKind::Digit)
        --layout.numeratorStart;
    layout.numeratorPlaceholders = static_cast<int>(layout.slash - layout.numeratorStart);
    for (size_t i = 0; i < layout.numeratorStart; ++i)
        if (tokens[i].kind == TokenKind::Digit) {
            ++layout.integerPlaceholders;
            layout.integerEnd = i + 1;
        }
    std::string fixed;
    // Digit tokens after the slash count as denominator placeholders. Digit literals seen before
    // any placeholder join into a fixed denominator, so "?/16" gives 16. The scan stops at the
    // first other token.
    for (size_t i = layout.slash + 1; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Digit)
            ++layout.denominatorPlaceholders;
        else if (tokens[i].kind == TokenKind::Literal &&
                 std::isdigit(static_cast<unsigned char>(tokens[i].text[0])) &&
                 layout.denominatorPlaceholders == 0)
            fixed += tokens[i].text;
        else
            break;
    }
    if (!fixed.empty()) layout.fixedDenominator = std::atoi(fixed.c_str());
    return layout;
}

struct Fraction {
    double whole = 0;
    long numerator = 0;
    long denominator = 1;
};

// The closest fraction with a denominator of the given number of digits; ties go to the smaller.
Fraction Closest(double magnitude, const FractionLayout& layout) {
    // Without whole placeholders the entire magnitude goes into the fraction, so 1.5 with "?/?"
    // becomes 3/2.
    Fraction result;
    double part = magnitude;
    if (layout.integerPlaceholders > 0) {
        result.whole = std::floor(magnitude);
        part = magnitude - result.whole;
    }
    long first = 1, last = 1;
    if (layout.fixedDenominator > 0) {
        first = last = layout.fixedDenominator;
    } else {
        // The search covers denominators 1 to 10^d − 1, with d capped at 4: one placeholder tries
        // 1 to 9 and two try 1 to 99.
        last = static_cast<long>(std::pow(10.0, std::min(layout.denominatorPlaceholders, 4))) - 1;
        last = std::max(last, 1L);
    }
    double bestError = INFINITY;
    for (long denominator = first; denominator <= last; ++denominator) {
        double numerator = std::round(part * static_cast<double>(denominator));
        double error = std::fabs(part - numerator / static_cast<double>(denominator));
        // The strict comparison keeps the first, and so the smallest, denominator among equal
        // errors: 0.5 gives 1/2, not 4/8.
        if (error < bestError) {
            bestError = error;
            result.numerator = static_cast<long>(numerator);
            result.denominator = denominator;
        }
    }
    // 2.99 with "# ?/?" finds 1/1 first, with error 0.01. That carries into the whole part and
    // shows as 3 with a blank fraction.
    if (layout.integerPlaceholders > 0 && result.numerator == result.denominator) {
        result.whole += 1;
        result.numerator = 0;
    }
    return result;
}

void EmitRightAligned(std::string& out, const std::string& digits, const std::vector<Token>& tokens,
                      size_t first, size_t end) {
    IntegerLayout layout{digits, false, static_cast<int>(end - first)};
    for (size_t i = first; i < end; ++i)
        EmitIntegerPlaceholder(out, layout, static_cast<int>(i - first), tokens[i].text[0]);
}

}  // namespace

// Walks the tokens once. Whole-part tokens, the tokens between the whole part and the numerator,
// the numerator–slash–denominator group and any trailing tokens are each emitted by their own
// branch.
std::string RenderFraction(const Section& section, double magnitude) {
    const auto& tokens = section.tokens;
    FractionLayout layout = Measure(section);
    Fraction fraction = Closest(magnitude, layout);
    bool hasWhole = layout.integerPlaceholders > 0;
    // A whole number shows its fraction as blanks; a pure fraction drops its empty whole part.
    bool blankFraction = hasWhole && fraction.numerator == 0;
    bool dropWhole = hasWhole && fraction.whole == 0 && !blankFraction;
    std::string out;
    std::string wholeDigits = IntegerDigits(fraction.whole);
    // A zero whole part with a zero numerator still shows "0", so 0 with "# ?/?" prints "0"
    // followed by blanks.
    if (blankFraction && wholeDigits.empty()) wholeDigits = "0";
    IntegerLayout whole{wholeDigits, false, layout.integerPlaceholders};
    int wholeIndex = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        bool beforeNumerator = i < layout.numeratorStart;
        // With dropWhole the whole placeholders print nothing, but literals among them still
        // print.
        if (beforeNumerator && i < layout.integerEnd) {
            if (token.kind == TokenKind::Digit && !dropWhole)
                EmitIntegerPlaceholder(out, whole, wholeIndex++, token.text[0]);
            else if (token.kind != TokenKind::Digit)
                out += token.text;
        } else if (beforeNumerator) {
            // The separator between the whole part and the numerator is blanked along with the
            // fraction, and omitted when the whole part is dropped.
            if (!dropWhole) out += blankFraction ? std::string(token.text.size(), ' ') : token.text;
        } else if (i == layout.numeratorStart) {
            std::string numerator = std::to_string(fraction.numerator);
            std::string denominator = std::to_string(fraction.denominator);
            size_t denominatorEnd = layout.slash + 1;
            std::string part;
            EmitRightAligned(part, numerator, tokens, layout.numeratorStart, layout.slash);
            part += '/';
            part += denominator;
            int pad = layout.denominatorPlaceholders - static_cast<int>(denominator.size());
            for (; denominatorEnd < tokens.size(); ++denominatorEnd) {
                const Token& next = tokens[denominatorEnd];
                if (next.kind == TokenKind::Digit && next.text == "?" && pad-- > 0) part += ' ';
                bool fixedDigit = next.kind == TokenKind::Literal && layout.fixedDenominator > 0 &&
                                  std::isdigit(static_cast<unsigned char>(next.text[0]));
                if (next.kind != TokenKind::Digit && !fixedDigit) break;
            }
            out += blankFraction ? std::string(part.size(), ' ') : part;
            // The loop resumes after the last denominator token consumed above.
            i = denominatorEnd - 1;
        } else {
            out += token.text;
        }
    }
    return out;
}

}  // namespace workbook::format_detail
