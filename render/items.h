// Cutting a paragraph's text into items, and the widths of items.
#pragma once

#include <cstdint>

struct CallContext;
struct ExtObject;
struct ItemRecord;
struct FontRecord;
struct ParRecord;
struct RYXTEXT;

// Scan modes: a whole item with its trailing blanks, or a word without them.
constexpr int kScanItem = 0;
constexpr int kScanBareWord = -1;

// Modes of BuildItemList: quiet, or interactive (old objects are told they leave).
constexpr int kItemsQuiet = 0;
constexpr int kItemsInteractive = 1;

struct ScannedWord {
    std::int32_t length = 0;
    std::int32_t blanks = 0;  // trailing blanks within the length
    std::int64_t width = 0;   // the sum of the advances over the length, when they were given
};
// The item that starts at the offset of a text of `length` characters; with a realised format of the
// document, its screen width in that format as well (left 0 for a character 9-13).
ScannedWord ScanWord(const char* text, std::int32_t length, std::int32_t offset, int mode,
                     const RYXTEXT* document = nullptr, const FontRecord* font = nullptr);

// Rebuilds the items of the text [start, end) in place of `oldCount` items from `first`; the change
// neither added nor removed object marks. A mark ("\n") names the paragraph's object list entry of its
// place; a "\r" has no object and shows as "?". Answers the number of new items; 0 with the context's
// failure flag set when memory ran out.
int BuildItemList(CallContext* context, ParRecord* par, std::int32_t first, std::int32_t oldCount,
                  std::int32_t start, std::int32_t end, int mode);
// Rebuilds every item, taking the object marks ("\n" or "\r") as the entries of the paragraph's object
// list in order: 1 built, 0 out of memory, -1 the paragraph has no text.
int ParRebuildItems(CallContext* context, ParRecord* par);

// An item's width: words their measured width, a page break the text width, a line break 0, an
// object its extent's width.
std::int32_t ItemWidth(const ParRecord* par, const ItemRecord& item);
// The same, except that a tab reaches from x (window pixels) to the next stop.
std::int32_t ItemWidthAt(const ParRecord* par, const ItemRecord& item, std::int32_t x);
// The height of an object item's extent (0 without an object).
std::int32_t ItemObjectHeight(const ParRecord* par, const ItemRecord& item);
