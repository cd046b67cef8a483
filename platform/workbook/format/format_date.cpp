// Date and time sections over 1900 serial numbers, and elapsed times such as [h]:mm.
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/workbook/format/format_section.h"
#include "platform/workbook/model/date_serial.h"

namespace workbook::format_detail {
namespace {

constexpr std::array<const char*, 12> kMonthNames{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};

// The last serial that is a date, 31/12/9999.
constexpr double kLastSerial = 2958465;

// A decoded serial: the calendar date, weekday, clock time and the total seconds since serial 0
// used by elapsed codes.
struct Moment {
    CivilDate date;
    int weekday = 0;  // 0 Sunday; serial 1 counts as a Sunday, as other spreadsheets have it
    int hour = 0, minute = 0, second = 0;
    // day × 86400 + seconds of the rounded time, so serial 1.5 gives 129600.
    double elapsedSeconds = 0;
};

// Left-pads with zeros but never truncates: Padded(5, 2) is "05" and Padded(123, 2) is "123".
std::string Padded(int number, size_t width) {
    std::string text = std::to_string(number);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

std::string AmPmText(const std::string& code, bool afternoon) {
    // "AM/PM" gives AM or PM, "A/P" gives A or P, each in the case it is written in.
    size_t slash = code.find('/');
    return afternoon ? code.substr(slash + 1) : code.substr(0, slash);
}

// The run length picks the form. d or dd gives the day number, ddd the short name and dddd the
// full name. m or mm gives the month number, mmm the short name, mmmm the full name and longer
// runs the initial. y or yy gives two digits, any longer run four. Any code not matched, such as s
// or ss, falls to seconds.
std::string Code(const std::string& code, const Moment& at, bool twelveHour) {
    size_t n = code.size();
    switch (code[0]) {
        case 'd':
            if (n <= 2) return Padded(at.date.day, n);
            return n == 3 ? std::string(kDayNames[static_cast<size_t>(at.weekday)], 3)
                          : kDayNames[static_cast<size_t>(at.weekday)];
        case 'm': {
            const char* name = kMonthNames[static_cast<size_t>(at.date.month - 1)];
            if (n <= 2) return Padded(at.date.month, n);
            if (n == 3) return std::string(name, 3);
            return n == 4 ? std::string(name) : std::string(name, 1);
        }
        case 'y':
            return n <= 2 ? Padded(at.date.year % 100, 2) : Padded(at.date.year, 4);
        case 'h': {
            int hour = at.hour;
            // Twelve-hour clock: hour 0 shows 12 and hour 13 shows 1.
            if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
            return Padded(hour, std::min<size_t>(n, 2));
        }
        case 'n':
            return Padded(at.minute, std::min<size_t>(n, 2));
        case '[': {
            // Elapsed units are floored: 129600 seconds is [h] 36, [m] 2160 and [s] 129600.
            double unit = code[1] == 'h' ? 3600 : code[1] == 'm' ? 60 : 1;
            return std::to_string(static_cast<long long>(std::floor(at.elapsedSeconds / unit)));
        }
        default:
            return Padded(at.second, std::min<size_t>(n, 2));
    }
}

}  // namespace

std::optional<std::string> RenderDate(const Section& section, double serial) {
    // The negated test also rejects NaN. Fractions of the last day, up to but not including
    // kLastSerial + 1, are accepted.
    if (!(serial >= 0 && serial < kLastSerial + 1)) return std::nullopt;
    double day = std::floor(serial);
    // Times are rounded to the second; 23:59:59.6 belongs to the next day.
    auto seconds = static_cast<long>(std::lround((serial - day) * 86400));
    if (seconds >= 86400) {
        day += 1;
        seconds = 0;
    }
    auto date = SerialToDate(day);
    if (!date) return std::nullopt;
    // (day + 6) % 7 makes serial 1 weekday 0, a Sunday, and serial 2 a Monday.
    Moment at{*date,
              static_cast<int>((static_cast<long>(day) + 6) % 7),
              static_cast<int>(seconds / 3600),
              static_cast<int>(seconds / 60 % 60),
              static_cast<int>(seconds % 60),
              day * 86400 + static_cast<double>(seconds)};
    // A single AM/PM or A/P token anywhere switches every h code in the section to the twelve-hour
    // clock.
    bool twelveHour = section.HasToken(TokenKind::AmPm);
    std::string out;
    for (const Token& token : section.tokens) {
        switch (token.kind) {
            case TokenKind::DateCode:
                out += Code(token.text, at, twelveHour);
                break;
            case TokenKind::AmPm:
                out += AmPmText(token.text, at.hour >= 12);
                break;
            // Placeholders and punctuation have no meaning in a date section and print as their
            // own characters.
            case TokenKind::Literal:
            case TokenKind::Digit:
            case TokenKind::DecimalPoint:
            case TokenKind::Comma:
            case TokenKind::Percent:
            case TokenKind::Slash:
                out += token.text;
                break;
            // General, TextValue and Exponent tokens print nothing in a date section.
            default:
                break;
        }
    }
    return out;
}

// Text fills every @ and every General token. Exponent tokens are dropped, and all other tokens,
// digit placeholders included, print as their own characters.
std::string RenderText(const Section& section, std::string_view text) {
    std::string out;
    for (const Token& token : section.tokens) {
        if (token.kind == TokenKind::TextValue || token.kind == TokenKind::General)
            out += text;
        else if (token.kind != TokenKind::Exponent)
            out += token.text;
    }
    return out;
}

}  // namespace workbook::format_detail
