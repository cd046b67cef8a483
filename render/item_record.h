// The items of a paragraph: its text cut into words (each with its trailing blanks), tabs, page
// breaks, line breaks and embedded objects, with the widths that line breaking fits into lines.
#pragma once

#include <cstdint>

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

// A paragraph holds an item for every few characters, so an item is kept in 12 bytes: an object
// item needs neither length nor width (it covers one character and its extent is asked each time),
// so its object shares their place, and the record is packed to 4 bytes.
#pragma pack(push, 4)
struct ItemRecord {
    union {
        ExtObject* object = nullptr;  // object items; the paragraph's object list owns it
        struct {
            std::int32_t length;  // other items: the characters covered (see ItemLength)
            std::int32_t width;   // the larger of screen and printer width; tabs: set by line breaking
        };
    };
    std::uint16_t flags = 0;
    std::int16_t printerDiff = 0;  // printer width minus screen width of a word (both at most 32000)
};
#pragma pack(pop)
static_assert(sizeof(ItemRecord) == 12);

inline std::uint16_t ItemKind(const ItemRecord& item) {
    return item.flags & kItemKindMask;
}
// The characters an item covers: its length for a word, one for every other kind.
inline std::int32_t ItemLength(const ItemRecord& item) {
    return ItemKind(item) == kItemWord ? item.length : 1;
}
