// The border word of a paragraph: its sides, line style and shadow, the marks that layout keeps in
// it, and the spacing that neighbouring borders need.
#pragma once

#include <cstdint>

struct ParRecord;

// Sides.
constexpr std::int32_t kBorderLeft = 0x1;
constexpr std::int32_t kBorderRight = 0x2;
constexpr std::int32_t kBorderTop = 0x4;
constexpr std::int32_t kBorderBottom = 0x8;
constexpr std::int32_t kBorderSides = 0xF;
// Layout marks: the top or bottom line is drawn.
constexpr std::int32_t kBorderTopDrawn = 0x10;
constexpr std::int32_t kBorderBottomDrawn = 0x20;
// Line style (bits 8 to 10) and shadow (bit 11).
constexpr int kBorderStyleShift = 8;
constexpr std::int32_t kBorderStyleMask = 0x7;
constexpr std::int32_t kBorderShadow = 0x800;
constexpr std::int32_t kBorderLook = 0xF00;  // style and shadow together
// What the property codes show and take: marks and bit 31 cleared.
constexpr std::int32_t kBorderPropMask = 0x7FFFFF0F;

// Line styles.
constexpr std::int32_t kBorderSingle = 0;
constexpr std::int32_t kBorderThick = 1;
constexpr std::int32_t kBorderDouble = 2;

// Packs sides, style and shadow; the shadow counts when the flag's low 16 bits are nonzero.
std::int32_t MakeBorderWord(std::int32_t sides, std::int32_t style, std::int32_t shadow);
struct BorderParts {
    std::int16_t sides;
    std::int16_t style;
    std::int16_t shadow;
};
BorderParts SplitBorderWord(std::int32_t word);

// The width of the word's lines: 1 single, 2 thick, 3 double (other styles draw as single).
std::int32_t BorderLineWidth(std::int32_t word);

// Sets the drawing marks of two neighbours (either may be none: above the first, below the last)
// and answers the extra vertical space in pixels that their borders need between them.
std::int32_t BorderJoinSpacing(ParRecord* upper, ParRecord* lower);
