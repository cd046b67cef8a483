#pragma once
// Dates as 1900 serial numbers: 1 is 1 January 1900 and, as in the files other spreadsheets write,
// serial 60 is the 29 February 1900 that the calendar never had, so later serials match theirs.
#include <optional>

namespace workbook {

struct CivilDate {
    int year = 1900;
    int month = 1;
    int day = 0;
};

// Months and days outside their range roll over (month 13 is January of the next year, day 0
// the last day of the month before). nullopt before serial 0 or after 31/12/9999.
std::optional<double> DateToSerial(int year, int month, int day);
// The date of the serial's whole part; nullopt for negative serials or past 9999.
std::optional<CivilDate> SerialToDate(double serial);

}  // namespace workbook
