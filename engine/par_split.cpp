#include "engine/par_split.h"

#include <algorithm>
#include <vector>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/engine_errors.h"
#include "engine/font_table.h"
#include "engine/gdi_safe.h"
#include "engine/par_replace.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/table_record.h"
#include "engine/text_pos.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "render/doc_layout.h"
#include "render/paint.h"

namespace {

std::int32_t FirstRunValue(const RunList* list) {
    return list->count ? DAAt<Run>(list, 0)->value : 0;
}

// The head of a split: a deep copy of the paragraph keeping its first `offset` characters, while the
// paragraph itself keeps the rest. An empty head keeps the first run values it had (`restore` lists).
bool SplitHead(CallContext* context, ParRecord* par, std::int32_t offset, ParRecord* head, int restore) {
    offset = std::clamp(offset, 0, par->length);
    if (!ParCopy(head, par)) return false;
    if (offset < par->length) {
        const auto lists = ParRunLists(head);
        const auto from = ParRunLists(static_cast<const ParRecord*>(par));
        ParCutTail(context, head, offset);
        if (offset == 0) {
            for (int i = 0; i < restore; ++i) DAAt<Run>(lists[i], 0)->value = FirstRunValue(from[i]);
        }
    }
    if (offset > 0) ParCutHead(context, par, offset);
    // Both keep items measured over the whole text: they are built again for what each now holds.
    for (ParRecord* part : {head, par}) {
        DADestruct(&part->items);
        DADestruct(&part->lines);
        part->flags &= ~(kParLinesValid | kParItemsBuilt);
    }
    return true;
}

void Repaint(win::HWND window) {
    InvalidateRectSafe(window, nullptr, win::TRUE);
}

}  // namespace

int SplitPar(CallContext* context, std::int32_t index, std::int32_t offset) {
    RYXTEXT* document = context->document;
    ParRecord head;
    if (document->parCount > 0 && index >= 0 && index < document->parCount) {
        if (EngineErrorIndex != 0) return EngineErrorIndex;
        ParRecord* par = DocPar(document, index);
        if (!par->text) return -1;
        if (par->length > 0) {
            if (!SplitHead(context, par, offset, &head, 2)) return -1;
        } else {
            if (!ParInit(document, &head)) return -1;
            ParCopyFormat(document, &head, par);
            ParCopy(par, &head);
        }
    } else {
        if (!ParInit(document, &head)) return -1;
        index = document->parCount;
    }
    const int result = DocInsertPar(document, index, &head);
    ParFree(&head);
    return result;
}

int JoinPars(CallContext* context, std::int32_t index) {
    RYXTEXT* document = context->document;
    if (index == document->parCount - 1) return 0;
    if (index < 0 || index >= document->parCount) return -1;
    ParRecord* par = DocPar(document, index);
    ParRecord* next = DocPar(document, index + 1);
    if (!par->text || !next->text) return -1;
    if (par->length + next->length > kMaxParLength) return -1;
    std::vector<ExtObject*> objects(next->objects.count);
    for (std::uint32_t i = 0; i < next->objects.count; ++i) objects[i] = *DAAt<ExtObject*>(&next->objects, i);
    const std::int32_t top = par->top;
    // Joined over a cell's edge (a folded stretch put back over it), the paragraph takes the next
    // paragraph's marks with the rest of the format, and so its place: it leaves its own cell, which
    // keeps its other paragraphs, for the next cell, or for no cell when the next paragraph stands
    // behind the table.
    TableRecord* table = par->table;
    TableCell* leaving = nullptr;
    if (table != nullptr && (next->table == nullptr ||
                             (next->table == table && (par->row != next->row || par->cell != next->cell))))
        leaving = TableCellOf(par);
    if (leaving != nullptr && leaving->parCount < 2) leaving = nullptr;
    TableCell* joining = leaving != nullptr && next->table == table ? TableCellOf(next) : nullptr;
    // The left edge comes with the rest of the format: kept apart from the width and left offset it
    // would run the text past the right margin, move at the next layout with a table in the
    // document, and leave the second paragraph's edge wrong when the join is undone.
    const std::int32_t place = par->parInCell;
    ParCopyFormat(document, par, next);
    par->top = top;
    // Within one cell the joined paragraph keeps its place there; the next one's number goes with it.
    if (table != nullptr && leaving == nullptr && next->table == table && par->row == next->row &&
        par->cell == next->cell)
        par->parInCell = place;
    // Behind the joined text go the values the next paragraph kept behind its own (an empty
    // paragraph's format behind a fold's character), not those the first kept behind text that no
    // longer ends the paragraph.
    const auto lists = ParRunLists(par);
    const auto nextLists = ParRunLists(static_cast<const ParRecord*>(next));
    std::int32_t behind[4] = {};
    bool hasBehind[4] = {};
    const bool nextText = next->length > 0;
    for (int i = 0; i < 4 && nextText; ++i) hasBehind[i] = RunsBehind(nextLists[i], next->length, &behind[i]);
    ParRunsNormalize(next);
    ParReplaceText(context, par, POS_END, nullptr, 0, 0, 0, 0, 0, 0, nullptr, kModeQuiet, next,
                   objects.data(), static_cast<int>(objects.size()));
    for (int i = 0; i < 4 && nextText; ++i) {
        RunsDropBehind(lists[i], par->length);
        if (hasBehind[i]) RunsKeepBehind(lists[i], par->length, behind[i]);
    }
    // The objects moved with their characters; the next paragraph goes without them.
    DADestruct(&next->objects);
    ParInvalidateLines(document, par, index);
    const int result = DocDeletePar(document, index + 1, nullptr);
    if (leaving != nullptr) {
        --leaving->parCount;
        // Deleting the next paragraph took one from the cell it joins; behind the table it took none.
        if (joining != nullptr) {
            ++joining->parCount;
        } else {
            --table->parCount;
        }
        TableRelink(table);
    }
    return result;
}

int ParSplitTail(CallContext* context, std::int32_t index, std::int32_t offset) {
    RYXTEXT* document = context->document;
    if (index < 0 || index >= document->parCount) return -1;
    ParRecord* par = DocPar(document, index);
    if (!par->text) return -1;
    ParRecord head;
    if (!SplitHead(context, par, offset, &head, 4)) return -1;
    if (!PAInsert(&document->pars, static_cast<std::uint32_t>(index), &head)) {
        ParFree(&head);
        EngineErrorIndex = kErrUserDefined;
        return -1;
    }
    ++document->parCount;
    return 1;
}

int InsertParAtPos(CallContext* context, TextPos position, ParRecord* record, bool split,
                   ExtObject* const* objects, int objectCount, std::int32_t removal, bool tableFlag) {
    RYXTEXT* document = context->document;
    context->failed = 0;
    PosClamp(document, &position);
    if (record->length == 0 && !split) return 1;
    if (record->spaceBefore <= 0) record->spaceBefore = 1;
    if ((position.offset == 0 && split && removal == 0) || document->parCount == 0) {
        const std::int32_t index = document->parCount == 0 ? 0 : position.par;
        DADestruct(&record->items);
        DADestruct(&record->lines);
        record->flags &= ~(kParLinesValid | kParItemsBuilt);
        record->height = record->length / 20 * 8 + 8;
        if (!PAInsert(&document->pars, static_cast<std::uint32_t>(index), record)) {
            EngineErrorIndex = kErrUserDefined;
            return 0;
        }
        document->backgroundFormat = std::min(document->backgroundFormat, index);
        document->insertPos = TextPos{index + 1, 0, 0};
        ++document->parCount;
        return 0;
    }
    const std::int32_t length = record->length;
    if (split) {
        if (ParSplitTail(context, position.par, position.offset + removal) < 0) return 1;
        ParRecord* head = DocPar(document, position.par);
        ParCopyFormat(document, head, record);
        // Read into a cell's paragraph, the head stays in that cell, as a split by Enter does: else
        // it would stand outside its table, and undo could not join the two halves again. Paragraphs
        // put back (the table flag) carry their own marks, which the tables are built from.
        if (!tableFlag) TableAfterParSplit(document, position.par);
        ParInvalidateLines(document, head, position.par);
        document->insertPos = TextPos{position.par + 1, 0, 0};
    } else {
        document->insertPos = TextPos{position.par, length + position.offset, 0};
    }
    ParRunsNormalize(record);
    ParReplaceText(context, DocPar(document, position.par), position.offset, nullptr, removal, 0, 0, 0, 0, 0,
                   nullptr, kModeQuiet, record, objects, objectCount);
    // The items measured before the insert no longer match the text (an object put back by undo
    // would stay undrawn).
    ParInvalidateLines(document, DocPar(document, position.par), position.par);
    return 1;
}

int InsertParShow(RYXTEXT* document, std::int32_t index, const ParRecord* record, win::HWND window,
                  std::int32_t scrollVert) {
    const std::int32_t height = document->docHeight;
    const int result = DocInsertPar(document, index, record);
    if (result != 0) return result;
    const std::int32_t at = std::clamp(index, 0, document->parCount - 1);
    const bool tableAfter = at + 1 < document->parCount && DocPar(document, at + 1)->tableId >= 0;
    if (document->parCount == 1 || tableAfter) {
        Repaint(window);
    } else if (document->docHeight != height && at > 0) {
        const ParRecord* previous = DocPar(document, at - 1);
        RelayoutAndScroll(window, document, at, previous->top + previous->height,
                          document->docHeight - height, scrollVert);
    }
    return 0;
}

int DeleteParShow(RYXTEXT* document, std::int32_t index, ParRecord* keep, win::HWND window,
                  std::int32_t scrollVert) {
    if (index < 0 || index >= document->parCount) return -1;
    const ParRecord* par = DocPar(document, index);
    const std::int32_t y = par->top - par->spaceBefore + 1;
    const std::int32_t height = document->docHeight;
    const int result = DocDeletePar(document, index, keep);
    if (result != 0) return result;
    // The paragraphs below move up into the place the deleted one leaves, and the document's height
    // with them: without this the gap stays, and the window scrolls by nothing.
    if (document->parCount > 0) DocLayoutFrom(document, std::min(index, document->deferredRelayout), 0);
    const bool tableAfter = index < document->parCount && DocPar(document, index)->tableId >= 0;
    if (document->parCount == 0 || tableAfter) {
        Repaint(window);
    } else if (document->docHeight != height) {
        RelayoutAndScroll(window, document, index, y, document->docHeight - height, scrollVert);
    }
    return 0;
}

void RelayoutAndScroll(win::HWND window, RYXTEXT* document, std::int32_t index, std::int32_t y,
                       std::int32_t heightChange, std::int32_t scrollVert) {
    document->deferredRelayout = std::min(document->deferredRelayout, index);
    if (!window || heightChange == 0) return;
    // A shrink moves up the content that lies below the removed band.
    ScrollAfterChange(document, window, heightChange < 0 ? y - heightChange : y, heightChange, scrollVert);
}
