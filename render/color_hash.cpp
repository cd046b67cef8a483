/*
 * Maps 24-bit colours to indices, handed out in the order the colours were first added, by open
 * addressing. FindSlot starts at the colour modulo the slot count and steps by kColorHashStep for
 * up to kColorHashProbes probes. It stops at the colour or at an empty slot, which has index -1.
 * ColorHashInit must run first to mark every slot empty.
 */
#include "render/color_hash.h"

namespace {

// Only the low 24 bits of a COLORREF are hashed. Masking also keeps the key non-negative for the
// modulo.
constexpr std::int32_t kColorBits = 0xFFFFFF;

// The slot holding the colour, or the empty slot where the search ended; -1 when neither came up.
int FindSlot(const ColorHash* hash, std::int32_t color) {
    int slot = color % hash->slotCount;
    for (int probe = 0; probe < kColorHashProbes; ++probe) {
        const ColorHashSlot& entry = hash->slots[slot];
        if (entry.index == -1 || entry.color == color) return slot;
        slot = (slot + kColorHashStep) % hash->slotCount;
    }
    return -1;
}

}  // namespace

void ColorHashInit(ColorHash* hash, std::int32_t limited) {
    hash->limited = limited;
    hash->slotCount = kColorHashSlots;
    hash->nextIndex = 0;
    for (ColorHashSlot& slot : hash->slots) slot = {0, -1};
}

bool ColorHashAdd(ColorHash* hash, win::COLORREF color) {
    const std::int32_t key = static_cast<std::int32_t>(color & kColorBits);
    const int slot = FindSlot(hash, key);
    // Adding fails when the probe chain is full or the colour is already present, so each colour
    // gets one index.
    if (slot < 0 || hash->slots[slot].index != -1) return false;
    hash->slots[slot] = {key, hash->nextIndex++};
    return true;
}

std::int32_t ColorHashIndex(const ColorHash* hash, win::COLORREF color) {
    const int slot = FindSlot(hash, static_cast<std::int32_t>(color & kColorBits));
    // An absent colour gives 0, the same index as the first colour added.
    if (slot < 0 || hash->slots[slot].index == -1) return 0;
    return hash->slots[slot].index;
}
