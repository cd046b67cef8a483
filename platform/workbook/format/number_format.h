#pragma once
// Number formats: up to four sections (positive; negative; zero; text) of digit placeholders
// 0 # ?, thousands and scaling commas, decimal point, %, E+ exponents, fractions, quoted and
// escaped literals, _x spaces, colours such as [Red], date and time codes and @ for the text.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/workbook/model/style.h"
#include "platform/workbook/model/value.h"

namespace workbook {

// The formats the tool-bar buttons apply.
inline constexpr const char* kCurrencyFormat = "\xC2\xA3#,##0.00;[Red]-\xC2\xA3#,##0.00";
inline constexpr const char* kFixedFormat = "#,##0.00";
inline constexpr const char* kFractionFormat = "# ?/?";
inline constexpr const char* kPercentFormat = "0%";

// General shows a number in at most this many characters.
inline constexpr int kGeneralWidth = 11;

struct FormattedValue {
    std::string text;              // UTF-8
    std::optional<Colour> colour;  // set by a colour code such as [Red]
    bool numeric = false;          // a number or date, which shows #### when it does not fit
    bool operator==(const FormattedValue&) const = default;
};

// The value as the format shows it, however long.
FormattedValue FormatValue(const Value& value, std::string_view format);

// The value as a cell that holds widthChars characters shows it: General numbers lose decimals or
// turn scientific to fit, other numbers that do not fit become a row of "#".
FormattedValue FormatValueForWidth(const Value& value, std::string_view format, int widthChars);

// The same with the text measured by the caller (in any unit, against available).
using TextMeasure = std::function<double(std::string_view text)>;
FormattedValue FormatValueForWidth(const Value& value, std::string_view format, double available,
                                   const TextMeasure& measure);

// A General number in at most maxChars characters; empty when it cannot be done.
std::string FormatGeneral(double number, int maxChars = kGeneralWidth);

}  // namespace workbook
