// One page of the document's page table and of the print formatter's page list.
#pragma once

#include <cstdint>

#include "engine/dyn_array.h"

struct PageEntry {
    std::int32_t end = 0;        // document y where the page ends and the next begins
    std::int32_t firstLine = 0;  // index, within the first paragraph, of the page's first line
    std::int32_t firstPar = 0;   // paragraph holding the page's first line
};

constexpr unsigned kPageListStep = 10;

inline PageEntry* PageAt(const DynArray* pages, std::int32_t index) {
    return DAAt<PageEntry>(pages, static_cast<std::uint32_t>(index));
}
