/*
 * Turns error codes into their display texts and back, and doubles into the shortest text that
 * reads back as the same number. One table pairs each ErrorCode with its text, and both ErrorText
 * and MatchErrorLiteral scan it; ExactNumberText is NumberToText at 17 digits with a capital E.
 */
#include "platform/workbook/model/value.h"

#include "platform/workbook/model/text_case.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace workbook {
namespace {

struct ErrorName {
    ErrorCode code;
    const char* text;
};

constexpr std::array<ErrorName, 8> kErrorNames{{{ErrorCode::Null, "#NULL!"},
                                                {ErrorCode::Div0, "#DIV/0!"},
                                                {ErrorCode::Value, "#VALUE!"},
                                                {ErrorCode::Ref, "#REF!"},
                                                {ErrorCode::Name, "#NAME?"},
                                                {ErrorCode::Num, "#NUM!"},
                                                {ErrorCode::NA, "#N/A"},
                                                {ErrorCode::Circ, "#CIRC!"}}};

}  // namespace

const char* ErrorText(ErrorCode code) {
    for (const auto& e : kErrorNames)
        if (e.code == code) return e.text;
    // A code the table lacks reads as #VALUE!.
    return "#VALUE!";
}

std::optional<std::pair<ErrorCode, size_t>> MatchErrorLiteral(std::string_view text) {
    for (const auto& e : kErrorNames) {
        std::string_view name = e.text;
        // substr clamps when text is shorter than the name, and the match ignores case, so
        // "#n/a+1" gives NA with length 4.
        if (e.code != ErrorCode::Circ && EqualNoCase(text.substr(0, name.size()), name))
            return std::pair{e.code, name.size()};
    }
    return std::nullopt;
}

std::string NumberToText(double number, int maxDigits) {
    // Zero is answered here because log10 of zero below is not finite.
    if (number == 0) return "0";
    char buffer[400];
    int precision = 1;
    // Precisions from 1 up are tried until one reads back exactly; when none below maxDigits does,
    // the loop leaves precision at maxDigits. For 0.1, "%.1g" already gives "0.1".
    for (; precision < maxDigits; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, number);
        if (std::strtod(buffer, nullptr) == number) break;
    }
    // Whole numbers below 10^15 are written out rather than as 1e+03.
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(number))));
    // 1000 round-trips at precision 1 as "1e+03"; its exponent 3 is at least 1, so precision
    // becomes 4 and it prints "1000".
    if (exponent >= precision && exponent < 15) precision = exponent + 1;
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, number);
    return buffer;
}

std::string ExactNumberText(double number) {
    // Negative zero compares equal to zero, so NumberToText alone would lose its sign.
    if (number == 0) return std::signbit(number) ? "-0" : "0";
    std::string text = NumberToText(number, 17);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

}  // namespace workbook
