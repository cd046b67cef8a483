/*
 * Keeps a paragraph's tab stops as a dynamic array of 32-bit words sorted by position, each word
 * packing a position (the kTabPosMask bits) and a kind (above kTabKindShift). Every insertion goes
 * through TabsFindSlot, so a new stop that comes closer than MinTabGap to an existing one replaces
 * that stop rather than standing beside it. TabsShift likewise drops stops that clamping squeezes
 * together. get_tab_x answers where a tab typed at x ends, from the hanging edge, the stops or the
 * default step, and leaves the kind it used in TabKindFound.
 */
#include "engine/tabs.h"

#include <algorithm>
#include <cstdlib>

#include "engine/paragraph.h"

// The least distance between two stops, and the tolerance TabsDeleteNear allows; shared by every
// paragraph.
std::int32_t MinTabGap = 16;
// Kind of the stop the latest get_tab_x call landed on; 0 when it landed on a hanging edge or a
// default stop.
std::int32_t TabKindFound = 0;

namespace {

constexpr std::int32_t kDefaultTabStep = 16;
constexpr std::int32_t kMinTabAdvance = 8;  // hanging edges and default stops lie more than this beyond x

// No bound check: callers test InList first or stay within TabsCount.
std::int32_t Word(const ParRecord* par, int i) {
    return *DAAt<std::int32_t>(&par->tabs, static_cast<std::uint32_t>(i));
}
std::int32_t Pos(const ParRecord* par, int i) {
    return Word(par, i) & kTabPosMask;
}
bool InList(const ParRecord* par, int i) {
    return i >= 0 && i < TabsCount(par);
}
bool ValidPos(std::int32_t position) {
    return position >= 0 && position <= kTabMaxPos;
}

// Index of the first stop that lies beyond the position, or the count when none does.
int FirstBeyond(const ParRecord* par, std::int32_t position) {
    const int count = TabsCount(par);
    int i = 0;
    while (i < count && Pos(par, i) <= position) ++i;
    return i;
}

bool InsertWord(ParRecord* par, int index, std::int32_t word) {
    return DAReplace(&par->tabs, static_cast<std::uint32_t>(index), 0, &word, 1) != nullptr;
}
void RemoveWord(ParRecord* par, int index) {
    DAReplace(&par->tabs, static_cast<std::uint32_t>(index), 1, nullptr, 0);
}

}  // namespace

void TabsInit(ParRecord* par) {
    DAInit(sizeof(std::int32_t), &par->tabs, 2, 0);
}

void TabsClear(ParRecord* par) {
    DADestruct(&par->tabs);
    TabsInit(par);
}

void TabsCopy(ParRecord* destination, const ParRecord* source) {
    if (destination == source) return;
    // An empty source clears the destination instead of copying; copying onto itself does nothing.
    if (source->tabs.count == 0) {
        TabsClear(destination);
        return;
    }
    DACopy(&destination->tabs, &source->tabs);
}

int TabsCount(const ParRecord* par) {
    return static_cast<int>(par->tabs.count);
}

std::int32_t TabsGetPos(const ParRecord* par, int i) {
    // An index outside the list gives the negative of kTabOutOfRange, while TabsSet answers it
    // positive.
    return InList(par, i) ? Pos(par, i) : -kTabOutOfRange;
}

std::int32_t TabsGetAlign(const ParRecord* par, int i) {
    return InList(par, i) ? (Word(par, i) >> kTabKindShift) & kTabKindMask : -kTabOutOfRange;
}

std::int32_t TabsGetRaw(const ParRecord* par, int i) {
    return InList(par, i) ? Word(par, i) : -kTabOutOfRange;
}

int TabsAdd(ParRecord* par, std::int32_t position, std::int32_t kind) {
    return TabsInsert(par, position, 0, kind);
}

int TabsFindNearest(const ParRecord* par, std::int32_t position, int* index) {
    const int count = TabsCount(par);
    *index = 0;
    // An empty list answers 1 with index 0.
    if (count == 0) return 1;
    const int beyond = FirstBeyond(par, position);
    if (beyond == count) {
        *index = count - 1;
    } else if (beyond > 0) {
        // A tie goes to the later stop.
        const bool earlierNearer = position - Pos(par, beyond - 1) < Pos(par, beyond) - position;
        *index = earlierNearer ? beyond - 1 : beyond;
    }
    return 0;
}

// Sets index to where a stop at position would go to keep the order and answers 0, or answers 1
// when a stop lies closer than MinTabGap, index then naming it (the nearer when both neighbours
// clash). Example with a gap of 16: stops 100 and 200 and position 110 give index 0 and 1.
int TabsFindSlot(const ParRecord* par, std::int32_t position, int* index) {
    const int count = TabsCount(par);
    *index = 0;
    if (count == 0) return 0;
    const int beyond = FirstBeyond(par, position);
    *index = beyond;
    const bool clashAfter = beyond < count && Pos(par, beyond) - position < MinTabGap;
    const bool clashBefore = beyond > 0 && position - Pos(par, beyond - 1) < MinTabGap;
    if (!clashAfter && !clashBefore) return 0;
    if (clashAfter && clashBefore) {
        TabsFindNearest(par, position, index);
    } else {
        *index = clashAfter ? beyond : beyond - 1;
    }
    return 1;
}

int TabsInsert(ParRecord* par, std::int32_t position, int noReplace, std::int32_t kind) {
    if (!ValidPos(position)) return 1;
    int index = 0;
    // A clash replaces the clashing stop through TabsSet unless noReplace is set; otherwise the
    // word goes in at the slot and the list stays sorted.
    if (TabsFindSlot(par, position, &index) != 0) {
        if (noReplace != 0) return 1;
        return TabsSet(par, index, position, kind);
    }
    return InsertWord(par, index, MakeTabWord(position, kind)) ? 0 : 1;
}

int TabsSet(ParRecord* par, int i, std::int32_t position, std::int32_t kind) {
    if (!InList(par, i)) return kTabOutOfRange;
    std::int32_t* word = DAAt<std::int32_t>(&par->tabs, static_cast<std::uint32_t>(i));
    const std::int32_t oldWord = *word;
    const std::int32_t oldKind = (oldWord >> kTabKindShift) & kTabKindMask;
    // Kind -1 keeps the old kind; a negative position changes only the kind, in place.
    const std::int32_t newKind = kind == -1 ? oldKind : kind;
    if (position < 0) {
        *word = MakeTabWord(oldWord & kTabPosMask, newKind);
        return 0;
    }
    if (!ValidPos(position)) return 1;
    // A move takes the stop out and puts it back with noReplace, so it cannot replace another
    // stop; if that fails the old word returns to index i and the list is as before.
    RemoveWord(par, i);
    const int result = TabsInsert(par, position, 1, newKind);
    if (result != 0) InsertWord(par, i, oldWord);
    return result;
}

int TabsDeleteNear(ParRecord* par, std::int32_t position) {
    if (position < 0) return 1;
    int index = 0;
    const int found = TabsFindNearest(par, position, &index);
    if (found != 0) return found;
    // Removes the nearest stop only when it lies within MinTabGap of the position, inclusive;
    // otherwise, or on an empty list, 1.
    if (std::abs(Pos(par, index) - position) > MinTabGap) return 1;
    RemoveWord(par, index);
    return 0;
}

void TabsShift(ParRecord* par, std::int32_t offset) {
    bool clampedBefore = false;
    for (int i = 0; i < TabsCount(par);) {
        std::int32_t* word = DAAt<std::int32_t>(&par->tabs, static_cast<std::uint32_t>(i));
        // Summed in 64 bits so a large offset cannot overflow before the clamp to 0 through
        // kTabMaxPos.
        const std::int64_t moved = std::int64_t{*word & kTabPosMask} + offset;
        const auto position = static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, 0, kTabMaxPos));
        const bool clamped = position != moved;
        // Stops moved past an end of the range meet there, or come closer to their neighbour than
        // stops may stand: one of them goes, as adding them would have kept only one, so that the
        // list saves as it reads back.
        if (i > 0 && (clamped || clampedBefore) && position - Pos(par, i - 1) < MinTabGap) {
            RemoveWord(par, i);
            continue;
        }
        *word = MakeTabWord(position, (*word >> kTabKindShift) & kTabKindMask);
        clampedBefore = clamped;
        ++i;
    }
}

std::int32_t get_tab_x(const ParRecord* par, std::int32_t x) {
    TabKindFound = 0;
    const std::int32_t hanging = par->left - par->firstIndent;
    const int count = TabsCount(par);
    if (count > 0 && Pos(par, count - 1) >= x + 1) {
        // The list is sorted and its last stop lies beyond x, so a first stop beyond x exists.
        const int i = FirstBeyond(par, x);
        const std::int32_t stop = Pos(par, i);
        // The hanging edge wins when it lies more than kMinTabAdvance beyond x and before the
        // stop; the stop counts only up to the paragraph's right edge, left plus width, and only
        // then sets TabKindFound.
        if (hanging > x + kMinTabAdvance && hanging < stop) return hanging;
        if (stop <= par->left + par->width) {
            TabKindFound = TabsGetAlign(par, i);
            return stop;
        }
    }
    // With no usable stop, a negative first indent still sends x to a hanging edge more than one
    // pixel on.
    if (par->firstIndent < 0 && hanging > x + 1) return hanging;
    const std::int32_t step = par->tabStep <= kDefaultTabStep ? kDefaultTabStep : par->tabStep;
    // Otherwise the next multiple of the step (16 when tabStep is 16 or less) lying more than
    // kMinTabAdvance beyond x, plus kMinLeftIndent. Example with step 16: x = 10 gives 32 and x =
    // 30 gives 48, before the indent is added.
    return step * ((x + step + kMinTabAdvance) / step) + kMinLeftIndent;
}
