// Tab stops of a paragraph: a sorted list of tab words, and the rule that finds the next tab
// position while a line is laid out.
#pragma once

#include <cstdint>

struct ParRecord;

// A tab word: bits 0 to 13 the position in pixels (gutter included), bits 14 and 15 the kind.
constexpr std::int32_t kTabPosMask = 0x3FFF;
constexpr std::int32_t kTabMaxPos = kTabPosMask;
constexpr int kTabKindShift = 14;
constexpr std::int32_t kTabKindMask = 3;

// Tab kinds.
constexpr std::int32_t kTabLeft = 0;
constexpr std::int32_t kTabCentered = 1;
constexpr std::int32_t kTabRight = 2;

// What the tab operations answer for a tab number outside the list (negated by the getters).
constexpr int kTabOutOfRange = 381;

// The smallest distance between two stops; the RTF reader lowers it to 1 while it imports.
extern std::int32_t MinTabGap;
// The kind of the stop that the last get_tab_x answered (0 for default and hanging stops).
extern std::int32_t TabKindFound;

constexpr std::int32_t MakeTabWord(std::int32_t position, std::int32_t kind) {
    return (position & kTabPosMask) | ((kind & kTabKindMask) << kTabKindShift);
}

void TabsInit(ParRecord* par);
void TabsClear(ParRecord* par);
// The destination's list becomes a copy of the source's; nothing when both are one paragraph.
void TabsCopy(ParRecord* destination, const ParRecord* source);

int TabsCount(const ParRecord* par);
// Position, kind or whole word of tab i; -381 for i outside the list.
std::int32_t TabsGetPos(const ParRecord* par, int i);
std::int32_t TabsGetAlign(const ParRecord* par, int i);
std::int32_t TabsGetRaw(const ParRecord* par, int i);

// 0 on success; 1 for a position outside 0 .. 16383 or a clash refused; 381 for a bad tab number.
int TabsAdd(ParRecord* par, std::int32_t position, std::int32_t kind);
int TabsInsert(ParRecord* par, std::int32_t position, int noReplace, std::int32_t kind);
// A negative position changes only the kind; a kind of -1 keeps the old one.
int TabsSet(ParRecord* par, int i, std::int32_t position, std::int32_t kind);
// Deletes the stop nearest the position when it lies within MinTabGap of it.
int TabsDeleteNear(ParRecord* par, std::int32_t position);
// 1 with no tabs (index 0), else 0 with the index of the nearest stop.
int TabsFindNearest(const ParRecord* par, std::int32_t position, int* index);
// Whether a stop at the position would clash; the index is where it goes, or the clashing stop.
int TabsFindSlot(const ParRecord* par, std::int32_t position, int* index);
// Moves every stop by the offset, kept inside 0 .. 16383.
void TabsShift(ParRecord* par, std::int32_t offset);

// The next tab position after x, in the paragraph's window pixels; sets TabKindFound.
std::int32_t get_tab_x(const ParRecord* par, std::int32_t x);
