/*
 * Turns values into the number, text or truth value an operator wants, and orders two values for
 * comparison. Each conversion passes an error through unchanged and treats any other alternative,
 * such as empty, as 0, "" or FALSE. CompareValues first gives an empty side the shape of the other
 * through EmptyLike, then ranks the kinds, so only values of one kind reach the typed comparisons.
 */
#include "platform/workbook/formula/coercion.h"

#include <cmath>

#include "platform/workbook/formula/rounding.h"
#include "platform/workbook/model/entry.h"
#include "platform/workbook/model/text_case.h"

namespace workbook {
namespace {

// 0 number, 1 text, 2 boolean.
int Rank(const Value& v) {
    // Whatever is neither text nor boolean ranks 0, so errors and empties rank with numbers;
    // CompareValues clears empties before ranking and takes no errors.
    if (std::holds_alternative<std::string>(v)) return 1;
    if (std::holds_alternative<bool>(v)) return 2;
    return 0;
}

// The empty value in the shape of the other side.
Value EmptyLike(const Value& other) {
    // CompareValues returns before calling this when both sides are empty, so the default 0.0 here
    // answers only a numeric other side.
    switch (Rank(other)) {
        case 1:
            return std::string();
        case 2:
            return false;
        default:
            return 0.0;
    }
}

}  // namespace

OrError<double> ToNumber(const Value& value) {
    if (auto* e = std::get_if<ErrorCode>(&value)) return *e;
    if (auto* d = std::get_if<double>(&value)) return *d;
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (auto* s = std::get_if<std::string>(&value)) {
        // Text is read the way ParseNumberEntry reads a typed entry; text it rejects is #VALUE!,
        // never 0.
        if (auto number = ParseNumberEntry(*s)) return *number;
        return ErrorCode::Value;
    }
    return 0.0;
}

OrError<std::string> ToText(const Value& value) {
    if (auto* e = std::get_if<ErrorCode>(&value)) return *e;
    if (auto* d = std::get_if<double>(&value)) return NumberToText(*d);
    if (auto* b = std::get_if<bool>(&value)) return std::string(*b ? "TRUE" : "FALSE");
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return std::string();
}

OrError<bool> ToBoolean(const Value& value) {
    if (auto* e = std::get_if<ErrorCode>(&value)) return *e;
    if (auto* d = std::get_if<double>(&value)) return *d != 0;
    if (auto* b = std::get_if<bool>(&value)) return *b;
    if (auto* s = std::get_if<std::string>(&value)) {
        // Case is ignored, so "true" and "False" convert; any other text, even "1", is #VALUE!.
        if (EqualNoCase(*s, "TRUE")) return true;
        if (EqualNoCase(*s, "FALSE")) return false;
        return ErrorCode::Value;
    }
    return false;
}

int CompareValues(const Value& a, const Value& b) {
    if (IsEmpty(a) && IsEmpty(b)) return 0;
    // Empty against "abc" compares "" with "abc", and empty against 5 compares 0 with 5.
    if (IsEmpty(a)) return CompareValues(EmptyLike(b), b);
    if (IsEmpty(b)) return CompareValues(a, EmptyLike(a));
    if (Rank(a) != Rank(b)) return Rank(a) < Rank(b) ? -1 : 1;
    // With the ranks equal and errors kept out by the precondition, b holds the same alternative
    // as a, so std::get does not throw. Booleans subtract to -1, 0 or 1, FALSE coming before TRUE.
    if (auto* x = std::get_if<double>(&a)) return CompareFifteenDigits(*x, std::get<double>(b));
    if (auto* x = std::get_if<std::string>(&a)) return CompareNoCase(*x, std::get<std::string>(b));
    return static_cast<int>(std::get<bool>(a)) - static_cast<int>(std::get<bool>(b));
}

Value NumberResult(double number) {
    // Overflow in any arithmetic ends here as #NUM!; 1e308 * 10 is infinity and so #NUM!.
    if (!std::isfinite(number)) return ErrorCode::Num;
    return number == 0 ? 0.0 : number;  // no negative zero
}

}  // namespace workbook
