// The items of a paragraph: its text cut into words (each with its trailing blanks), tabs, page
// breaks, line breaks and embedded objects, with the widths that line breaking fits into lines.
#pragma once

#include <cstdint>

#include "engine/par_replace.h"
#include "engine/paragraph.h"

struct ExtObject;

// Item kinds, in the low three bits of the flags.
constexpr std::uint16_t kItemWord = 0;
constexpr std::uint16_t kItemTab = 1;
constexpr std::uint16_t kItemPageBreak = 2;
constexpr std::uint16_t kItemLineBreak = 3;
constexpr std::uint16_t kItemObject = 4;
constexpr std::uint16_t kItemObjectOut = 5;  // its object is out of the paragraph while it is copied
constexpr std::uint16_t kItemKindMask = 7;

constexpr std::uint16_t kItemTrailingBlank = 0x8;  // the word ends in at least one blank
constexpr int kItemTabAlignShift = 4;              // the alignment of the stop a tab reaches
constexpr std::uint16_t kItemTabAlignMask = 0x30;

constexpr std::int32_t kBreakItemWidth = 10;  // page and line breaks as built

// A paragraph holds an item for every few characters, so an item is kept in 8 bytes: a paragraph
// never holds more than 30,000 characters and no word is measured wider than 32,000 pixels, so
// lengths and widths take 16 bits; an object item names its object by its place in the paragraph's
// object list, which holds the objects in the order of their marks.
struct ItemRecord {
    union {
        std::int16_t length = 0;    // other items: the characters covered (see ItemLength)
        std::uint16_t objectIndex;  // object items: the object list's entry for the item's mark
    };
    std::int16_t width = 0;  // the larger of screen and printer width; tabs: set by line breaking
    std::uint16_t flags = 0;
    std::int16_t printerDiff = 0;  // printer width minus screen width of a word (both at most 32000)
};
static_assert(sizeof(ItemRecord) == 8);
static_assert(kMaxParLength <= INT16_MAX);

inline std::uint16_t ItemKind(const ItemRecord& item) {
    return item.flags & kItemKindMask;
}
// The characters an item covers: its length for a word, one for every other kind.
inline std::int32_t ItemLength(const ItemRecord& item) {
    return ItemKind(item) == kItemWord ? item.length : 1;
}
// The object of an object item; none for an empty entry (an object moved out while its mark stays)
// and for any other kind of item.
inline ExtObject* ItemObject(const ParRecord* par, const ItemRecord& item) {
    if (ItemKind(item) != kItemObject || item.objectIndex >= par->objects.count) return nullptr;
    return *DAAt<ExtObject*>(&par->objects, item.objectIndex);
}
