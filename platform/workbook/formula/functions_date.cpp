// Dates as 1900 serial numbers.
#include <cmath>

#include "platform/workbook/formula/functions.h"
#include "platform/workbook/model/date_serial.h"

namespace workbook {
namespace {

// Shared by YEAR, MONTH and DAY. It reads one required number as a serial and returns the chosen
// part of its date. A serial that SerialToDate cannot turn into a date gives #NUM!.
template <typename Part>
Operand DatePart(Evaluator& ev, const std::vector<ExprPtr>& args, Part part) {
    auto n = ev.Numbers(args, {kRequired});
    if (auto* error = std::get_if<ErrorCode>(&n)) return ValueOperand(*error);
    auto date = SerialToDate(std::get<std::vector<double>>(n)[0]);
    if (!date) return ValueOperand(ErrorCode::Num);
    return ValueOperand(static_cast<double>(part(*date)));
}

}  // namespace

// Years 0 to 1899 count from 1900; months and days outside their range roll over.
Operand FnDate(Evaluator& ev, const std::vector<ExprPtr>& args) {
    // All three arguments are required and are truncated toward zero, so DATE with 2.9 as the
    // month uses 2.
    auto n = ev.Numbers(args, {kRequired, kRequired, kRequired});
    if (auto* error = std::get_if<ErrorCode>(&n)) return ValueOperand(*error);
    const auto& v = std::get<std::vector<double>>(n);
    double year = std::trunc(v[0]), month = std::trunc(v[1]), day = std::trunc(v[2]);
    // A year of 5 reads as 1905 and a year of 0 as 1900. A negative year stays negative and is
    // rejected just below.
    if (year >= 0 && year < 1900) year += 1900;
    // These limits keep the casts to int in range before DateToSerial applies the roll-over of
    // months and days.
    if (year < 0 || year >= 10000 || std::fabs(month) > 1e6 || std::fabs(day) > 1e8)
        return ValueOperand(ErrorCode::Num);
    auto serial = DateToSerial(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    // DateToSerial can still refuse a combination, for example one that rolls outside the
    // supported years.
    if (!serial) return ValueOperand(ErrorCode::Num);
    return ValueOperand(*serial);
}

Operand FnYear(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return DatePart(ev, args, [](const CivilDate& d) { return d.year; });
}

Operand FnMonth(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return DatePart(ev, args, [](const CivilDate& d) { return d.month; });
}

Operand FnDay(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return DatePart(ev, args, [](const CivilDate& d) { return d.day; });
}

}  // namespace workbook
