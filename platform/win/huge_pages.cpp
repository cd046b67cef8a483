/*
 * Rounds the block inward to whole 2 MB pages and asks madvise for huge pages over those alone.
 */
#include "platform/win/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace win {

void PreferHugePages(void* data, std::size_t size) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    // Example: start 0x1FF000 and size 4 MB give first 0x200000 and last 0x400000, so one huge
    // page.
    const std::uintptr_t last = (start + size) & ~(kHugePage - 1);
    if (!data || last <= first) return;
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace win
