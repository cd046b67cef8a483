// The General format: as many digits as fit in the given number of characters, scientific for
// numbers too large or too small to show that way.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/workbook/format/number_format.h"

namespace workbook {
namespace {

void StripTrailingZeros(std::string& digits) {
    if (digits.find('.') == std::string::npos) return;
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
}

std::string Fixed(double magnitude, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, magnitude);
    std::string out = text;
    StripTrailingZeros(out);
    return out;
}

// d.dddE+xx with as many mantissa digits as fit; empty when not even one does.
std::string Scientific(double magnitude, int room) {
    for (int digits = 15; digits >= 1; --digits) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*E", digits - 1, magnitude);
        std::string out = text;
        size_t e = out.find('E');
        std::string mantissa = out.substr(0, e);
        StripTrailingZeros(mantissa);
        int exponent = std::atoi(out.c_str() + e + 1);
        std::string power = std::to_string(std::abs(exponent));
        if (power.size() < 2) power.insert(0, "0");
        out = mantissa + (exponent < 0 ? "E-" : "E+") + power;
        if (static_cast<int>(out.size()) <= room) return out;
    }
    return {};
}

// Decimal places that fit; the result is empty when not even the integer digits fit.
std::string Decimal(double magnitude, int room) {
    int integerDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    for (int decimals = std::min(room - integerDigits - 1, 15); decimals >= 0; --decimals) {
        std::string out = Fixed(magnitude, decimals);
        if (static_cast<int>(out.size()) <= room) return out;
    }
    std::string whole = Fixed(magnitude, 0);
    return static_cast<int>(whole.size()) <= room ? whole : std::string();
}

int SignificantDigits(const std::string& decimal) {
    size_t first = decimal.find_first_not_of("0.");
    if (first == std::string::npos) return 0;
    int count = 0;
    for (size_t i = first; i < decimal.size(); ++i) count += decimal[i] != '.';
    return count;
}

}  // namespace

std::string FormatGeneral(double number, int maxChars) {
    if (number == 0) return "0";
    // Fifteen significant digits, as stored values are shown everywhere.
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", std::fabs(number));
    double magnitude = std::strtod(text, nullptr);
    // The largest numbers round up past the largest double; they keep their own value.
    if (!std::isfinite(magnitude)) magnitude = std::fabs(number);
    std::string sign = number < 0 ? "-" : "";
    int room = maxChars - static_cast<int>(sign.size());
    if (room <= 0) return {};
    std::string decimal = magnitude < 1e15 ? Decimal(magnitude, room) : std::string();
    std::string scientific = Scientific(magnitude, room);
    std::string full = Fixed(magnitude, 15);
    // Decimal unless it loses the number or more of its digits than scientific would.
    bool useDecimal =
        !decimal.empty() && SignificantDigits(decimal) > 0 &&
        (decimal == full || magnitude >= 1 || scientific.empty() ||
         SignificantDigits(decimal) >= SignificantDigits(scientific.substr(0, scientific.find('E'))));
    std::string chosen = useDecimal ? decimal : scientific;
    return chosen.empty() ? std::string() : sign + chosen;
}

}  // namespace workbook
