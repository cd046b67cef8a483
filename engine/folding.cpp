#include "engine/folding.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/font_record.h"
#include "engine/font_table.h"
#include "engine/fragment_object.h"
#include "engine/gdi_safe.h"
#include "engine/par_objects.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/table_record.h"
#include "engine/undo.h"

namespace {

const FontRecord& FontOf(const RYXTEXT* document, std::int32_t index) {
    return FontAt(document->fonts, index);
}

// The fragment whose character stands at the position, if its level is at least the given one.
FragmentObject* FoldAt(const RYXTEXT* document, const TextPos& position, std::int32_t level) {
    if (position.par < 0 || position.par >= document->parCount) return nullptr;
    FragmentObject* fragment = AsFragment(ParObjectAt(DocPar(document, position.par), position.offset));
    return fragment != nullptr && fragment->level >= level ? fragment : nullptr;
}

bool HiddenAt(const RYXTEXT* document, const TextPos& position, std::int32_t level) {
    if (position.par < 0 || position.par >= document->parCount) return false;
    const ParRecord* par = DocPar(document, position.par);
    if (position.offset < 0 || position.offset >= par->length) return false;
    return FoldLevelTest(FontOf(document, RunsValueAt(&par->fontRuns, position.offset)), true, level);
}

// The first offset at or after `from` whose character passes the test; for visible text the end of
// the paragraph, which stands for its break. -1 when none.
std::int32_t FirstMatch(const RYXTEXT* document, const ParRecord* par, std::int32_t from, bool findHidden,
                        std::int32_t level) {
    std::int32_t runStart = 0;
    for (std::uint32_t i = 0; i < par->fontRuns.count; ++i) {
        const Run* run = DAAt<Run>(&par->fontRuns, i);
        const std::int32_t start = std::max(runStart, from);
        runStart = run->end;
        if (run->end <= from) continue;
        if (start >= par->length) break;
        if (FoldLevelTest(FontOf(document, run->value), findHidden, level)) return start;
    }
    return !findHidden && from <= par->length ? par->length : -1;
}

std::int32_t LastPar(const RYXTEXT* document) {
    return std::max(document->parCount - 1, 0);
}

void TakeDC(CallContext* context) {
    if (context->window != nullptr) ContextGetDC(context);
}

// The replaced paragraphs were marked for layout by the replacement itself; the window shows them anew.
void Redisplay(CallContext* context, TextPos cursor) {
    PlaceCursor(context->document, cursor);
    InvalidateRectSafe(context->window, nullptr, win::TRUE);
}

// A fold or unfold changes positions. Undo steps recorded before it stay usable only when the step on
// top undoes that change for the whole document (the ShowHidden marker); otherwise they are dropped.
void KeepUndoValid(RYXTEXT* document, std::int32_t markerKind) {
    if (document->undoInProgress != 0 || document->undoCount == 0) return;
    if (UndoTop(document)->kind != markerKind) UndoClear(document);
}

// From the start of a hidden stretch to its end: the next visible character, carried on past the
// fragments standing there only while hidden text follows them directly.
TextPos StretchEnd(CallContext* context, TextPos start, std::int32_t level) {
    TextPos end = start;
    FoldRangeEnd(context, &end, false, level);
    while (FoldRangeNext(context, &end, level) != 0 && HiddenAt(context->document, end, level)) {
        FoldRangeEnd(context, &end, false, level);
    }
    return end;
}

// Folds one stretch into a fragment, whose paragraphs take the formats kept for them when there are
// any; false when no fragment could be made.
bool FoldStretch(CallContext* context, TextPos start, TextPos end, const FragmentObject* formats = nullptr) {
    FragmentObject* fragment =
        CopyRangeToFragment(context, start.par, start.offset, 0, end.par, end.offset, 0);
    if (fragment == nullptr) return false;
    RestoreChainFormats(context->document, fragment, formats);
    DocReplaceRange(context, start.par, start.offset, 0, end.par, end.offset, 0, "\r", fragment);
    return true;
}

// Folds again a stretch that an unfold put back, its fragments in the formats they had. One that
// ended at the start of a table came out of that table's first paragraph, whose head the unfold's
// break put in front of the table: the mark goes back into the table paragraph, with the break in its
// fragment.
bool RefoldStretch(CallContext* context, TextPos start, TextPos end, const FragmentObject* formats) {
    RYXTEXT* document = context->document;
    if (end.offset != 0 || end.par <= start.par || !StandsInFrontOfTable(document, end.par - 1))
        return FoldStretch(context, start, end, formats);
    FragmentObject* fragment =
        CopyRangeToFragment(context, start.par, start.offset, 0, end.par, end.offset, 0);
    if (fragment == nullptr) return false;
    RestoreChainFormats(document, fragment, formats);
    DocReplaceRange(context, start.par, start.offset, 0, end.par - 1, DocPar(document, end.par - 1)->length,
                    0, "\r", fragment);
    if (StandsInFrontOfTable(document, start.par)) JoinInFrontOfTable(context, start.par);
    return true;
}

}  // namespace

void PlaceCursor(RYXTEXT* document, TextPos position) {
    PosClamp(document, &position);
    document->cursor = position;
    document->selStart = position;
    document->selEnd = position;
    document->selAnchor = position;
}

bool FoldLevelTest(const FontRecord& record, bool findHidden, std::int32_t level) {
    if (findHidden) return record.hidden >= level;
    if (record.hidden < level) return true;
    FoldLevelTracker = std::min(FoldLevelTracker, record.hidden);
    return false;
}

int FoldRangeEnd(CallContext* context, TextPos* position, bool findHidden, std::int32_t level) {
    const RYXTEXT* document = context->document;
    if (findHidden) FoldLevelTracker = kHiddenLevelFont;
    for (std::int32_t p = std::max(position->par, 0); p < document->parCount; ++p) {
        const std::int32_t from = p == position->par ? std::max(position->offset, 0) : 0;
        const std::int32_t found = FirstMatch(document, DocPar(document, p), from, findHidden, level);
        if (found >= 0) {
            *position = TextPos{p, found, 0};
            return 1;
        }
    }
    *position = TextPos{LastPar(document), POS_END, 0};
    return 0;
}

int FoldRangeStart(CallContext* context, TextPos* position, std::int32_t level) {
    const RYXTEXT* document = context->document;
    if (position->par < 0 || position->par >= document->parCount) return 0;
    TextPos at{position->par, std::min(position->offset, DocPar(document, position->par)->length), 0};
    if (at.offset <= 0 || FoldAt(document, TextPos{at.par, at.offset - 1, 0}, level) == nullptr) return 0;
    for (;;) {
        while (at.offset > 0 && FoldAt(document, TextPos{at.par, at.offset - 1, 0}, level) != nullptr)
            --at.offset;
        if (at.offset > 0 || at.par == 0) break;
        const std::int32_t previousLength = DocPar(document, at.par - 1)->length;
        if (previousLength == 0 ||
            FoldAt(document, TextPos{at.par - 1, previousLength - 1, 0}, level) == nullptr)
            break;
        at = TextPos{at.par - 1, previousLength, 0};
    }
    *position = at;
    return 1;
}

int FoldRangeNext(CallContext* context, TextPos* position, std::int32_t level) {
    const RYXTEXT* document = context->document;
    TextPos at = *position;
    bool moved = false;
    while (at.par >= 0 && at.par < document->parCount) {
        const std::int32_t length = DocPar(document, at.par)->length;
        while (at.offset < length && FoldAt(document, at, level) != nullptr) {
            ++at.offset;
            moved = true;
        }
        if (!moved || at.offset < length || FoldAt(document, TextPos{at.par + 1, 0, 0}, level) == nullptr)
            break;
        at = TextPos{at.par + 1, 0, 0};
    }
    if (moved) *position = at;
    return moved ? 1 : 0;
}

FragmentObject* FindFoldForward(CallContext* context, TextPos* position, std::int32_t level) {
    const RYXTEXT* document = context->document;
    for (std::int32_t p = std::max(position->par, 0); p < document->parCount; ++p) {
        const ParRecord* par = DocPar(document, p);
        const std::int32_t from = p == position->par ? std::max(position->offset, 0) : 0;
        for (std::int32_t offset = from; offset < par->length; ++offset) {
            FragmentObject* fragment = AsFragment(ParObjectAt(par, offset));
            if (fragment != nullptr && fragment->level <= level) {
                *position = TextPos{p, offset, 0};
                return fragment;
            }
        }
    }
    *position = TextPos{LastPar(document), POS_END, 0};
    return nullptr;
}

namespace {

// Folds the stretches of hidden text from `start` on; true when any was folded. A confined fold keeps
// to [start, *end): it takes in no fold around it and keeps *end on the same character as the text
// in front of it shrinks.
bool FoldStretches(CallContext* context, TextPos start, TextPos* end, std::int32_t level, bool confined) {
    RYXTEXT* document = context->document;
    const EndDistance limit = DistanceToEnd(document, *end);
    bool folded = false;
    TextPos from = start;
    for (bool first = true;; first = false) {
        if (confined) *end = PosFromEnd(document, limit);
        TextPos stretchStart = from;
        if (FoldRangeEnd(context, &stretchStart, true, level) == 0) break;
        if (first && !confined) FoldRangeStart(context, &stretchStart, level);
        if (confined ? !PosLess(stretchStart, *end) : PosLess(*end, stretchStart)) break;
        TextPos stretchEnd = StretchEnd(context, stretchStart, level);
        // Whole paragraphs fold together with their breaks.
        if (stretchStart.offset == 0 && stretchEnd.par < LastPar(document) &&
            stretchEnd.offset >= DocPar(document, stretchEnd.par)->length)
            stretchEnd = TextPos{stretchEnd.par + 1, 0, 0};
        if (confined && PosLess(*end, stretchEnd)) stretchEnd = *end;
        // A fold stays inside its table cell and stops in front of a table it would cut into.
        TableClipSelRange(document, stretchStart.par, 0, &stretchEnd.par, &stretchEnd.offset);
        if (!PosLess(stretchStart, stretchEnd)) {
            from = TextPos{stretchStart.par, stretchStart.offset + 1, 0};
            continue;
        }
        if (!FoldStretch(context, stretchStart, stretchEnd)) break;
        TablesBuild(document, stretchStart.par, -1, 0);
        folded = true;
        from = TextPos{stretchStart.par, stretchStart.offset + 1, 0};
    }
    if (confined) *end = PosFromEnd(document, limit);
    return folded;
}

}  // namespace

void FoldRanges(CallContext* context, TextPos start, TextPos end, std::int32_t level) {
    RYXTEXT* document = context->document;
    if (document == nullptr || document->parCount == 0) return;
    TakeDC(context);
    PlaceCursor(document, start);
    if (!FoldStretches(context, start, &end, level, false)) return;
    Redisplay(context, start);
    KeepUndoValid(document, kUndoFolded);
}

void FoldReadText(CallContext* context, TextPos start, TextPos* end) {
    RYXTEXT* document = context->document;
    if (document == nullptr || document->parCount == 0) return;
    TakeDC(context);
    PlaceCursor(document, start);
    if (FoldStretches(context, start, end, kFoldLevelAll, true)) Redisplay(context, start);
}

int UnfoldRanges(CallContext* context, TextPos start, TextPos end, std::int32_t level, bool repaint) {
    RYXTEXT* document = context->document;
    if (document == nullptr || document->parCount == 0) return 1;
    TakeDC(context);
    PlaceCursor(document, start);
    const EndDistance limit = DistanceToEnd(document, end);
    bool unfolded = false;
    TextPos at = start;
    PosClamp(document, &at);
    for (;;) {
        FragmentObject* fragment = FindFoldForward(context, &at, level);
        if (fragment == nullptr || !PosLess(at, PosFromEnd(document, limit))) break;
        // The chain belongs to nobody while it is re-inserted; fragments inside the re-inserted text
        // are found next, from the same position.
        const EndDistance end = DistanceToEnd(document, TextPos{at.par, at.offset + 1, 0});
        const std::int32_t foldLevel = fragment->level;
        // Undoing this folds the text again: its fragments are to have the formats they have now,
        // wherever the text comes back.
        FragmentObject* formats =
            document->undoInProgress == 0 ? CopyChainFormats(document, fragment) : nullptr;
        ParTakeObjectAt(DocPar(document, at.par), at.offset);
        UnfoldObjects(context, fragment, at, 1, nullptr);
        UndoNoteUnfolded(document, at, end, foldLevel, formats);
        TablesBuild(document, at.par, -1, 0);
        unfolded = true;
    }
    if (!unfolded) return 1;
    if (repaint) Redisplay(context, start);
    KeepUndoValid(document, kUndoUnfolded);
    return 1;
}

void FoldSpansAgain(CallContext* context, const DynArray* spans) {
    RYXTEXT* document = context->document;
    if (document == nullptr || document->parCount == 0) return;
    TakeDC(context);
    for (std::uint32_t i = spans->count; i-- > 0;) {
        const UnfoldedSpan* span = DAAt<UnfoldedSpan>(spans, i);
        TextPos end = PosFromEnd(document, span->end);
        // As any fold, it stays inside its table cell and stops in front of a table.
        TableClipSelRange(document, span->start.par, 0, &end.par, &end.offset);
        if (!PosLess(span->start, end)) continue;
        FoldLevelTracker = span->level;
        if (RefoldStretch(context, span->start, end, span->formats))
            TablesBuild(document, span->start.par, -1, 0);
    }
    Redisplay(context, TextPos{0, 0, 0});
}

namespace {

// Folding or unfolding the whole document leaves the cursor at its start with nothing selected, and
// repaints the window only when something was folded or unfolded: a selection shown goes all the same.
void DropSelection(CallContext* context) {
    const RYXTEXT* document = context->document;
    if (!PosEqual(document->selStart, document->selEnd))
        InvalidateRectSafe(context->window, nullptr, win::TRUE);
}

}  // namespace

void FoldDocument(CallContext* context) {
    const RYXTEXT* document = context->document;
    DropSelection(context);
    FoldRanges(context, TextPos{0, 0, 0}, TextPos{LastPar(document), POS_END, 0}, kFoldLevelAll);
}

void UnfoldDocument(CallContext* context) {
    const RYXTEXT* document = context->document;
    DropSelection(context);
    UnfoldRanges(context, TextPos{0, 0, 0}, TextPos{LastPar(document), POS_END, 0}, kHiddenLevelFont, true);
}
