#include "platform/workbook/formula/rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace workbook {
namespace {

// Room for any double or whole number written out, with its exponent.
constexpr size_t kTextRoom = 64;

// d.dddddddddddddde±x: the 15 significant digits and the decimal exponent, rounded from the exact
// binary value as printf's %.14e rounds it; the end of the text.
char* FifteenDigitText(double number, char (&text)[kTextRoom]) {
    return std::to_chars(text, text + kTextRoom, number, std::chars_format::scientific, 14).ptr;
}

// The nearest double, false where the text lies beyond the doubles' range.
bool ReadNumber(const char* text, const char* end, double& number) {
    return std::from_chars(text, end, number).ec == std::errc();
}

}  // namespace

double ToFifteenDigits(double number) {
    if (number == 0 || !std::isfinite(number)) return number;
    char text[kTextRoom];
    // The largest numbers would round up past the largest double; they stay as they are.
    double rounded = number;
    return ReadNumber(text, FifteenDigitText(number, text), rounded) ? rounded : number;
}

int CompareRoundedToFifteenDigits(double a, double b) {
    const double left = ToFifteenDigits(a), right = ToFifteenDigits(b);
    return left < right ? -1 : (left > right ? 1 : 0);
}

double RoundToDigits(double number, int digits, RoundMode mode) {
    if (number == 0 || !std::isfinite(number)) return number;
    char text[kTextRoom];
    *FifteenDigitText(std::fabs(number), text) = '\0';
    // The 15 digits without the point, and how many of them stand before the rounding place.
    char mantissa[15];
    mantissa[0] = text[0];
    std::copy(text + 2, text + 16, mantissa + 1);
    const int exponent = std::atoi(text + 17);
    const long keep = static_cast<long>(exponent) + 1 + digits;
    if (keep >= 15) return ToFifteenDigits(number);
    const long rest = keep > 0 ? keep : 0;
    bool up = false;
    switch (mode) {
        case RoundMode::HalfAwayFromZero:
            up = keep >= 0 && mantissa[rest] >= '5';
            break;
        case RoundMode::AwayFromZero:
            up = std::any_of(mantissa + rest, mantissa + 15, [](char c) { return c != '0'; });
            break;
        case RoundMode::TowardZero:
            break;
    }
    // The kept digits as a whole number (at most 14 digits, exact), scaled back by the power of
    // ten of the rounding place as a decimal text is read.
    long long whole = 0;
    for (long i = 0; i < keep; ++i) whole = whole * 10 + (mantissa[i] - '0');
    if (up) whole += 1;
    char scaled[kTextRoom];
    char* end = std::to_chars(scaled, scaled + kTextRoom / 2, whole).ptr;
    *end++ = 'e';
    end = std::to_chars(end, scaled + kTextRoom - 1, -digits).ptr;
    *end = '\0';
    // Past the doubles' range: infinity or zero, as strtod reads it.
    double result = 0;
    if (!ReadNumber(scaled, end, result)) result = std::strtod(scaled, nullptr);
    return number < 0 ? -result : result;
}

}  // namespace workbook
