#pragma once
// Decimal rounding as a spreadsheet does it: the number is first taken to 15 significant digits,
// so that 1.005 rounds to 1.01 although its binary value lies a hair below.
namespace workbook {

enum class RoundMode { HalfAwayFromZero, AwayFromZero, TowardZero };

double RoundToDigits(double number, int digits, RoundMode mode);

}  // namespace workbook
