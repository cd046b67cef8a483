/*
 * Finds the run of a paragraph's items that a replacement of [offset, offset + removed) touches,
 * together with the text span those items covered, by summing ItemLength along the item array.
 */
#include "render/touched_items.h"

#include "engine/paragraph.h"
#include "render/item_record.h"

TouchedItems FindTouchedItems(const ParRecord* par, std::int32_t offset, std::int32_t removed) {
    TouchedItems touched;
    const auto count = static_cast<std::int32_t>(par->items.count);
    auto length = [par](std::int32_t i) {
        return ItemLength(*DAAt<ItemRecord>(&par->items, static_cast<std::uint32_t>(i)));
    };
    // This skips only items that end strictly before offset, so an item ending exactly at offset
    // is kept as the first one.
    while (touched.first < count && touched.start + length(touched.first) < offset)
        touched.start += length(touched.first++);
    std::int32_t last = touched.first;
    touched.end = touched.start;
    while (last < count && touched.end + length(last) <= offset + removed) touched.end += length(last++);
    // Past the last item there is nothing more to add, so end stops at the paragraph's summed
    // length.
    if (last < count) touched.end += length(last++);
    touched.count = last - touched.first;
    return touched;
}
