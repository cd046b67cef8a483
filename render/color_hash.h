// The colours of an RTF colour table being written, found again by their table index.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

constexpr int kColorHashSlots = 2000;
constexpr int kColorHashStep = 17;
constexpr int kColorHashProbes = 102;

struct ColorHashSlot {
    std::int32_t color;  // 24 bits
    std::int32_t index;  // -1: empty
};

struct ColorHash {
    std::int32_t limited = 0;  // the document's LimitFontColors
    ColorHashSlot slots[kColorHashSlots];
    std::int32_t slotCount = kColorHashSlots;
    std::int32_t nextIndex = 0;
};

// Every slot empty, the next index 0.
void ColorHashInit(ColorHash* hash, std::int32_t limited);
// Enters the colour with the next index unless it is already there; answers whether it was new. A
// colour that finds no free slot within the probes is not entered and reads as index 0.
bool ColorHashAdd(ColorHash* hash, win::COLORREF color);
// The colour's table index, 0 when it is not in the table.
std::int32_t ColorHashIndex(const ColorHash* hash, win::COLORREF color);
