/*
 * Converts between (paragraph, offset) positions and linear counts in which each paragraph break
 * takes two positions. CountBetween clamps both ends and adds the rest of the first paragraph,
 * every paragraph between and the offset in the last; OffsetToPos walks forward, taking off one
 * paragraph and its break at a time.
 */
#include "engine/linear_offsets.h"

#include <algorithm>

#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/text_pos.h"

namespace {

constexpr std::int32_t kParBreakCount = 2;

std::int32_t Length(const RYXTEXT* document, std::int32_t p) {
    return DocPar(document, p)->length;
}

std::int32_t CountBetween(const RYXTEXT* document, TextPos from, TextPos to) {
    if (document->parCount <= 0) return 0;
    PosClamp(document, &from);
    PosClamp(document, &to);
    // Example: from (0,3) to (2,1) with lengths 5 and 4 gives 5-3+2, then 4+2, then 1, so 11.
    if (from.par == to.par) return to.offset - from.offset;
    std::int32_t count = Length(document, from.par) - from.offset + kParBreakCount;
    for (std::int32_t p = from.par + 1; p < to.par; ++p) count += Length(document, p) + kParBreakCount;
    return count + to.offset;
}

}  // namespace

std::int32_t SelCharCount(const RYXTEXT* document) {
    if (PosEqual(document->selStart, document->selEnd)) return 0;
    return CountBetween(document, document->selStart, document->selEnd);
}

std::int32_t CharCountBetween(const RYXTEXT* document, std::int32_t p1, std::int32_t c1, std::int32_t p2,
                              std::int32_t c2) {
    return CountBetween(document, TextPos{p1, c1, 0}, TextPos{p2, c2, 0});
}

void OffsetToPos(const RYXTEXT* document, std::int32_t paragraph, std::int32_t offset, std::int32_t n,
                 std::int32_t* outParagraph, std::int32_t* outOffset) {
    *outParagraph = paragraph;
    *outOffset = offset;
    if (n <= 0 || document->parCount <= 0) return;
    TextPos at{paragraph, offset, 0};
    PosClamp(document, &at);
    // The sum is taken in 64 bits so that a large n cannot overflow before the clamp.
    std::int64_t target = std::int64_t{at.offset} + n;
    std::int32_t p = at.par;
    // Example: lengths 5 and 4, start (0,3), n=4: target 7 exceeds 5, takes off 7 and lands at
    // (1,0); the last paragraph stops the walk and the clamp then holds the offset to its length.
    while (p < document->parCount - 1 && Length(document, p) < target) {
        target -= Length(document, p) + kParBreakCount;
        ++p;
    }
    *outParagraph = p;
    *outOffset = static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 0, Length(document, p)));
}
