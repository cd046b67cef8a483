#include "engine/undo.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/fragment_object.h"

namespace {

bool Busy(const RYXTEXT* document) {
    return document == nullptr || document->undoInProgress != 0;
}

// Frees a step's fragment chain and leaves the slot empty.
void ClearSlot(UndoRecord* slot) {
    FragmentChainDestroy(slot->fragment);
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
    }
    // The slot may still name a fragment that now belongs to the slot below it.
    UndoRecord* slot = &stack[document->undoCount];
    *slot = UndoRecord{};
    return slot;
}

void UndoRecordSpan(CallContext* context, std::int32_t startPar, std::int32_t endPar,
                    std::int32_t startOffset, std::int32_t endOffset) {
    RYXTEXT* document = context->document;
    UndoRecord* slot = UndoPush(document);
    if (slot == nullptr) return;
    slot->kind = kUndoEdit;
    slot->cursor = document->cursor;
    slot->start = At(startPar, startOffset);
    slot->end = At(endPar, endOffset);
    slot->fragment = CopyRangeToFragment(context, startPar, startOffset, 0, endPar, endOffset, 0);
}

void UndoRecordSel(CallContext* context, std::int32_t length) {
    const RYXTEXT* document = context->document;
    if (document == nullptr) return;
    const TextPos start = document->selStart;
    const TextPos end = length < 0 ? document->selEnd : At(start.par, start.offset + length);
    UndoRecordSpan(context, start.par, end.par, start.offset, end.offset);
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

UndoRecord* UndoTop(RYXTEXT* document) {
    return &document->undoStack[document->undoCount];
}

// Undoing pops the step it performed, so this one acts during an undo too.
UndoRecord* UndoPop(RYXTEXT* document) {
    if (document->undoCount > 0) --document->undoCount;
    return UndoTop(document);
}

void UndoDropTop(RYXTEXT* document) {
    if (Busy(document)) return;
    UndoRecord* top = UndoTop(document);
    top->joined = 0;
    if (document->undoCount == 0) return;
    ClearSlot(top);
    --document->undoCount;
}

void UndoClear(RYXTEXT* document) {
    if (document == nullptr) return;
    while (document->undoCount > 0) {
        ClearSlot(&document->undoStack[document->undoCount]);
        --document->undoCount;
    }
}
