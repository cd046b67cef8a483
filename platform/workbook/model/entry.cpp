/*
 * Decides what a typed entry is: a formula after '=', text forced by a leading apostrophe, a
 * boolean, a number, a d/m/yyyy date, or otherwise text. A number may carry a sign or surrounding
 * parentheses for a negative, a pound sign, thousands separators, a fraction, an exponent and a
 * trailing percent. A date is accepted only if it names a real day. Percent and date entries also
 * suggest a number format.
 */
#include "platform/workbook/model/entry.h"

#include <cmath>
#include <cstdlib>

#include "platform/workbook/model/date_serial.h"
#include "platform/workbook/model/text_case.h"

namespace workbook {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only spaces and tabs are trimmed.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool TakePrefix(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// The pound sign in UTF-8, or as the single Windows-1252 byte.
bool TakePound(std::string_view& s) {
    return TakePrefix(s, "\xC2\xA3") || TakePrefix(s, "\xA3");
}

// Digits with correctly placed thousands separators, a fraction and an exponent (the exponent
// only without separators).
std::optional<double> ParseUnsigned(std::string_view s) {
    std::string plain;
    size_t i = 0, groupDigits = 0;
    bool separators = false;
    // The first group may have one to three digits and every later one exactly three, so 1,234,567
    // passes while 1234,567 and ,123 fail. An exponent is refused once a separator was seen.
    while (i < s.size() && (IsDigit(s[i]) || s[i] == ',')) {
        if (s[i] == ',') {
            if (plain.empty() || (separators ? groupDigits != 3 : groupDigits > 3)) return std::nullopt;
            separators = true;
            groupDigits = 0;
        } else {
            plain += s[i];
            ++groupDigits;
        }
        ++i;
    }
    // Catches a short last group, as in 12,34.
    if (separators && groupDigits != 3) return std::nullopt;
    if (i < s.size() && s[i] == '.') {
        plain += s[i++];
        while (i < s.size() && IsDigit(s[i])) plain += s[i++];
    }
    // A leading point (.5) or a trailing one (5.) is allowed, but a lone point is not.
    if (plain.empty() || plain == ".") return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E') && !separators) {
        plain += s[i++];
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
        if (i >= s.size() || !IsDigit(s[i])) return std::nullopt;
        while (i < s.size() && IsDigit(s[i])) plain += s[i++];
    }
    if (i != s.size()) return std::nullopt;
    // The separators are gone from plain, so strtod reads the whole of it.
    double value = std::strtod(plain.c_str(), nullptr);
    // An overflowing exponent such as 1e999 is refused.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

struct NumberEntry {
    double value;
    bool percent;
    int decimals;
};

std::optional<NumberEntry> ParseNumber(std::string_view s) {
    s = Trim(s);
    bool negative = false;
    // Parentheses mark a negative amount, with the pound sign and percent inside them.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = Trim(s.substr(1, s.size() - 2));
    } else if (TakePrefix(s, "-")) {
        negative = true;
    } else {
        TakePrefix(s, "+");
    }
    TakePound(s);
    bool percent = !s.empty() && s.back() == '%';
    if (percent) s.remove_suffix(1);
    auto value = ParseUnsigned(s);
    if (!value) return std::nullopt;
    auto point = s.find('.');
    // Counts the characters after the point; the count is used only to pick the percent format.
    int decimals = point == std::string_view::npos ? 0 : static_cast<int>(s.size() - point - 1);
    // 12.5% gives 0.125 with one decimal, so the entry gets the format 0.00%.
    double number = (negative ? -*value : *value) / (percent ? 100 : 1);
    return NumberEntry{number, percent, decimals};
}

// d/m/yyyy with a real day of a real month.
std::optional<double> ParseDate(std::string_view s) {
    int parts[3] = {0, 0, 0};
    size_t digits[3] = {0, 0, 0};
    int part = 0;
    for (char c : s) {
        if (c == '/') {
            if (++part > 2) return std::nullopt;
        } else if (IsDigit(c) && digits[part] < 4) {
            parts[part] = parts[part] * 10 + (c - '0');
            ++digits[part];
        } else {
            return std::nullopt;
        }
    }
    // Day and month take one or two digits, and the year exactly four.
    if (part != 2 || digits[0] == 0 || digits[0] > 2 || digits[1] == 0 || digits[1] > 2 || digits[2] != 4)
        return std::nullopt;
    int day = parts[0], month = parts[1], year = parts[2];
    if (month < 1 || month > 12 || day < 1) return std::nullopt;
    auto serial = DateToSerial(year, month, day);
    auto back = serial ? SerialToDate(*serial) : std::nullopt;
    // The round trip rejects days past the month's end: 31/4/2023 rolls over to 1 May and fails
    // the check.
    if (!back || back->day != day || back->month != month) return std::nullopt;
    return serial;
}

}  // namespace

std::optional<double> ParseNumberEntry(std::string_view text) {
    auto number = ParseNumber(text);
    if (!number) return std::nullopt;
    return number->value;
}

Entry ClassifyEntry(std::string_view text) {
    Entry entry;
    // Empty text keeps the default Entry.
    if (text.empty()) return entry;
    entry.kind = Entry::Kind::Constant;
    if (text.front() == '=') {
        entry.kind = Entry::Kind::Formula;
        entry.formula = std::string(text.substr(1));
    } else if (text.front() == '\'') {
        entry.value = std::string(text.substr(1));
    } else if (EqualNoCase(Trim(text), "TRUE") || EqualNoCase(Trim(text), "FALSE")) {
        // TRUE and FALSE match in any case, ignoring surrounding spaces and tabs.
        entry.value = EqualNoCase(Trim(text), "TRUE");
    } else if (auto number = ParseNumber(text)) {
        entry.value = number->value;
        if (number->percent) entry.numberFormat = number->decimals > 0 ? "0.00%" : "0%";
    } else if (auto date = ParseDate(Trim(text))) {
        entry.value = *date;
        entry.numberFormat = "dd/mm/yyyy";
    } else {
        // Text that is none of the above keeps its surrounding spaces.
        entry.value = std::string(text);
    }
    return entry;
}

}  // namespace workbook
