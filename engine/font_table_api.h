// Reading and writing the format table's records by index, for the C interface.
#pragma once

#include <cstdint>

#include "platform/ole/types.h"

struct CallContext;

// Adds (or finds) the format for an index outside the table, or replaces the record at an index in
// it, keeping every other index; answers the index. The face is read up to its NUL or faceLength,
// whichever comes first.
std::int32_t FontTablePutRecord(CallContext* context, std::int32_t index, std::int32_t family,
                                std::int32_t charSet, const char* face, std::int32_t faceLength,
                                std::int32_t height, std::int32_t width, std::int32_t bold,
                                std::int32_t italic, std::int32_t underline, std::int32_t shadow,
                                std::int32_t raise, std::int32_t strike);

struct FontTableValues {
    ole::BSTR face = nullptr;  // the receiver frees it
    std::int32_t family = 0;
    std::int32_t charSet = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t bold = 0;  // true as -1
    std::int32_t italic = 0;
    std::int32_t strike = 0;
    std::int32_t underline = 0;
    std::int32_t shadow = 0;
    std::int32_t raise = 0;
};
// -1 with the record's values, or 0 for an index outside the table.
std::int32_t FontTableGetRecord(CallContext* context, std::int32_t index, FontTableValues* out);
