// The paragraph format: indents, spacing, alignment and tab step of one paragraph, set under the
// engine's indent rules. Left edges include the 4-pixel gutter at the document's left.
#pragma once

#include <cstdint>

#include "engine/font_record.h"

struct RYXTEXT;
struct ParRecord;

// The eight values a paragraph format setter takes; VALUE_MIXED leaves a value as it is.
struct ParFormatValues {
    std::int32_t alignment = VALUE_MIXED;
    std::int32_t left = VALUE_MIXED;  // user-level left indent, gutter included
    std::int32_t right = VALUE_MIXED;
    std::int32_t spaceBefore = VALUE_MIXED;
    std::int32_t tabStep = VALUE_MIXED;
    std::int32_t spaceAfter = VALUE_MIXED;
    std::int32_t lineSpacing = VALUE_MIXED;
    std::int32_t firstIndent = VALUE_MIXED;
};

constexpr std::int32_t kAlignMask = 7;
constexpr std::int32_t kMinTextWidth = 40;  // indents that leave no more text width are ignored

// Applies the values to a paragraph outside a table.
void ParSetFormat(const RYXTEXT* document, ParRecord* par, const ParFormatValues& values);
// Applies the values to a paragraph inside the table cell that starts at cellX and is cellWidth wide.
void ParSetFormatInCell(const RYXTEXT* document, ParRecord* par, std::int32_t cellX, std::int32_t cellWidth,
                        const ParFormatValues& values);

// The user-level indents: the left one with the gutter, the right one from the document's width.
std::int32_t ParLeftIndent(const ParRecord* par);
std::int32_t ParRightIndent(const RYXTEXT* document, const ParRecord* par);
