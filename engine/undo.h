// Undo: each editing step keeps the range it covered, where the cursor was, and a fragment chain with
// the text it replaced. Undoing removes what the step inserted and puts the replaced text back; there
// is no redo.
#pragma once

#include <cstdint>

#include "engine/dyn_array.h"
#include "engine/fragment_object.h"
#include "engine/text_pos.h"

struct CallContext;
struct FragmentObject;
struct RYXTEXT;

enum UndoKind : std::int32_t {
    kUndoEdit = 0,
    kUndoFolded = 1,    // the document was folded: undoing unfolds it
    kUndoUnfolded = 2,  // the document was unfolded: undoing folds it
    kUndoFormat = 3,    // formats changed over whole paragraphs: undoing puts the old ones back
};

// A stretch of text that an unfold put back in place of its fold mark: where it starts, where it ends
// counted from the document's end, the mark's level, and the formats of the fragments it carried.
struct UnfoldedSpan {
    TextPos start;
    EndDistance end;
    std::int32_t level;
    FragmentObject* formats;  // owned: CopyChainFormats of the mark's chain, or none
};

struct UndoRecord {
    TextPos start;   // where the step's range began
    TextPos cursor;  // the cursor when the step was recorded; undoing puts it back there
    TextPos end;     // the end of the replaced range, moved by the edit to the end of what it inserted
    FragmentObject* fragment;  // owned: the replaced text, or none
    std::int32_t kind;
    std::int32_t joined;  // undone together with the step recorded after it
    // The step left an empty paragraph at the document's end, where it removed the last ones, so
    // that the document kept one and undo a place to put them back; undoing takes it away again.
    std::int32_t addedLast;
    // Owned, UnfoldedSpan entries of an unfold marker in the order they were put back: undoing folds
    // exactly these again, so that the steps recorded while folded meet the text they were made on.
    DynArray unfolded;
};

// Slot 0 is never a step, so the stack keeps at most 99.
constexpr int kUndoSlots = 100;
constexpr int kUndoMaxSteps = kUndoSlots - 1;

// While an undo is being performed nothing below touches the stack; each then answers none or nothing.

// A fresh slot for a new step, on top of the stack; when it is full, the oldest step is destroyed.
UndoRecord* UndoPush(RYXTEXT* document);
// Records an editing step over the selection (length -1) or over a length from the selection start:
// the readers' step, recorded once the text is in (the caller stretches the selection over what came
// in); an empty paragraph's format at the place read into is kept before reading (UndoKeepEmptyFormat).
void UndoRecordSel(CallContext* context, std::int32_t length);
// Records an editing step over a range, copying the range into a fragment.
void UndoRecordSpan(CallContext* context, std::int32_t startPar, std::int32_t endPar,
                    std::int32_t startOffset, std::int32_t endOffset);
// Before an edit at an empty paragraph: a format step, undone together with the edit, keeps the
// format that the edit replaces.
void UndoKeepEmptyFormat(CallContext* context, TextPos at);
// Records a format change over the paragraphs first to last: the fragment keeps their paragraph formats
// and attribute runs, while their text and objects stay where they are.
void UndoRecordFormat(CallContext* context, std::int32_t firstPar, std::int32_t lastPar);
// Undoes a format step: the paragraphs get back the formats and runs it kept.
void UndoRestoreFormat(CallContext* context, UndoRecord* step);
// True when the newest step is an edit that ends at the position and began in the same cell, or
// outside tables as the position is, so that what follows there may continue it.
bool UndoTopEndsAt(const RYXTEXT* document, TextPos position);
// Records that the document is about to be folded (new ShowHidden 0) or unfolded (any other value).
UndoRecord* UndoRecordMark(CallContext* context, std::int32_t showHidden);
// Notes on the newest step, when it is an unfold marker, a stretch that the unfold put back; the step
// takes the formats, which are destroyed when it does not note the stretch.
void UndoNoteUnfolded(RYXTEXT* document, TextPos start, EndDistance end, std::int32_t level,
                      FragmentObject* formats);
// The slot of the newest step (slot 0 with an empty stack).
UndoRecord* UndoTop(RYXTEXT* document);
// Lowers the count by one, not below 0; answers the new top slot.
UndoRecord* UndoPop(RYXTEXT* document);
// Drops every step.
void UndoClear(RYXTEXT* document);
// Undoes the newest step: 1, or 0 with an empty stack.
int UndoPerform(CallContext* context);
// The user's undo: the newest step, and on while the next newest is joined to the one just undone.
// 1, or 0 with an empty stack.
int UndoPerformJoined(CallContext* context);
// A host's group of steps: every step recorded from UndoGroupBegin to UndoGroupEnd is joined to the
// next, so that the user's undo takes them back as one. A group larger than the stack keeps only its
// newest steps, as any steps do.
void UndoGroupBegin(RYXTEXT* document);
void UndoGroupEnd(RYXTEXT* document);
// The steps the user can still undo: joined steps count with the step after them.
int UndoStepsLeft(const RYXTEXT* document);
