/*
 * Checked accessors for the parsed JSON tree. Each returns the value in the kind asked for, or
 * throws the damaged-file error through Damaged, which never returns, so callers can use the
 * result without further tests.
 */
#include "platform/workbook/io/vts_values.h"

#include <cmath>

#include "platform/workbook/model/workbook_error.h"

namespace workbook::vts {

void Damaged() {
    throw WorkbookError(kDamagedFile);
}

const json::Object& ObjectOf(const json::Value& value) {
    const json::Object* object = value.AsObject();
    if (!object) Damaged();
    return *object;
}

const json::Array& ArrayOf(const json::Value& value, int size) {
    const json::Array* array = value.AsArray();
    if (!array || (size >= 0 && array->size() != static_cast<size_t>(size))) Damaged();
    return *array;
}

const std::string& StringOf(const json::Value& value) {
    const std::string* text = value.AsString();
    if (!text) Damaged();
    return *text;
}

bool BoolOf(const json::Value& value) {
    const bool* flag = value.AsBool();
    if (!flag) Damaged();
    return *flag;
}

double NumberIn(const json::Value& value, double low, double high) {
    const double* number = value.AsNumber();
    // The range test is written in negated form, so a NaN, which fails both comparisons, is
    // rejected too.
    if (!number || !(*number >= low && *number <= high)) Damaged();
    return *number;
}

int IntIn(const json::Value& value, int low, int high) {
    double number = NumberIn(value, low, high);
    // A value such as 2.5 makes the file damaged. The range check runs first, so the cast always
    // fits an int.
    if (number != std::floor(number)) Damaged();
    return static_cast<int>(number);
}

Colour ColourOf(const json::Value& value) {
    return static_cast<Colour>(IntIn(value, 0, static_cast<int>(kMaxColour)));
}

void ReadBool(const json::Value& object, std::string_view key, bool& target) {
    if (const json::Value* member = object.Member(key)) target = BoolOf(*member);
}

}  // namespace workbook::vts
