#pragma once
// What a typed or put text becomes in a cell.
#include <optional>
#include <string>
#include <string_view>

#include "platform/workbook/model/value.h"

namespace workbook {

struct Entry {
    enum class Kind { Blank, Formula, Constant };
    Kind kind = Kind::Blank;
    Value value;               // a constant's value
    std::string formula;       // a formula's text after the "="
    std::string numberFormat;  // a format the entry asks for ("0%", "dd/mm/yyyy"), or empty
};

// "=..." formula, "'..." forced text, TRUE/FALSE, numbers with thousands separators, "£", "%" or
// parentheses for negatives, dd/mm/yyyy dates, anything else text.
Entry ClassifyEntry(std::string_view text);

// A number written as a user would type it ("1,234", "£12.50", "12%", "(3)"); nullopt otherwise.
// Used as well where text is converted to a number in a formula.
std::optional<double> ParseNumberEntry(std::string_view text);

}  // namespace workbook
