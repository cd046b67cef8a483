#include "engine/undo.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/cursor.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/ext_object.h"
#include "engine/folding.h"
#include "engine/fragment_object.h"
#include "engine/gdi_safe.h"
#include "engine/notify.h"
#include "engine/par_objects.h"
#include "engine/par_replace.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/table_record.h"

namespace {

bool Busy(const RYXTEXT* document) {
    return document == nullptr || document->undoInProgress != 0;
}

// Frees the stretches an unfold marker noted.
void DropSpans(UndoRecord* slot) {
    for (std::uint32_t i = 0; i < slot->unfolded.count; ++i)
        FragmentChainDestroy(DAAt<UnfoldedSpan>(&slot->unfolded, i)->formats);
    DADestruct(&slot->unfolded);
}

// Frees a step's fragment chain and leaves the slot empty.
void ClearSlot(UndoRecord* slot) {
    FragmentChainDestroy(slot->fragment);
    DropSpans(slot);
    *slot = UndoRecord{};
}

TextPos At(std::int32_t par, std::int32_t offset) {
    return TextPos{par, offset, 0};
}

}  // namespace

UndoRecord* UndoPush(RYXTEXT* document) {
    if (Busy(document)) return nullptr;
    UndoRecord* stack = document->undoStack;
    if (document->undoCount < kUndoMaxSteps) {
        ++document->undoCount;
    } else {
        ClearSlot(&stack[1]);
        std::move(stack + 2, stack + kUndoSlots, stack + 1);
        if (document->undoGroupBase > 0) --document->undoGroupBase;
    }
    // The slot may still name a fragment that now belongs to the slot below it.
    UndoRecord* slot = &stack[document->undoCount];
    *slot = UndoRecord{};
    return slot;
}

namespace {

void RecordEdit(CallContext* context, TextPos start, TextPos end) {
    RYXTEXT* document = context->document;
    UndoRecord* slot = UndoPush(document);
    if (slot == nullptr) return;
    slot->kind = kUndoEdit;
    slot->cursor = document->cursor;
    slot->start = start;
    slot->end = end;
    slot->fragment = CopyRangeToFragment(context, start.par, start.offset, 0, end.par, end.offset, 0);
}

}  // namespace

void UndoKeepEmptyFormat(CallContext* context, TextPos at) {
    RYXTEXT* document = context->document;
    if (Busy(document) || at.par < 0 || at.par >= document->parCount || DocPar(document, at.par)->length != 0)
        return;
    // An empty paragraph keeps its format in its only run.
    UndoRecordFormat(context, at.par, at.par);
    if (document->undoCount > 0) UndoTop(document)->joined = 1;
}

void UndoRecordSpan(CallContext* context, std::int32_t startPar, std::int32_t endPar,
                    std::int32_t startOffset, std::int32_t endOffset) {
    RYXTEXT* document = context->document;
    if (Busy(document)) return;
    if (startPar == endPar && startOffset == endOffset)
        UndoKeepEmptyFormat(context, At(startPar, startOffset));
    RecordEdit(context, At(startPar, startOffset), At(endPar, endOffset));
}

void UndoRecordSel(CallContext* context, std::int32_t length) {
    const RYXTEXT* document = context->document;
    if (document == nullptr || Busy(document)) return;
    const TextPos start = document->selStart;
    const TextPos end = length < 0 ? document->selEnd : At(start.par, start.offset + length);
    RecordEdit(context, start, end);
}

UndoRecord* UndoRecordMark(CallContext* context, std::int32_t showHidden) {
    RYXTEXT* document = context->document;
    UndoRecord* slot = UndoPush(document);
    if (slot == nullptr) return nullptr;
    slot->kind = showHidden == 0 ? kUndoFolded : kUndoUnfolded;
    slot->cursor = document->cursor;
    slot->start = document->cursor;
    slot->end = document->cursor;
    return slot;
}

void UndoNoteUnfolded(RYXTEXT* document, TextPos start, EndDistance end, std::int32_t level,
                      FragmentObject* formats) {
    UndoRecord* marker = Busy(document) || document->undoCount == 0 ? nullptr : UndoTop(document);
    if (marker == nullptr || marker->kind != kUndoUnfolded) {
        FragmentChainDestroy(formats);
        return;
    }
    if (marker->unfolded.data == nullptr && marker->unfolded.count == 0)
        DAInit(sizeof(UnfoldedSpan), &marker->unfolded, 8, 0);
    auto* span = static_cast<UnfoldedSpan*>(DAEnsure(&marker->unfolded, marker->unfolded.count));
    // Without room the marker folds by the hidden text, as it would without spans.
    if (span == nullptr) {
        FragmentChainDestroy(formats);
        DropSpans(marker);
        return;
    }
    *span = UnfoldedSpan{start, end, level, formats};
}

UndoRecord* UndoTop(RYXTEXT* document) {
    return &document->undoStack[document->undoCount];
}

// Undoing pops the step it performed, so this one acts during an undo too.
UndoRecord* UndoPop(RYXTEXT* document) {
    if (document->undoCount > 0) --document->undoCount;
    return UndoTop(document);
}

void UndoClear(RYXTEXT* document) {
    if (document == nullptr) return;
    if (document->undoGroupBase > 0) document->undoGroupBase = 0;
    while (document->undoCount > 0) {
        ClearSlot(&document->undoStack[document->undoCount]);
        --document->undoCount;
    }
}

namespace {

// Takes the objects of a range out of the text, leaving empty entries behind.
void TakeObjects(RYXTEXT* document, TextPos start, TextPos end, DynArray* taken) {
    for (std::int32_t p = std::max(start.par, 0); p <= end.par && p < document->parCount; ++p) {
        const std::int32_t from = p == start.par ? start.offset : 0;
        const std::int32_t to = p == end.par ? end.offset : POS_END;
        ParMoveObjects(DocPar(document, p), from, to, taken);
    }
}

// Paragraphs that the step put in front of a table's first paragraph, which took the text before them
// out of the table (an Enter there, or paragraphs pasted there, tables among them), perhaps with text
// at the start of that paragraph: a delete refuses to join into a table, so the text in the table
// goes on its own, the paragraphs in front are joined into one, and what is left of it goes back to
// the start of the paragraph it came from. True when the step was such a step.
bool RejoinInFrontOfTable(CallContext* context, const UndoRecord* step, DynArray* taken) {
    RYXTEXT* document = context->document;
    const std::int32_t a = step->start.par;
    const std::int32_t c = step->end.par;
    if (a < 0 || c <= a || c >= document->parCount) return false;
    TableRecord* behind = DocPar(document, c)->table;
    if (behind == nullptr || TableFirstPar(behind) != c || DocPar(document, c - 1)->table == behind)
        return false;
    // Tables the step put in stand wholly in front; the delete takes them as plain paragraphs.
    for (std::int32_t p = a; p < c; ++p) {
        TableRecord* table = DocPar(document, p)->table;
        if (table == nullptr) continue;
        if (TableFirstPar(table) < a) return false;
        p = TableFirstPar(table) + table->parCount - 1;
    }
    if (step->end.offset > 0) {
        TakeObjects(document, TextPos{c, 0, 0}, step->end, taken);
        PlaceCursor(document, TextPos{c, 0, 0});
        document->selEnd = step->end;
        InsertText(context, "", kReplaceAll, kInsert, nullptr);
    }
    const TextPos frontEnd{c - 1, DocPar(document, c - 1)->length, 0};
    TakeObjects(document, step->start, TextPos{c - 1, POS_END, 0}, taken);
    if (DocPar(document, c - 1)->table != nullptr) {
        // They end with a table of their own, right in front of the other: they go whole, breaks
        // and all, and nothing is left to join.
        PlaceCursor(document, step->start);
        document->selEnd = TextPos{c, 0, 0};
        InsertText(context, "", kReplaceAll, kInsert, nullptr);
    } else if (PosLess(step->start, frontEnd)) {
        PlaceCursor(document, step->start);
        document->selEnd = frontEnd;
        InsertText(context, "", kReplaceAll, kInsert, nullptr);
    }
    // The step's text is gone now: however the join ends, nothing is left for the plain removal.
    if (StandsInFrontOfTable(document, a)) JoinInFrontOfTable(context, a);
    PlaceCursor(document, step->start);
    return true;
}

// A table the step put in whole up to its last paragraph, which is the paragraph the step was made
// in at its start (a range copied up to the start of a table's last cell and pasted there): that
// paragraph was in no table before. The table is released and the paragraph leaves its marks, so that the
// delete takes the table's paragraphs as plain ones and the paragraph stays on its own.
void LeaveTableBehind(RYXTEXT* document, const UndoRecord* step) {
    const std::int32_t c = step->end.par;
    if (c <= step->start.par || c >= document->parCount) return;
    TableRecord* table = DocPar(document, c)->table;
    if (table == nullptr) return;
    // Starting with the table and ending in another cell of it, the step made the cells between:
    // text pasted into a cell stays in that cell.
    const ParRecord* opening = DocPar(document, step->start.par);
    const ParRecord* last = DocPar(document, c);
    if (TableFirstPar(table) != step->start.par || step->start.offset != 0 ||
        step->start.par + table->parCount - 1 != c ||
        (opening->row == last->row && opening->cell == last->cell))
        return;
    const std::int32_t first = step->start.par;
    TablesRelease(document, first, table->parCount, 0);
    LeaveTableMarks(document, DocPar(document, c));
}

// Removes what the step inserted. There is no redo, so the objects it brought in are destroyed.
void RemoveInserted(CallContext* context, const UndoRecord* step) {
    RYXTEXT* document = context->document;
    DynArray taken;
    DAInit(sizeof(ExtObject*), &taken, 2, 0);
    if (!RejoinInFrontOfTable(context, step, &taken)) {
        LeaveTableBehind(document, step);
        TakeObjects(document, step->start, step->end, &taken);
        PlaceCursor(document, step->start);
        document->selEnd = step->end;
        InsertText(context, "", kReplaceAll, kInsert, nullptr);
    }
    for (std::uint32_t i = 0; i < taken.count; ++i) ExtObjectDispose(*DAAt<ExtObject*>(&taken, i));
    DADestruct(&taken);
}

// An editing step: what it inserted goes, what it replaced comes back.
void UndoEdit(CallContext* context, UndoRecord* step) {
    RYXTEXT* document = context->document;
    if (context->window != nullptr) ContextGetDC(context);
    RemoveInserted(context, step);
    if (step->fragment == nullptr) return;
    FragmentObject* fragment = step->fragment;
    step->fragment = nullptr;
    UnfoldObjects(context, fragment, step->start, 0, nullptr);
    const std::int32_t last = document->parCount - 1;
    if (step->addedLast != 0 && last > 0 && DocPar(document, last)->length == 0)
        DocDeletePar(document, last, nullptr);
    TablesBuild(document, step->start.par, -1, 0);
    NotifyChange(document->control, kChangeData, -1);
    PlaceCursor(document, step->cursor);
    InvalidateRectSafe(context->window, nullptr, win::TRUE);
}

// A fold marker: the document goes back to shown or folded without counting as a change.
void UndoFoldMarker(CallContext* context, const UndoRecord* step) {
    RYXTEXT* document = context->document;
    const std::int32_t changed = document->control != nullptr ? GetExtenderDataChanged(document->control) : 0;
    const bool unfold = step->kind == kUndoFolded;
    if (context->block != nullptr) context->block->ShowHidden = unfold ? 1 : 0;
    if (unfold) {
        UnfoldDocument(context);
    } else if (step->unfolded.count > 0) {
        FoldSpansAgain(context, &step->unfolded);
    } else {
        FoldDocument(context);
    }
    PlaceCursor(document, step->cursor);
    CaretFollowCursor(context);
    NotifyChange(document->control, kChangeData, changed);
}

}  // namespace

int UndoPerform(CallContext* context) {
    RYXTEXT* document = context->document;
    if (document == nullptr || document->undoCount == 0) return 0;
    UndoRecord* step = UndoTop(document);
    PosClamp(document, &step->end);
    document->undoInProgress = 1;
    if (step->kind == kUndoEdit) {
        UndoEdit(context, step);
    } else if (step->kind == kUndoFormat) {
        UndoRestoreFormat(context, step);
    } else {
        UndoFoldMarker(context, step);
    }
    ClearSlot(step);
    UndoPop(document);
    document->undoInProgress = 0;
    return 1;
}

int UndoPerformJoined(CallContext* context) {
    if (UndoPerform(context) == 0) return 0;
    RYXTEXT* document = context->document;
    while (document->undoCount > 0 && UndoTop(document)->joined != 0) {
        UndoTop(document)->joined = 0;
        UndoPerform(context);
    }
    return 1;
}

void UndoGroupBegin(RYXTEXT* document) {
    if (Busy(document)) return;
    document->undoGroupBase = document->undoCount;
}

void UndoGroupEnd(RYXTEXT* document) {
    if (document == nullptr || document->undoGroupBase < 0) return;
    // Steps undone meanwhile leave the group smaller.
    const int base = std::min<int>(document->undoGroupBase, document->undoCount);
    for (int slot = base + 1; slot < document->undoCount; ++slot) document->undoStack[slot].joined = 1;
    document->undoGroupBase = -1;
}

bool UndoTopEndsAt(const RYXTEXT* document, TextPos position) {
    if (document->undoCount == 0) return false;
    const UndoRecord* top = &document->undoStack[document->undoCount];
    if (top->kind != kUndoEdit || !PosEqual(top->end, position)) return false;
    // A step that began in another cell, or on the other side of a table's edge (a break at the start
    // of a table puts a paragraph in front of it), stays apart: undoing both at once would delete
    // across that edge, which a delete refuses.
    if (top->start.par < 0 || top->start.par >= document->parCount || position.par < 0 ||
        position.par >= document->parCount)
        return false;
    const ParRecord* began = DocPar(document, top->start.par);
    const ParRecord* here = DocPar(document, position.par);
    return began->table == here->table &&
           (here->table == nullptr || (began->row == here->row && began->cell == here->cell));
}

int UndoStepsLeft(const RYXTEXT* document) {
    int steps = document->undoCount;
    for (int slot = 1; slot <= document->undoCount; ++slot)
        steps -= document->undoStack[slot].joined != 0 ? 1 : 0;
    return std::max(steps, 0);
}
