// Which items a text replacement touches: the ones that must be built again, with the text they
// covered.
#pragma once

#include <cstdint>

struct ParRecord;

struct TouchedItems {
    std::int32_t first = 0;  // the first item touched
    std::int32_t count = 0;  // items touched
    std::int32_t start = 0;  // offset of the first one
    std::int32_t end = 0;    // offset after the last one, before the replacement
};

// For replacing [offset, offset + removed): from the first item that ends after the offset (or at it,
// when it is a word, which the new text may extend) to the one that holds the end of the range.
TouchedItems FindTouchedItems(const ParRecord* par, std::int32_t offset, std::int32_t removed);
