#include "platform/workbook/formula/rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace workbook {

double ToFifteenDigits(double number) {
    if (number == 0 || !std::isfinite(number)) return number;
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", number);
    // The largest numbers would round up past the largest double; they stay as they are.
    const double rounded = std::strtod(text, nullptr);
    return std::isfinite(rounded) ? rounded : number;
}

int CompareRoundedToFifteenDigits(double a, double b) {
    const double left = ToFifteenDigits(a), right = ToFifteenDigits(b);
    return left < right ? -1 : (left > right ? 1 : 0);
}

double RoundToDigits(double number, int digits, RoundMode mode) {
    if (number == 0 || !std::isfinite(number)) return number;
    // d.dddddddddddddde±x: 15 significant digits and the decimal exponent.
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(number));
    std::string mantissa = std::string(1, text[0]) + std::string(text + 2, 14);
    int exponent = std::atoi(text + 17);
    // How many of the 15 digits stand before the rounding place.
    long keep = static_cast<long>(exponent) + 1 + digits;
    if (keep >= 15) return ToFifteenDigits(number);
    std::string kept = keep > 0 ? mantissa.substr(0, static_cast<size_t>(keep)) : std::string();
    std::string rest = keep > 0 ? mantissa.substr(static_cast<size_t>(keep)) : mantissa;
    bool up = false;
    switch (mode) {
        case RoundMode::HalfAwayFromZero:
            up = keep >= 0 && rest[0] >= '5';
            break;
        case RoundMode::AwayFromZero:
            up = rest.find_first_not_of('0') != std::string::npos;
            break;
        case RoundMode::TowardZero:
            break;
    }
    // The kept digits as a whole number, scaled back by the power of ten of the rounding place.
    double whole = kept.empty() ? 0 : std::strtod(kept.c_str(), nullptr);
    if (up) whole += 1;
    std::string scaled = std::to_string(static_cast<long long>(whole)) + "e" + std::to_string(-digits);
    double result = std::strtod(scaled.c_str(), nullptr);
    return number < 0 ? -result : result;
}

}  // namespace workbook
