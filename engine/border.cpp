/*
 * Packs and splits paragraph border words and works out the vertical space that borders need
 * between neighbouring paragraphs. BorderJoinSpacing takes an upper and a lower paragraph, either
 * of which may be null at the document's ends. It writes the top-drawn and bottom-drawn marks into
 * each paragraph's border word and returns the extra pixels. A shadow widens only the upper
 * paragraph's bottom line, and the gap is 1 where a line meets text and 2 between separate boxes.
 */
#include "engine/border.h"

#include "engine/paragraph.h"

namespace {

constexpr std::int32_t kShadowWidth = 3;
constexpr std::int32_t kJoinGap = 1;   // between a line and the neighbour's text
constexpr std::int32_t kBoxesGap = 2;  // between two separate boxes

std::int32_t ShadowWidth(std::int32_t word) {
    return (word & kBorderShadow) != 0 ? kShadowWidth : 0;
}
bool Has(std::int32_t word, std::int32_t side) {
    return (word & side) != 0;
}
// Sets or clears one mark bit and leaves the sides, style and shadow bits as they are.
void SetMark(ParRecord* par, std::int32_t mark, bool on) {
    par->border = on ? (par->border | mark) : (par->border & ~mark);
}

// The upper one is the last paragraph.
std::int32_t LastSpacing(ParRecord* upper) {
    // A double bottom line with a shadow needs 3 + 3 = 6 pixels, and a paragraph without a bottom
    // side needs 0.
    const bool bottom = Has(upper->border, kBorderBottom);
    SetMark(upper, kBorderBottomDrawn, bottom);
    return bottom ? BorderLineWidth(upper->border) + ShadowWidth(upper->border) : 0;
}

// The lower one is the first paragraph.
std::int32_t FirstSpacing(ParRecord* lower) {
    const bool top = Has(lower->border, kBorderTop);
    SetMark(lower, kBorderTopDrawn, top);
    // The bottom mark follows the bottom side here. A later join with this paragraph as the upper
    // one sets it again.
    SetMark(lower, kBorderBottomDrawn, Has(lower->border, kBorderBottom));
    // The top line gets no shadow width, only its own width plus the gap to the text.
    return top ? BorderLineWidth(lower->border) + kJoinGap : 0;
}

}  // namespace

std::int32_t MakeBorderWord(std::int32_t sides, std::int32_t style, std::int32_t shadow) {
    // For example, sides 0xC, style 2 and a shadow give look 0xA and word 0xA0C; the marks are
    // never set.
    const std::int32_t look = ((shadow & 0xFFFF) != 0 ? 8 : 0) | (style & kBorderStyleMask);
    return (look << kBorderStyleShift) | (sides & kBorderSides);
}

BorderParts SplitBorderWord(std::int32_t word) {
    // The marks and any bits above 11 are dropped, and the shadow comes back as 0 or 1.
    return BorderParts{static_cast<std::int16_t>(word & kBorderSides),
                       static_cast<std::int16_t>((word >> kBorderStyleShift) & kBorderStyleMask),
                       static_cast<std::int16_t>(Has(word, kBorderShadow) ? 1 : 0)};
}

std::int32_t BorderLineWidth(std::int32_t word) {
    switch ((word >> kBorderStyleShift) & kBorderStyleMask) {
        case kBorderThick:
            return 2;
        case kBorderDouble:
            return 3;
        default:
            return 1;
    }
}

std::int32_t BorderJoinSpacing(ParRecord* upper, ParRecord* lower) {
    // At both ends with no paragraph there is nothing to space.
    if (upper == nullptr && lower == nullptr) return 0;
    if (lower == nullptr) return LastSpacing(upper);
    if (upper == nullptr) return FirstSpacing(lower);

    const std::int32_t up = upper->border;
    const std::int32_t low = lower->border;
    // Paragraphs count as alike only with the same left edge, the same width and the same style
    // and shadow.
    const bool differ = upper->left != lower->left || upper->width != lower->width ||
                        (up & kBorderLook) != (low & kBorderLook);
    const bool upperBottom = Has(up, kBorderBottom);
    const bool lowerTop = Has(low, kBorderTop);
    // Where two alike paragraphs meet, one box goes round both: the line between them is not drawn.
    SetMark(lower, kBorderTopDrawn, lowerTop && (differ || !upperBottom));
    SetMark(upper, kBorderBottomDrawn, upperBottom && (differ || !lowerTop));

    // The shadow adds only to the upper paragraph's bottom line.
    const std::int32_t upperLine = BorderLineWidth(up) + ShadowWidth(up);
    const std::int32_t lowerLine = BorderLineWidth(low);
    if (differ) {
        const std::int32_t sum = (upperBottom ? upperLine : 0) + (lowerTop ? lowerLine : 0);
        // Separate boxes add both lines plus 2: a thick bottom line with a shadow (2 + 3) over a
        // single top line (1) gives 8.
        return sum != 0 ? sum + kBoxesGap : 0;
    }
    // One box goes round both paragraphs and no line is drawn between them, so no space is added.
    if (upperBottom && lowerTop) return 0;
    // Only the upper paragraph's bottom line is drawn, so its width plus 1 separates it from the
    // lower text.
    if (upperBottom) return upperLine + kJoinGap;
    if (lowerTop) return lowerLine + kJoinGap;
    return 0;
}
