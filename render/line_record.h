// A display line of a paragraph, as line breaking leaves it for the painter, the printer and the
// cursor code.
#pragma once

#include <cstdint>

struct LineRecord {
    std::int32_t printerWidth = 0;  // text width, trailing blanks at the printer's blank width
    std::int32_t screenWidth = 0;   // the same at the screen's blank width; alignment uses it
    std::int32_t height = 0;
    std::int32_t ascent = 0;     // line top to baseline
    std::int32_t start = 0;      // offset of the first character in the paragraph text
    std::int32_t itemCount = 0;  // items on the line, a split word's pieces included
    std::int32_t gaps = 1;       // justification gaps, at least 1
    std::int32_t lastTab = -1;   // index within the line of its last tab
    // The runs in force at the line's start, so that painting can begin at any line.
    std::int32_t fontRun = 0;
    std::int32_t colorRun = 0;
    std::int32_t hTagRun = 0;
    std::int32_t nTagRun = 0;
    std::int32_t pageBreak = 0;  // 1: the line holds a page break
};
