#pragma once
// The worksheet functions by the numbers that binary workbook formulas call them by.
#include <cstdint>
#include <string_view>

namespace workbook::xls {

struct FunctionNumber {
    uint16_t index;
    const char* name;
    uint8_t minArgs;
    uint8_t maxArgs;  // equal to minArgs where the token carries no argument count
};

// Add-in and unknown functions are called through this number, with their name as first argument.
inline constexpr uint16_t kExternalFunction = 255;

const FunctionNumber* FunctionByIndex(uint16_t index);
// The name in upper case.
const FunctionNumber* FunctionByName(std::string_view name);

}  // namespace workbook::xls
