/*
 * Converts between calendar dates and 1900 serials by counting days from a fixed epoch with
 * era-based civil calendar arithmetic, then adding one from 1 March 1900 on.
 */
#include "platform/workbook/model/date_serial.h"

#include <cmath>

namespace workbook {
namespace {

// Days from 1 March of year 0 of the proleptic Gregorian calendar.
long DaysFromCivil(long y, long m, long d) {
    // Years start in March so that a leap day falls at a year's end; January and February count in
    // the year before.
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

CivilDate CivilFromDays(long z) {
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    long d = doy - (153 * mp + 2) / 5 + 1;
    long m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate{static_cast<int>(yoe + era * 400 + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

const long kDay0 = DaysFromCivil(1899, 12, 31);     // serial 0
const long kMarch1900 = DaysFromCivil(1900, 3, 1);  // serial 61
constexpr double kLastSerial = 2958465;             // 31/12/9999

}  // namespace

std::optional<double> DateToSerial(int year, int month, int day) {
    if (std::abs(year) > 100000 || std::abs(month) > 1200000 || std::abs(day) > 100000000)
        return std::nullopt;
    // A floor division moves whole years out of month: month 13 gives January of year + 1, and
    // month 0 gives December of year - 1.
    long y = year + (month - 1 >= 0 ? (month - 1) / 12 : -((12 - month) / 12));
    long m = month - (y - year) * 12;
    // Adding day - 1 to the first of the month lets days roll over too.
    long days = DaysFromCivil(y, m, 1) + day - 1;
    // Serials from 1 March 1900 on are one more than the day count, for the phantom 29 February.
    double serial = static_cast<double>(days - kDay0 + (days >= kMarch1900 ? 1 : 0));
    if (serial < 0 || serial > kLastSerial) return std::nullopt;
    return serial;
}

std::optional<CivilDate> SerialToDate(double serial) {
    // The negated test also rejects NaN.
    if (!(serial >= 0) || serial > kLastSerial) return std::nullopt;
    long whole = static_cast<long>(std::floor(serial));
    if (whole == 0) return CivilDate{1900, 1, 0};
    // Serial 60 has no real date, so it is answered directly, and serials above it move back one
    // day.
    if (whole == 60) return CivilDate{1900, 2, 29};
    return CivilFromDays(kDay0 + whole - (whole > 60 ? 1 : 0));
}

}  // namespace workbook
