// A display line of a paragraph, as line breaking leaves it for the painter, the printer and the
// cursor code.
#pragma once

#include <cstdint>

#include "engine/par_replace.h"

// Every paragraph keeps a record for each of its lines, so a record takes 32 bytes: offsets, item
// counts and run indexes within a paragraph of at most 30,000 characters fit 16 bits, while widths
// and heights keep 32.
struct LineRecord {
    std::int32_t printerWidth = 0;  // text width, trailing blanks at the printer's blank width
    std::int32_t screenWidth = 0;   // the same at the screen's blank width; alignment uses it
    std::int32_t height = 0;
    std::int32_t ascent = 0;           // line top to baseline
    std::int16_t start = 0;            // offset of the first character in the paragraph text
    std::uint16_t itemCount : 15 = 0;  // items on the line, a split word's pieces included
    std::uint16_t pageBreak : 1 = 0;   // 1: the line holds a page break
    std::int16_t gaps = 1;             // justification gaps, at least 1
    std::int16_t lastTab = -1;         // index within the line of its last tab
    // The runs in force at the line's start, so that painting can begin at any line.
    std::uint16_t fontRun = 0;
    std::uint16_t colorRun = 0;
    std::uint16_t hTagRun = 0;
    std::uint16_t nTagRun = 0;
};
static_assert(sizeof(LineRecord) == 32);
static_assert(kMaxParLength < (1 << 15));
