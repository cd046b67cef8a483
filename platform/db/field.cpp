/*
 * Reads one field of a table's current record and converts field values between integer, real,
 * text and null. A TField holds only its table, name and column index, and each access asks the
 * table for the current value, so it follows record moves. ValueAsString and ValueAsInteger work
 * directly on the FieldValue variant. A failed integer conversion raises EConvertError quoting the
 * value's text. A null value gives empty text and zero.
 */
#include "platform/db/field.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/db/database_error.h"
#include "platform/db/table.h"

namespace db {

namespace {

// Only spaces and tabs are trimmed, so " 12\t" converts, but other blanks such as a line end make
// the text invalid.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

[[noreturn]] void NotAnInteger(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid integer value");
}

}  // namespace

TField::TField(const TTable& table, std::string fieldName, int index)
    : table_(table), fieldName_(std::move(fieldName)), index_(index) {}

const FieldValue& TField::Value() const {
    return table_.CurrentValue(index_);
}

bool TField::IsNull() const {
    return std::holds_alternative<std::monostate>(Value());
}

std::string TField::AsString() const {
    return ValueAsString(Value());
}

int TField::AsInteger() const {
    return ValueAsInteger(Value());
}

std::string ValueAsString(const FieldValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value)) {
        char buffer[32];
        // %.15g keeps 15 significant digits, for example 0.1 -> "0.1" and 1e20 -> "1e+20".
        std::snprintf(buffer, sizeof buffer, "%.15g", *real);
        return buffer;
    }
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return {};
}

int ValueAsInteger(const FieldValue& value) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        // A 64-bit value outside the int range, such as 3000000000, fails instead of being
        // truncated.
        if (*integer < kMin || *integer > kMax) NotAnInteger(std::to_string(*integer));
        return static_cast<int>(*integer);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        // nearbyint rounds in the current rounding mode, which is to nearest even by default: 2.5
        // -> 2, 3.5 -> 4. The negated test also rejects NaN, because every comparison with NaN is
        // false.
        const double rounded = std::nearbyint(*real);
        if (!(rounded >= kMin && rounded <= kMax)) NotAnInteger(ValueAsString(value));
        return static_cast<int>(rounded);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        std::string_view digits = TrimBlanks(*text);
        // from_chars rejects a leading '+', so a single '+' is dropped. "+-5" keeps its plus and
        // fails, and a lone "+" also fails.
        if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
        int result = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
        // Empty text, a value out of range and trailing characters (as in "12a") all fail. The
        // message quotes the untrimmed text.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            NotAnInteger(*text);
        return result;
    }
    // A null value converts to 0.
    return 0;
}

}  // namespace db
