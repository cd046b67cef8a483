// A position in the text: a paragraph and a character offset in it, with a cached item.
#pragma once

#include <cstdint>

struct RYXTEXT;

struct TextPos {
    std::int32_t par = 0;
    std::int32_t offset = 0;  // POS_END: the end of the paragraph where an operation accepts it
    std::int32_t item = 0;    // the paragraph's item at this position; 0 when not looked up
};

// Positions compare by paragraph and offset; the item hint plays no part.
bool PosLess(const TextPos& a, const TextPos& b);
bool PosEqual(const TextPos& a, const TextPos& b);
// Brings a position inside the document's text; the item hint is cleared whenever a value changed.
void PosClamp(const RYXTEXT* document, TextPos* position);
