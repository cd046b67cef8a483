#pragma once
// Decimal rounding as a spreadsheet does it: the number is first taken to 15 significant digits,
// so that 1.005 rounds to 1.01 although its binary value lies a hair below.
namespace workbook {

enum class RoundMode { HalfAwayFromZero, AwayFromZero, TowardZero };

double RoundToDigits(double number, int digits, RoundMode mode);

// The number taken to 15 significant digits, as comparisons see it: 0.1 + 0.2 equals 0.3.
double ToFifteenDigits(double number);
// -1, 0 or 1: the order of two numbers taken to 15 significant digits, decided without rounding
// whenever they are equal or too far apart for rounding to change their order.
int CompareFifteenDigits(double a, double b);

}  // namespace workbook
