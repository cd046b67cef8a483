#include "render/items.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/dyn_array.h"
#include "engine/ext_object.h"
#include "engine/font_table.h"
#include "engine/par_objects.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/tabs.h"
#include "render/item_record.h"
#include "render/measure.h"

namespace {

bool IsSpecial(char c) {
    return c >= 9 && c <= 13;
}

bool IsBlank(char c) {
    return c == ' ';
}

win::RECT ExtentOf(ExtObject* object) {
    win::RECT extent{};
    if (object != nullptr) object->GetExtent(&extent);
    return extent;
}

// The object marks of the text being built: the object list entry that the next mark names.
struct MarkCounter {
    std::int32_t next = -1;  // counted from the text's start at the first mark
    bool everyMark = false;  // "\r" marks too name the list's entries (a full rebuild)
};

// Builds the item that starts at `pos` into `item`; answers the characters it covers.
std::int32_t ScanOneItem(CallContext* context, ParRecord* par, std::int32_t pos, std::int32_t end,
                         std::uint32_t* fontRun, MarkCounter* marks, ItemRecord* item) {
    // Items come in text order, so the run cursor only ever moves forward.
    while (*fontRun + 1 < par->fontRuns.count && DAAt<Run>(&par->fontRuns, *fontRun)->end <= pos) ++*fontRun;
    const Run& run = *DAAt<Run>(&par->fontRuns, *fontRun);
    const ScannedWord scanned = ScanWord(par->text, std::min(end, par->length), pos, kScanItem,
                                         context->document, &FontAt(context->document->fonts, run.value));
    *item = ItemRecord{};
    item->length = static_cast<std::int16_t>(scanned.length);
    if (scanned.blanks > 0) item->flags |= kItemTrailingBlank;
    const char c = scanned.length > 0 ? par->text[pos] : '\0';
    switch (c) {
        case '\t':
            item->flags = kItemTab;
            return 1;
        case '\f':
            item->flags = kItemPageBreak;
            item->width = kBreakItemWidth;
            return 1;
        case '\v':
            item->flags = kItemLineBreak;
            item->width = kBreakItemWidth;
            return 1;
        case '\n':
        case '\r': {
            // A "\r" of a span put in without its object, or a mark past the end of the list in a full
            // rebuild, has no object: it shows as a question mark.
            if (c == '\r' && !marks->everyMark) {
                par->text[pos] = '?';
                break;
            }
            if (marks->next < 0) marks->next = static_cast<std::int32_t>(ParObjectIndexAt(par, pos));
            if (marks->everyMark && static_cast<std::uint32_t>(marks->next) >= par->objects.count) {
                par->text[pos] = '?';
                break;
            }
            par->text[pos] = '\n';
            item->flags = kItemObject;
            item->objectIndex = static_cast<std::uint16_t>(marks->next++);
            return 1;
        }
        default:
            break;
    }
    item->flags &= ~kItemKindMask;
    std::int32_t wordEnd = pos + item->length;
    // Most words are measured on the screen alone and lie in one run: the advances the scan added up
    // are their width.
    const bool oneRun = *fontRun + 1 >= par->fontRuns.count || run.end >= wordEnd;
    if (context->document->printerDC == nullptr && oneRun && !IsSpecial(c) &&
        scanned.width <= kMaxTextWidth) {
        item->width = static_cast<std::int16_t>(scanned.width);
        return item->length;
    }
    std::int32_t diff = 0;
    item->width =
        static_cast<std::int16_t>(MeasureSpan(context, par, pos, &wordEnd, fontRun, &diff, kMaxTextWidth));
    item->printerDiff = static_cast<std::int16_t>(std::clamp(diff, -32768, 32767));
    return item->length;
}

}  // namespace

ScannedWord ScanWord(const char* text, std::int32_t length, std::int32_t offset, int mode,
                     const RYXTEXT* document, const FontRecord* font) {
    ScannedWord word;
    if (offset >= length) return word;
    if (IsSpecial(text[offset])) {
        word.length = mode == kScanItem ? 1 : 0;
        return word;
    }
    // The advances are added on the way only when asked for: the scan is the hot loop of layout.
    std::int64_t width = 0;
    std::int32_t pos = offset;
    if (font != nullptr) {
        while (pos < length && !IsSpecial(text[pos]) && !IsBlank(text[pos]))
            width += AdvanceOf(document, *font, static_cast<unsigned char>(text[pos++]));
    } else {
        while (pos < length && !IsSpecial(text[pos]) && !IsBlank(text[pos])) ++pos;
    }
    if (mode == kScanItem) {
        while (pos < length && IsBlank(text[pos])) {
            if (font != nullptr) width += AdvanceOf(document, *font, ' ');
            ++pos;
            ++word.blanks;
        }
    }
    word.length = pos - offset;
    word.width = width;
    return word;
}

namespace {

int BuildItems(CallContext* context, ParRecord* par, std::int32_t first, std::int32_t oldCount,
               std::int32_t start, std::int32_t end, MarkCounter marks, int mode) {
    // A paragraph whose items were never built has a list of no particular element yet.
    if (par->items.count == 0 && DAElemSize(&par->items) != sizeof(ItemRecord)) {
        DADestruct(&par->items);
        DAInit(sizeof(ItemRecord), &par->items, 2, 0);
    }
    DynArray built;
    DAInit(sizeof(ItemRecord), &built, 2, 0);
    // Room for an item every few characters, so that building a long paragraph seldom reallocates.
    DAReserve(&built, 0, 0, static_cast<std::uint32_t>(std::max(end - start, 0) / 6 + 2));
    std::uint32_t fontRun = FontRunAt(par, start);
    std::int32_t pos = start;
    bool failed = false;
    do {
        ItemRecord item;
        const std::int32_t covered = ScanOneItem(context, par, pos, end, &fontRun, &marks, &item);
        // Within the reserved room (the rounding to the step and the spare elements included) an
        // item is simply appended.
        auto* slot = built.count + 4 <= built.reserved
                         ? DAAt<ItemRecord>(&built, built.count++)
                         : static_cast<ItemRecord*>(DAEnsure(&built, built.count));
        if (slot == nullptr) {
            failed = true;
            break;
        }
        *slot = item;
        pos += std::max(covered, 1);
    } while (pos < end);

    auto* old = par->items.count > 0 ? DAAt<ItemRecord>(&par->items, 0) : nullptr;
    const auto oldEnd = std::min<std::int32_t>(first + oldCount, static_cast<std::int32_t>(par->items.count));
    // Object marks neither come nor go in a stretch built in place (the editing primitives rebuild
    // the whole paragraph then), so the old object items still name their own objects.
    if (!failed && mode == kItemsInteractive) {
        for (std::int32_t i = first; i < oldEnd; ++i) {
            if (ExtObject* object = ItemObject(par, old[i])) object->Detach(par);
        }
    }
    // An empty text leaves no items.
    if (built.count > 0) {
        const ItemRecord& last = *DAAt<ItemRecord>(&built, built.count - 1);
        if (ItemKind(last) == kItemWord && last.length == 0) --built.count;
    }
    if (failed || DAReplace(&par->items, static_cast<std::uint32_t>(first),
                            static_cast<std::uint32_t>(std::max(oldEnd - first, 0)), built.data,
                            built.count) == nullptr) {
        DADestruct(&built);
        par->flags &= ~kParItemsBuilt;
        context->failed = 1;
        return 0;
    }
    const auto count = static_cast<int>(built.count);
    DADestruct(&built);
    return count;
}

}  // namespace

int BuildItemList(CallContext* context, ParRecord* par, std::int32_t first, std::int32_t oldCount,
                  std::int32_t start, std::int32_t end, int mode) {
    return BuildItems(context, par, first, oldCount, start, end, MarkCounter{}, mode);
}

int ParRebuildItems(CallContext* context, ParRecord* par) {
    DADestruct(&par->items);
    if (par->text == nullptr || par->length == 0) return -1;
    const std::int32_t before = context->failed;
    context->failed = 0;
    // Object marks of either kind stand for the list's entries in order.
    BuildItems(context, par, 0, 0, 0, par->length, MarkCounter{0, true}, kItemsQuiet);
    if (context->failed != 0) return 0;
    context->failed = before;
    par->flags |= kParItemsBuilt;
    return 1;
}

std::int32_t ItemWidth(const ParRecord* par, const ItemRecord& item) {
    switch (ItemKind(item)) {
        case kItemPageBreak:
            return par->width;
        case kItemLineBreak:
            return 0;
        case kItemObject:
            return ExtentOf(ItemObject(par, item)).right;
        default:
            return item.width;
    }
}

std::int32_t ItemWidthAt(const ParRecord* par, const ItemRecord& item, std::int32_t x) {
    if (ItemKind(item) != kItemTab) return ItemWidth(par, item);
    return get_tab_x(par, x) - x;
}

std::int32_t ItemObjectHeight(const ParRecord* par, const ItemRecord& item) {
    return ExtentOf(ItemObject(par, item)).bottom;
}
