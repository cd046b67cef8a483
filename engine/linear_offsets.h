// Linear offsets: the text counted as one position per character and two per paragraph break, as
// the host sees it through SelStart, SelLength and TextLength.
#pragma once

#include <cstdint>

struct RYXTEXT;

// The positions between selection start and end (0 when they are equal).
std::int32_t SelCharCount(const RYXTEXT* document);
// The positions between (p1, c1) and (p2, c2).
std::int32_t CharCountBetween(const RYXTEXT* document, std::int32_t p1, std::int32_t c1, std::int32_t p2,
                              std::int32_t c2);
// The position n linear positions after (paragraph, offset); a target inside a paragraph break lands
// at the start of the next paragraph, one beyond the text at the end of the last paragraph.
void OffsetToPos(const RYXTEXT* document, std::int32_t paragraph, std::int32_t offset, std::int32_t n,
                 std::int32_t* outParagraph, std::int32_t* outOffset);
