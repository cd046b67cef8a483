/*
 * Each header and footer slot holds its own malloc'd copy. Setting frees the old text and stores a
 * copy, getting returns a fresh copy for the caller to free, and the destructor frees all eight.
 */
#include "engine/header_footer.h"

#include <cstdlib>
#include <cstring>

namespace {

// A null text copies as an empty string; failed allocation returns none.
char* CopyText(const char* text) {
    if (text == nullptr) text = "";
    const std::size_t length = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy != nullptr) std::memcpy(copy, text, length + 1);
    return copy;
}

// The old text is freed before copying, so a failed copy leaves the slot empty, which reads back
// as an empty text.
void Store(char** slots, int slot, const char* text) {
    if (slot < 0 || slot >= kHeaderFooterSlots) return;
    std::free(slots[slot]);
    slots[slot] = CopyText(text);
}

char* Fetch(char* const* slots, int slot) {
    const bool inside = slot >= 0 && slot < kHeaderFooterSlots;
    return CopyText(inside ? slots[slot] : nullptr);
}

}  // namespace

HeaderFooter::~HeaderFooter() {
    for (int i = 0; i < kHeaderFooterSlots; ++i) {
        std::free(headers[i]);
        std::free(footers[i]);
    }
}

void HeaderFooter::SetHeader(int slot, const char* text) {
    Store(headers, slot, text);
}

void HeaderFooter::SetFooter(int slot, const char* text) {
    Store(footers, slot, text);
}

char* HeaderFooter::GetHeader(int slot) const {
    return Fetch(headers, slot);
}

char* HeaderFooter::GetFooter(int slot) const {
    return Fetch(footers, slot);
}
