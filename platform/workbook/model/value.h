#pragma once
// A cell's value: empty, number, text, boolean or one of the error values.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace workbook {

enum class ErrorCode { Null, Div0, Value, Ref, Name, Num, NA, Circ };

struct Empty {
    bool operator==(const Empty&) const = default;
};

using Value = std::variant<Empty, double, std::string, bool, ErrorCode>;

// "#DIV/0!" and so on.
const char* ErrorText(ErrorCode code);
// The error literal at the start of text ("#N/A" ...), with the length it takes; #CIRC! is not a literal.
std::optional<std::pair<ErrorCode, size_t>> MatchErrorLiteral(std::string_view text);

inline bool IsEmpty(const Value& v) {
    return std::holds_alternative<Empty>(v);
}
inline bool IsError(const Value& v) {
    return std::holds_alternative<ErrorCode>(v);
}

// The shortest text of at most maxDigits significant digits that reads back as number; 15 is
// what a spreadsheet shows, 17 keeps every bit.
std::string NumberToText(double number, int maxDigits = 15);
// The shortest text that reads back as this very number, with a capital E as the grid writes
// exponents; negative zero keeps its sign. What the edit bar shows and a formula prints.
std::string ExactNumberText(double number);

}  // namespace workbook
