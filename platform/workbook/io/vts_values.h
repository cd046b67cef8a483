#pragma once
// Checked access to the parts of a workbook file: each throws kDamagedFile when a value is of
// the wrong kind, size or range.
#include <string>
#include <string_view>

#include "platform/workbook/io/json.h"
#include "platform/workbook/model/style.h"

namespace workbook::vts {

inline constexpr const char* kDamagedFile = "The file is damaged";

[[noreturn]] void Damaged();
const json::Object& ObjectOf(const json::Value& value);
// An array of exactly `size` items, or of any size when size is -1.
const json::Array& ArrayOf(const json::Value& value, int size = -1);
const std::string& StringOf(const json::Value& value);
bool BoolOf(const json::Value& value);
double NumberIn(const json::Value& value, double low, double high);
int IntIn(const json::Value& value, int low, int high);
Colour ColourOf(const json::Value& value);
// Sets target from the object's member when there is one.
void ReadBool(const json::Value& object, std::string_view key, bool& target);

}  // namespace workbook::vts
