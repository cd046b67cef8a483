// Stacking paragraphs outside tables one below the other. The document's own walk and the walk of the
// table layout both place paragraphs through it, so that a paragraph's top is the same wherever the
// layout started.
#pragma once

#include <cstdint>

struct RYXTEXT;

// The lowest y that layout places anything at: far below any real document, and still a 32-bit value
// in twips, so that tops, heights and scroll positions never overflow.
inline constexpr std::int32_t kMaxDocY = 100'000'000;

// A y summed in a wide type, brought into the range a paragraph's field holds.
std::int32_t ClampDocY(std::int64_t y);

struct ParStack {
    // The lowest edge reached so far: a negative space before can place a paragraph above it.
    std::int64_t bottom = 0;
    // The border spacing owed to the next paragraph.
    std::int32_t pending = 0;
};

// The stack as a walk from the top would leave it in front of paragraph `index` (outside a table).
ParStack ParStackBefore(RYXTEXT* document, std::int32_t index);
// Places paragraph `index` below the stack and moves the stack past it.
void ParStackPlace(RYXTEXT* document, ParStack* stack, std::int32_t index);
// The y below the table paragraph `index`: its cell's bottom, and the gap under the table after its last
// paragraph.
std::int32_t TableYAfter(const RYXTEXT* document, std::int32_t index);
