/*
 * Creates, deep-copies, frees and reformats paragraph records. OwnedLists reaches the eight
 * dynamic arrays a paragraph owns by index, so freeing, the failure paths of ParInit and the copy
 * in ParCopy all treat them alike. ParCopy first copies every field, then gives the destination
 * its own text buffer and its own copy of each list, so the two records share no list or text
 * storage. On any allocation failure the destination is freed and reset to an empty record.
 * ParCopyFormat touches only geometry and format fields, and touches the table marks only while
 * the document has a table status. ParInvalidateLines drops the measured data and lowers the
 * document's pending marks.
 */
#include "engine/paragraph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/document.h"
#include "engine/font_table.h"
#include "engine/tabs.h"

namespace {

// Every list a paragraph owns, for freeing and copying them alike.
DynArray* OwnedLists(ParRecord* par, int i) {
    // The array is built again on each call; kOwnedListCount must stay equal to its eight entries,
    // or the loops read past it.
    DynArray* lists[] = {&par->objects,  &par->tabs,     &par->fontRuns, &par->colorRuns,
                         &par->hTagRuns, &par->nTagRuns, &par->items,    &par->lines};
    return lists[i];
}
constexpr int kOwnedListCount = 8;

void FreeStorage(ParRecord* par) {
    std::free(par->text);
    par->text = nullptr;
    // The text pointer is set to null, so a second FreeStorage on the same record does not free
    // the text twice.
    for (int i = 0; i < kOwnedListCount; ++i) DADestruct(OwnedLists(par, i));
}

}  // namespace

bool ParInit(RYXTEXT* document, ParRecord* par) {
    const std::int32_t font = CurFontIndex(document);
    *par = ParRecord{};
    par->tableId = -1;
    par->text = static_cast<char*>(std::calloc(4, 1));
    const bool ok = par->text != nullptr && DAInit(sizeof(void*), &par->objects, 2, 0) != nullptr &&
                    DAInit(sizeof(std::int32_t), &par->tabs, 2, 0) != nullptr &&
                    RunsInit(&par->fontRuns, font) && RunsInit(&par->colorRuns, document->curColor) &&
                    RunsInit(&par->hTagRuns, document->curHTag) &&
                    RunsInit(&par->nTagRuns, document->curNTag);
    // Lists already set up before the failing step are released, and the record is reset, so the
    // caller has nothing to free.
    if (!ok) {
        FreeStorage(par);
        *par = ParRecord{};
    }
    return ok;
}

bool ParCopy(ParRecord* destination, const ParRecord* source) {
    if (destination == source) return true;
    FreeStorage(destination);
    *destination = ParRecord{};
    if (source == nullptr) return true;
    *destination = *source;
    // The buffer holds at least length + 4 bytes, so the terminating NUL fits: a length of 10 with
    // a capacity of 8 gives 14. calloc zeroes the byte after the text.
    destination->capacity = std::max(source->capacity, source->length + 4);
    destination->text = static_cast<char*>(std::calloc(static_cast<std::size_t>(destination->capacity), 1));
    // The struct copy left the source's list headers in the destination. Clearing them first means
    // a failure path frees only the destination's own copies and leaves the source's lists intact.
    for (int i = 0; i < kOwnedListCount; ++i) *OwnedLists(destination, i) = DynArray{};
    bool ok = destination->text != nullptr;
    if (ok && source->text != nullptr)
        std::memcpy(destination->text, source->text, std::size_t(source->length));
    auto* from = const_cast<ParRecord*>(source);
    for (int i = 0; ok && i < kOwnedListCount; ++i) {
        const DynArray* list = OwnedLists(from, i);
        // A list counts as copied only when DACopy reports every element of the source.
        ok = DACopy(OwnedLists(destination, i), list) == list->count;
    }
    if (!ok) {
        FreeStorage(destination);
        *destination = ParRecord{};
    }
    return ok;
}

int ParFree(ParRecord* par) {
    if (par == nullptr) return -1;
    FreeStorage(par);
    // Only the storage, length and capacity are reset; the format fields keep their values.
    par->length = 0;
    par->capacity = 0;
    return 1;
}

int ParCopyFormat(const RYXTEXT* document, ParRecord* destination, const ParRecord* source) {
    if (destination == nullptr) return -1;
    const bool tables = document->tableStatus != 0;
    if (source == nullptr) {
        destination->top = 0;
        destination->left = 0;
        destination->cellLeftIndent = 0;
        destination->height = 10;
        destination->width = document->docWidth;
        destination->firstIndent = 0;
        destination->lineSpacing = 0;
        destination->spaceAfter = 0;
        destination->tabStep = 0;
        destination->pTag = 0;
        // A stored 1 means a space before of zero, since the field holds the value plus one.
        destination->spaceBefore = 1;
        destination->alignment = 0;
        if (tables) {
            destination->tableId = -1;
            destination->table = nullptr;
            destination->parInCell = -1;
        }
        return 0;
    }
    destination->top = source->top;
    destination->left = source->left;
    destination->cellLeftIndent = source->cellLeftIndent;
    destination->width = source->width;
    destination->firstIndent = source->firstIndent;
    destination->lineSpacing = source->lineSpacing;
    destination->spaceAfter = source->spaceAfter;
    destination->spaceBefore = source->spaceBefore;
    destination->tabStep = source->tabStep;
    // Only the low three alignment bits come from the source. A destination of 0x0A and a source
    // of 0x03 give 0x0B.
    destination->alignment = (destination->alignment & ~7) | (source->alignment & 7);
    TabsCopy(destination, source);
    destination->border = source->border;
    destination->pTag = source->pTag;
    if (tables) {
        destination->tableId = source->tableId;
        destination->table = source->table;
        destination->row = source->row;
        destination->cell = source->cell;
        destination->parInCell = source->parInCell;
        destination->rightPadding = source->rightPadding;
        destination->cellBorders = source->cellBorders;
        // An unlinked cell paragraph's left indent counts its row's left, which linking takes off
        // again: the two go together, or a paragraph put back into a table's first cell moves right.
        destination->carriedRowLeft = source->carriedRowLeft;
    }
    return 0;
}

void ParInvalidateLines(RYXTEXT* document, ParRecord* par, std::int32_t index) {
    // Callers changed the text or its formats, so the measured items are stale as well.
    DADestruct(&par->lines);
    DADestruct(&par->items);
    par->flags &= ~(kParLinesValid | kParItemsBuilt);
    // min keeps an earlier pending mark: a mark at 3 stays 3 when paragraph 7 changes.
    document->deferredRelayout = std::min(document->deferredRelayout, index);
    document->backgroundFormat = std::min(document->backgroundFormat, index);
}
