#pragma once
// Decimal rounding as a spreadsheet does it: the number is first taken to 15 significant digits,
// so that 1.005 rounds to 1.01 although its binary value lies a hair below.
#include <algorithm>
#include <cmath>

namespace workbook {

enum class RoundMode { HalfAwayFromZero, AwayFromZero, TowardZero };

double RoundToDigits(double number, int digits, RoundMode mode);

// The number taken to 15 significant digits, as comparisons see it: 0.1 + 0.2 equals 0.3.
double ToFifteenDigits(double number);
// The order of two near numbers taken to 15 significant digits, by rounding both.
int CompareRoundedToFifteenDigits(double a, double b);

// -1, 0 or 1: the order of two numbers taken to 15 significant digits, decided without rounding
// whenever they are equal or too far apart for rounding to change their order. Rounding moves a
// number by at most half a unit in its 15th digit, 5e-15 of its size, and keeps order; numbers
// further apart than both moves together stay strictly in order. NaN, infinities and near
// neighbours take the rounding.
inline int CompareFifteenDigits(double a, double b) {
    if (a == b) return 0;
    if (std::fabs(a - b) > 2e-14 * std::max(std::fabs(a), std::fabs(b))) return a < b ? -1 : 1;
    return CompareRoundedToFifteenDigits(a, b);
}

}  // namespace workbook
