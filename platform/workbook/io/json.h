#pragma once
// A small JSON reader and the pieces of a writer, enough for the workbook file. Objects keep
// their keys in file order; the reader refuses malformed text and nesting deeper than kMaxDepth.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace workbook::json {

inline constexpr int kMaxDepth = 64;

struct Value;
using Array = std::vector<Value>;
// Keys and values side by side, in file order.
struct Object {
    std::vector<std::string> keys;
    std::vector<Value> values;
};

struct Null {};

struct Value {
    std::variant<Null, bool, double, std::string, Array, Object> data;

    bool IsNull() const { return std::holds_alternative<Null>(data); }
    // Null when the value is of another kind; the value keeps ownership.
    const bool* AsBool() const { return std::get_if<bool>(&data); }
    const double* AsNumber() const { return std::get_if<double>(&data); }
    const std::string* AsString() const { return std::get_if<std::string>(&data); }
    const Array* AsArray() const { return std::get_if<Array>(&data); }
    const Object* AsObject() const { return std::get_if<Object>(&data); }
    // The member of an object with this key (the first, if repeated); null when absent.
    const Value* Member(std::string_view key) const;
};

// nullopt when the text is not one well-formed JSON value.
std::optional<Value> Parse(std::string_view text);

// A string literal with its quotes; bytes of 0x80 and above pass through as they are.
std::string Quote(std::string_view text);
// A number that reads back to the same double.
std::string Number(double value);

}  // namespace workbook::json
