#include "engine/edit_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/call_context.h"
#include "engine/char_format.h"
#include "engine/cursor.h"
#include "engine/cursor_lines.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/ext_object.h"
#include "engine/folding.h"
#include "engine/font_compact.h"
#include "engine/font_table.h"
#include "engine/fragment_object.h"
#include "engine/gdi_safe.h"
#include "engine/notify.h"
#include "engine/par_cursor.h"
#include "engine/par_objects.h"
#include "engine/par_replace.h"
#include "engine/par_split.h"
#include "engine/paragraph.h"
#include "engine/repaint.h"
#include "engine/run_list.h"
#include "engine/table_record.h"
#include "engine/undo.h"
#include "platform/win/gdi.h"
#include "platform/win/paint.h"
#include "platform/win/tick_count.h"
#include "platform/win/window.h"
#include "render/changed_line.h"
#include "render/doc_layout.h"
#include "render/items.h"
#include "render/layout.h"
#include "render/line_break.h"
#include "render/line_record.h"
#include "render/paint.h"
#include "render/touched_items.h"

namespace {

constexpr std::int32_t kClipReach = 32000;  // a clip edge beyond anything a line draws

void MarkChanged(RYXTEXT* document) {
    NotifyChange(document->control, kChangeData, -1);
}

// An edit leaves the selection collapsed at the cursor and the caret to be computed afresh.
void Collapse(RYXTEXT* document, TextPos at) {
    at.item = 0;
    document->cursor = document->selStart = document->selEnd = document->selAnchor = at;
    document->lastCaretPos.par = kNoCaretPos;
}

// At write-protect level 2 the engine paints nothing.
void RepaintChange(CallContext* context) {
    if (context->document->writeProtect != 2) RepaintAll(context);
}

// Mixed values from a merged selection are no values to store: such an attribute keeps, for the
// inserted text, the value found where it goes.
int ValueFlags(const RYXTEXT* document, int flags) {
    if (document->curColor == VALUE_MIXED) flags &= ~kReplaceColor;
    if (document->curHTag == TAG_MIXED || document->curNTag == TAG_MIXED) flags &= ~kReplaceTags;
    return flags;
}

// Replaces within one paragraph with the current values; answers the characters inserted.
std::int32_t ReplaceInPar(CallContext* context, std::int32_t index, std::int32_t start, std::int32_t removal,
                          const char* text, int flags, ExtObject* object) {
    RYXTEXT* document = context->document;
    ParRecord* par = DocPar(document, index);
    start = std::clamp(start, 0, par->length);
    const std::int32_t removed = std::clamp(removal, 0, par->length - start);
    const std::int32_t before = par->length;
    const std::int32_t font = CurFontIndex(document);
    ParReplaceText(context, par, start, text, removed, ValueFlags(document, flags), font, document->curColor,
                   document->curHTag, document->curNTag, object, kModeInteractive, nullptr, nullptr, 0);
    ParInvalidateLines(document, par, index);
    return context->failed ? 0 : par->length - before + removed;
}

// Paints the lines the last re-break left in the paint band, off screen and in one copy, from
// document x `left` rightwards (kWholeLine: across the view). The band is kept as the remaining one:
// a key that waits stops the paint after a line, and the rest is painted when typing pauses. A
// cell's lines are painted straight onto the window, over the row and the grid around them, which
// an off-screen band would wipe.
void PaintChangedLines(CallContext* context, std::int32_t index, std::int32_t left) {
    RYXTEXT* document = context->document;
    if (document->writeProtect == 2 || context->window == nullptr || !ContextGetDC(context)) return;
    ContextClipRect(context, &context->clip);
    context->paintBand.left = context->clip.left;
    context->paintBand.right = context->clip.right;
    document->interruptedBand = context->paintBand;
    // What shows through the text (a copy of what lies under the window, a background picture) is
    // put under the whole band again, not from the change on.
    const bool narrowed = left > context->clip.left && left < context->clip.right &&
                          document->offscreenBitmap == nullptr && document->backPicture == nullptr;
    if (narrowed) context->paintBand.left = left;
    const bool direct = (document->DirectScreenOut != 0 || DocPar(document, index)->table != nullptr) &&
                        document->offscreenBitmap == nullptr;
    const int mode = direct ? kPassTransparentText : kPassOffscreen | kPassClear;
    if (ContextBeginPaint(context, mode) == 0) return;
    // Drawn straight onto the window, the line is cut at the band's left edge: the glyphs left of it
    // stand there already, and drawn again they would darken their own edges.
    const int saved = narrowed && context->savedWindowDC == nullptr ? win::SaveDC(context->dc) : 0;
    if (saved != 0)
        win::IntersectClipRect(context->dc, context->bandLeft - context->originX, -kClipReach, kClipReach,
                               kClipReach);
    PaintParLines(context, index, 0, POS_END, mode);
    if (saved != 0) win::RestoreDC(context->dc, saved);
    ContextEndPaint(context);
}

// The line an edit is made in, as it stood before the edit.
struct LineBefore {
    std::int32_t index = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t height = 0;
    std::int32_t ascent = 0;
};

LineBefore LineHolding(const ParRecord* par, std::int32_t offset) {
    LineBefore before;
    if (par->lines.count == 0) return before;
    before.index = ParLineOfOffset(par, offset);
    const LineRecord* line = ParLine(par, before.index);
    before.start = line->start;
    before.end = ParLineEnd(par, before.index);
    before.height = line->height;
    before.ascent = line->ascent;
    return before;
}

// Where the repaint of a re-broken paragraph can start: within the line it was edited in when that
// line alone is repainted and keeps its place, its breaks, its height and its baseline, and no
// selection shows; the part of it before the first rebuilt item then looks as it did.
std::int32_t ChangedPixelsLeft(CallContext* context, std::int32_t index, const LineBefore& before,
                               std::int32_t change, std::int32_t firstItem) {
    const RYXTEXT* document = context->document;
    const ParRecord* par = DocPar(document, index);
    if (par->lines.count == 0 || before.index >= LaidOutLineCount(par) ||
        !PosEqual(document->selStart, document->selEnd))
        return kWholeLine;
    const LineRecord* line = ParLine(par, before.index);
    const std::int32_t top = LineTop(par, before.index);
    const bool kept = line->start == before.start && ParLineEnd(par, before.index) == before.end + change &&
                      line->height == before.height && line->ascent == before.ascent;
    if (!kept || context->paintBand.top != top || context->paintBand.bottom != top + line->height)
        return kWholeLine;
    return ChangedLineLeft(context, par, before.index, firstItem);
}

// A cell whose paragraph changed its height moves its row, the cells beside it and everything
// below: the table is laid out again from the paragraph, and the window repainted from the row down.
void RepaintRowsBelow(CallContext* context, std::int32_t index) {
    RYXTEXT* document = context->document;
    DocLayoutFrom(document, index, 0);
    if (document->interruptedPaint == index) document->interruptedPaint = -1;
    if (context->window == nullptr || document->writeProtect == 2) return;
    const ParRecord* par = DocPar(document, index);
    // The row's background starts two pixels above its cells.
    const std::int32_t top =
        (TableCellOf(par) != nullptr ? par->table->cells[par->row][0].top : par->top) - 2;
    win::RECT below{};
    win::GetClientRect(context->window, &below);
    below.top = std::max(top - document->scrollVert, below.top);
    if (below.top < below.bottom) win::InvalidateRect(context->window, &below, win::FALSE);
}

// Whether any cell of the paragraph's row holds a page break.
bool RowHoldsPageBreak(RYXTEXT* document, std::int32_t index) {
    const ParRecord* par = DocPar(document, index);
    std::int32_t first = 0;
    std::int32_t end = -1;
    if (TableGetRowPars(par->table, par->row, &first, &end) != 0 || index < first || index >= end) {
        first = index;
        end = index + 1;
    }
    for (std::int32_t p = std::max(first, 0); p < end && p < document->parCount; ++p) {
        const ParRecord* cellPar = DocPar(document, p);
        if (std::memchr(cellPar->text, '\f', static_cast<std::size_t>(cellPar->length)) != nullptr)
            return true;
    }
    return false;
}

// Typing and deleting within a paragraph: only the touched items are built again, only the touched
// lines broken again and repainted. False when the change was made, but the paragraph was left to be
// laid out afresh and repainted whole.
bool ReplaceInParShown(CallContext* context, std::int32_t index, std::int32_t start, std::int32_t removal,
                       const char* text, int flags, std::int32_t* inserted) {
    RYXTEXT* document = context->document;
    ParCursor cursor;
    ParCursorInit(&cursor, document, index);
    ParRecord* par = cursor.par;
    // The rest of another paragraph's cut-short paint goes first, while its band still holds.
    if (document->interruptedPaint >= 0 && document->interruptedPaint != index)
        ResumeInterruptedPaint(context);
    start = std::clamp(start, 0, par->length);
    const std::int32_t removed = std::clamp(removal, 0, par->length - start);
    // Objects in the removed text leave their items: the full rebuild lets them go. Marks in the
    // inserted text add entries to the object list: the full rebuild names them all afresh.
    const bool objectsGo =
        std::memchr(par->text + start, '\n', static_cast<std::size_t>(removed)) != nullptr ||
        (text != nullptr && std::strpbrk(text, "\n\r") != nullptr);
    // A relayout still waiting above leaves this paragraph's top where it stood before the change
    // there, while the window shows it moved: the full repaint lays out first.
    const bool topStale = document->deferredRelayout < index;
    // Under a copy of what lies beneath the window, or a background picture, a cell's band cannot
    // be painted without painting its neighbours.
    const bool table = par->table != nullptr;
    // Nor can a cell in a row where a page break shows: its bar crosses the row, under the grid and
    // the cells that a fresh paint draws after it, and over those it draws before.
    const bool pageBar = table && (RowHoldsPageBreak(document, index) ||
                                   (text != nullptr && std::strchr(text, '\f') != nullptr));
    const bool cellAlone =
        !table || (document->offscreenBitmap == nullptr && document->backPicture == nullptr && !pageBar);
    // While painting is held there are no lines to paint: the paragraph is laid out whole by the
    // next that needs its lines, once, however many edits it takes before (a replace all deletes
    // each match and then reads the replacement into its place).
    const bool held = document->writeProtect == 2;
    if (held || objectsGo || topStale || !cellAlone || ParEnsureLaidOut(context, &cursor) == 0) {
        *inserted = ReplaceInPar(context, index, start, removal, text, flags, nullptr);
        return false;
    }
    const TouchedItems touched = FindTouchedItems(par, start, removed);
    const LineBefore lineBefore = LineHolding(par, start);
    const std::int32_t before = par->length;
    const std::int32_t oldHeight = par->height;
    ParReplaceText(context, par, start, text, removed, ValueFlags(document, flags), CurFontIndex(document),
                   document->curColor, document->curHTag, document->curNTag, nullptr, kModeInteractive,
                   nullptr, nullptr, 0);
    const std::int32_t change = par->length - before;
    *inserted = context->failed ? 0 : change + removed;
    BreakResult broken;
    bool done = !context->failed && (par->flags & kParItemsBuilt) != 0;
    if (done) {
        const int built = BuildItemList(context, par, touched.first, touched.count, touched.start,
                                        touched.end + change, kItemsInteractive);
        done = !context->failed && built >= 0;
        // The band starts at the piece of a split word that holds the first changed character, not
        // the caret: text inserted at once (type-ahead) may leave the caret pieces further on.
        if (done)
            ParBreakLines(context, par, touched.first, touched.count, built - touched.count, change, &broken,
                          start);
        done = done && !context->failed && (par->flags & kParLinesValid) != 0;
    }
    if (!done) {
        context->failed = 0;
        ParInvalidateLines(document, par, index);
        return false;
    }
    // A paint cut short in this paragraph is finished with this one, across the whole of its lines.
    const bool widened = document->interruptedPaint == index;
    std::int32_t left = kWholeLine;
    if (!widened && !table && par->height == oldHeight)
        left = ChangedPixelsLeft(context, index, lineBefore, change, touched.first);
    if (widened) {
        context->paintBand.top = std::min(context->paintBand.top, document->interruptedBand.top);
        context->paintBand.bottom = std::max(context->paintBand.bottom, document->interruptedBand.bottom);
    }
    if (par->height != oldHeight && table) {
        RepaintRowsBelow(context, index);
        return true;
    }
    if (par->height != oldHeight) {
        // What lies below moves by the change now; its tops follow on the next tick. A shrink is
        // given the top of the strip it frees (the old bottom less the change), as a deleted
        // paragraph gives its top.
        const std::int32_t grown = par->height - oldHeight;
        document->docHeight += grown;
        RelayoutAndScroll(context->window, document, index, par->top + broken.oldBottom + std::min(grown, 0),
                          grown, document->scrollVert);
    }
    PaintChangedLines(context, index, left);
    return true;
}

// The step just recorded ends where the edit's inserted text ends, so that undoing removes exactly that.
void UndoFollow(RYXTEXT* document, TextPos end) {
    if (document->undoInProgress == 0 && document->undoCount > 0) UndoTop(document)->end = end;
}

// Deleted paragraphs take the objects they still hold with them.
void DeleteParsWithObjects(RYXTEXT* document, std::int32_t start, std::int32_t count) {
    for (std::int32_t p = start; p < start + count && p < document->parCount; ++p)
        ParReleaseObjects(DocPar(document, p));
    DocDeletePars(document, start, count);
}

bool HasText(const char* text, const ExtObject* object) {
    return (text && *text) || object;
}

// Limits a range over several paragraphs so that it cuts through no table cell: true when it was
// left as it was and its ends may be joined.
bool ClipAtTables(RYXTEXT* document, std::int32_t a, std::int32_t* c, std::int32_t* f, bool wholeRemoval) {
    const int flag = wholeRemoval ? 1 : 0;
    if (TableClipDeleteRange(document, a, c, f, flag) != 1 - flag) {
        if (*c >= document->parCount) *c = document->parCount - 1, *f = POS_END;
        *f = std::min(*f, DocPar(document, *c)->length);
        return false;
    }
    return true;
}

// A table lets a paragraph go with the break behind it only within one cell, and never into a table.
bool TableAllowsRemoval(RYXTEXT* document, std::int32_t index) {
    std::int32_t end = index + 1;
    std::int32_t endOffset = 0;
    const bool allowed = TableClipDeleteRange(document, index, &end, &endOffset, 0) == 1;
    // Clipping releases a table the two paragraphs seem to cover; the question leaves it as it was.
    TablesBuild(document, index, 2, 0);
    return allowed;
}

// Backspace at the start of a paragraph: joins it to the previous one, or removes an empty previous one.
void BackspaceAtStart(CallContext* context, std::int32_t index, const char* text, ExtObject* object) {
    RYXTEXT* document = context->document;
    if (index == 0) return;
    const ParRecord* previous = DocPar(document, index - 1);
    if (previous->length > 0) {
        ReplaceRange(context, index - 1, index, previous->length, 0, text, kReplaceAll, object);
        return;
    }
    if (!TableAllowsRemoval(document, index - 1)) return;
    UndoRecordSpan(context, index - 1, index, 0, 0);
    DeleteParShow(document, index - 1, nullptr, context->window, document->scrollVert);
    UndoFollow(document, TextPos{index - 1, 0, 0});
    Collapse(document, TextPos{index - 1, document->cursor.offset, 0});
}

// Delete at the end of a paragraph: removes whichever of the two is empty, or joins them.
void DeleteAtEnd(CallContext* context, std::int32_t index, std::int32_t offset) {
    RYXTEXT* document = context->document;
    if (index >= document->parCount - 1) return;
    const bool thisEmpty = DocPar(document, index)->length == 0;
    if (thisEmpty || DocPar(document, index + 1)->length == 0) {
        if (!TableAllowsRemoval(document, index)) return;
        const TextPos start{index, thisEmpty ? 0 : offset, 0};
        // The step keeps the paragraph that goes, with its own format and table place, in front of
        // the paragraph after it or, as the last one, behind the break it goes with; the one that
        // stays was never touched.
        const std::int32_t gone = thisEmpty ? index : index + 1;
        const bool whole = gone + 1 < document->parCount;
        if (whole) {
            UndoRecordSpan(context, gone, gone + 1, 0, 0);
        } else {
            UndoRecordSpan(context, index, index + 1, start.offset, 0);
            if (document->undoInProgress == 0 && document->undoCount > 0)
                CarryLastPar(document, UndoTop(document)->fragment);
        }
        DeleteParShow(document, gone, nullptr, context->window, document->scrollVert);
        Collapse(document, start);
        UndoFollow(document, whole ? TextPos{gone, 0, 0} : start);
        return;
    }
    ReplaceRange(context, index, index + 1, offset, 0, nullptr, kReplaceAll, nullptr);
}

}  // namespace

bool ObjectInDocument(RYXTEXT* document, ExtObject* object) {
    const auto holds = [object](const ParRecord* par) {
        for (std::uint32_t i = 0; i < par->objects.count; ++i) {
            ExtObject* present = *DAAt<ExtObject*>(&par->objects, i);
            if (present && present->IsSame(object)) return true;
        }
        return false;
    };
    for (std::int32_t p = 0; p < document->parCount; ++p)
        if (holds(DocPar(document, p))) return true;
    // Folded text and the undo steps carry paragraphs of their own, objects and all.
    bool carried = false;
    ForEachCarriedPar(document, [&](ParRecord* par) { carried = carried || holds(par); });
    return carried;
}

SelRange OrderedSelection(const RYXTEXT* document) {
    SelRange sel{document->selStart, document->selEnd};
    PosClamp(document, &sel.start);
    PosClamp(document, &sel.end);
    if (PosLess(sel.end, sel.start)) std::swap(sel.start, sel.end);
    return sel;
}

namespace {

// Text typed while hidden text is folded stays shown, whatever the format where it goes: the fold
// would leave hidden text standing, and undoing a later unfold would fold it with the rest, away
// from the places the older steps name. Unless the host asked for hidden text at the caret: then it
// is hidden, and true says that it is to be folded away once typed.
bool TypedWhileFolded(CallContext* context, const char* text, const ExtObject* object) {
    RYXTEXT* document = context->document;
    const bool asked = document->hiddenAsked != 0 && document->fonts.current < 0;
    if (!HasText(text, object) || context->block == nullptr || context->block->ShowHidden != 0) return false;
    document->hiddenAsked = 0;
    if (FontAt(document->fonts, CurFontIndex(document)).hidden == 0) return false;
    if (asked) return true;
    CurFontMakePending(document);
    document->fonts.pending.hidden = 0;
    return false;
}

void InsertTextNow(CallContext* context, const char* text, int flags, int direction, ExtObject* object);

}  // namespace

void InsertText(CallContext* context, const char* text, int flags, int direction, ExtObject* object) {
    if (context->document->parCount == 0) return;
    const bool foldTyped = TypedWhileFolded(context, text, object);
    InsertTextNow(context, text, flags, direction, object);
    if (!foldTyped) return;
    // Folding moves the text behind it without a step: the older steps' places are void.
    FoldDocument(context);
    UndoClear(context->document);
}

namespace {

void InsertTextNow(CallContext* context, const char* text, int flags, int direction, ExtObject* object) {
    RYXTEXT* document = context->document;
    MarkChanged(document);
    document->lastChangeTime = win::GetTickCount();
    if (object && ObjectInDocument(document, object)) {
        RepaintAll(context);
        return;
    }
    SelRange sel = OrderedSelection(document);
    const bool empty = PosEqual(sel.start, sel.end);
    if (empty) sel.start = sel.end = document->cursor;
    PosClamp(document, &sel.start);
    PosClamp(document, &sel.end);
    const bool typed = HasText(text, object);
    if (empty && !typed && direction == kInsert) {
        UndoRecordSpan(context, sel.start.par, sel.start.par, sel.start.offset, sel.start.offset);
        return;
    }
    if (sel.start.par != sel.end.par) {
        ReplaceRange(context, sel.start.par, sel.end.par, sel.start.offset, sel.end.offset, text, flags,
                     object);
        return;
    }
    const std::int32_t index = sel.start.par;
    const ParRecord* par = DocPar(document, index);
    if (empty && !typed && direction == kDeleteBackward && sel.start.offset == 0) {
        BackspaceAtStart(context, index, text, object);
        return;
    }
    if (empty && !typed && direction == kDeleteForward && sel.start.offset >= par->length) {
        DeleteAtEnd(context, index, par->length);
        return;
    }
    std::int32_t start = sel.start.offset;
    std::int32_t removal = sel.end.offset - sel.start.offset;
    if (empty && direction != kInsert) removal = 1;
    if (empty && direction == kDeleteBackward) start -= 1;
    Collapse(document, sel.start);
    UndoRecordSpan(context, index, index, std::max(start, 0), std::max(start, 0) + removal);
    std::int32_t inserted = 0;
    bool shown = false;
    if (object == nullptr) {
        shown = ReplaceInParShown(context, index, start, removal, text, flags, &inserted);
    } else {
        inserted = ReplaceInPar(context, index, start, removal, text, flags, object);
    }
    UndoFollow(document, TextPos{index, std::max(start, 0) + inserted, 0});
    const std::int32_t cursor = direction == kDeleteBackward && !typed ? start : start + inserted;
    Collapse(document, TextPos{index, cursor, 0});
    if (!shown) RepaintChange(context);
    CheckFontCompaction(document);
}

}  // namespace

void ReplaceRange(CallContext* context, std::int32_t a, std::int32_t c, std::int32_t b, std::int32_t f,
                  const char* text, int flags, ExtObject* object) {
    RYXTEXT* document = context->document;
    if (document->parCount == 0) return;
    TextPos from{a, b, 0};
    TextPos to{c, f, 0};
    PosClamp(document, &from);
    PosClamp(document, &to);
    const bool typed = HasText(text, object);
    if (!PosLess(from, to) && !typed) return;
    a = from.par, b = from.offset, c = to.par, f = to.offset;
    const bool wholeRemoval = !typed && b == 0;
    const bool joinable = a == c || ClipAtTables(document, a, &c, &f, wholeRemoval);
    // Clipping releases the tables the range seemed to cover; a range that comes to nothing gives
    // them back.
    if (a == c && f <= b && !typed) {
        if (!joinable) TablesBuild(document, a, -1, 0);
        return;
    }
    // The two ends are joined unless that passes the paragraph limit; then the break stays.
    const std::int32_t typedLength =
        (text != nullptr ? static_cast<std::int32_t>(std::strlen(text)) : 0) + (object != nullptr ? 1 : 0);
    // A table that refuses the join keeps the break just as the limit does.
    const bool keepBreak = a != c && !wholeRemoval &&
                           (!joinable || b + typedLength + DocPar(document, c)->length - f > kMaxParLength);
    if (keepBreak && !typed && c == a + 1 && f == 0 && b >= DocPar(document, a)->length) {
        if (!joinable) TablesBuild(document, a, -1, 0);
        return;
    }
    MarkChanged(document);
    Collapse(document, from);
    // An empty last paragraph brings no characters into the join, so nothing of its runs would come
    // back with the text: a format step undone together with the edit keeps them.
    if (!wholeRemoval && a != c && DocPar(document, c)->length == 0 && document->undoInProgress == 0) {
        UndoRecordFormat(context, c, c);
        if (document->undoCount > 0) UndoTop(document)->joined = 1;
    }
    // With the break kept, the step is two joined steps, one for each side of it: undoing one step
    // over the break would put a second break beside the one that stayed.
    int firstSide = 0;  // the slot of the step before the break
    if (keepBreak) {
        UndoRecordSpan(context, a, a, b, DocPar(document, a)->length);
        firstSide = document->undoCount;
        if (document->undoInProgress == 0 && document->undoCount > 0) UndoTop(document)->joined = 1;
        UndoRecordSpan(context, a + 1, c, 0, f);
    } else {
        UndoRecordSpan(context, a, c, b, f);
    }
    std::int32_t inserted = 0;
    bool joinRefused = false;
    if (a == c) {
        inserted = ReplaceInPar(context, a, b, f - b, text, flags, object);
    } else {
        if (wholeRemoval) {
            DeleteParsWithObjects(document, a, 1);
        } else {
            inserted = ReplaceInPar(context, a, b, DocPar(document, a)->length - b, text, flags, object);
        }
        const std::int32_t last = wholeRemoval ? a : a + 1;
        DeleteParsWithObjects(document, last, c - a - 1);
        ParCutHead(context, DocPar(document, last), f);
        ParInvalidateLines(document, DocPar(document, last), last);
        // A join past the paragraph limit is refused and the break stays: it then belongs to what
        // the step leaves, so that undoing it does not add a second break.
        if (!wholeRemoval && joinable && !keepBreak) joinRefused = JoinPars(context, a) != 0;
        if (!joinable) TablesBuild(document, a, -1, 0);
    }
    if (document->parCount == 0) SplitPar(context, 0, 0);
    TextPos cursor{a, b, 0};
    PosClamp(document, &cursor);
    cursor.offset += inserted;
    PosClamp(document, &cursor);
    Collapse(document, cursor);
    if (keepBreak) {
        // The step before the top ends after what was typed; the top one inserted nothing.
        if (document->undoInProgress == 0 && firstSide > 0 && document->undoCount > firstSide) {
            document->undoStack[firstSide].end = cursor;
            UndoTop(document)->end = TextPos{a + 1, 0, 0};
        }
    } else if (joinRefused) {
        UndoClear(document);  // the step's range no longer matches the text
    } else {
        UndoFollow(document, cursor);
    }
    RepaintAll(context);
    CheckFontCompaction(document);
}

bool DeleteSelForRead(CallContext* context) {
    RYXTEXT* document = context->document;
    const int steps = document->undoCount;
    // With a full stack the count stays: a new step shows as a fresh top record.
    const UndoRecord top = *UndoTop(document);
    InsertText(context, "", kReplaceAll, kInsert, nullptr);
    document = context->document;
    const SelRange sel = OrderedSelection(document);
    if (!PosEqual(sel.start, sel.end)) Collapse(document, sel.start);
    if (document->undoInProgress != 0 || document->undoCount == 0) return false;
    const UndoRecord* now = UndoTop(document);
    return document->undoCount != steps || now->fragment != top.fragment ||
           !PosEqual(now->start, top.start) || !PosEqual(now->end, top.end) || now->kind != top.kind;
}

void FormatSelRange(CallContext* context) {
    RYXTEXT* document = context->document;
    const FontRecord pending = document->fonts.pending;
    const SelRange sel = OrderedSelection(document);
    if (document->parCount == 0 || PosEqual(sel.start, sel.end)) return;
    MarkChanged(document);
    for (std::int32_t p = sel.start.par; p <= sel.end.par; ++p) {
        ParRecord* par = DocPar(document, p);
        const std::int32_t from = p == sel.start.par ? sel.start.offset : 0;
        std::int32_t to = p == sel.end.par ? sel.end.offset : par->length;
        if (p != sel.start.par && p != sel.end.par && par->length == 0) to = POS_END;
        ParReplaceText(context, par, from, nullptr, to - from, kReplaceOverlay, 0, 0, 0, 0, nullptr,
                       kModeInteractive, nullptr, nullptr, 0);
        ParInvalidateLines(document, par, p);
    }
    if (sel.start.par != sel.end.par) {
        RepaintAll(context);
    } else {
        RepaintChange(context);
    }
    document->fonts.pending = pending;
    document->fonts.current = -1;
    CheckFontCompaction(document);
    GetSelFormat(document);
}

void DocReplaceRange(CallContext* context, std::int32_t a, std::int32_t b, std::int32_t startHint,
                     std::int32_t c, std::int32_t f, std::int32_t endHint, const char* text,
                     ExtObject* object) {
    (void)startHint;
    (void)endHint;
    RYXTEXT* document = context->document;
    if (a < 0 || c >= document->parCount || a > c) return;
    PickAttributesAt(document, DocPar(document, a), b);
    CurFontMakePending(document);
    document->fonts.pending.hidden = 0;
    auto replace = [&](std::int32_t index, std::int32_t start, std::int32_t removal) {
        ParRecord* par = DocPar(document, index);
        ParReplaceText(context, par, start, text, removal, kReplaceAll, CurFontIndex(document),
                       document->curColor, document->curHTag, document->curNTag, object, kModeQuiet, nullptr,
                       nullptr, 0);
        ParInvalidateLines(document, par, index);
    };
    if (a == c) {
        replace(a, b, f - b);
        return;
    }
    const bool keepFirst = b != 0;
    if (keepFirst) {
        ParCutTail(context, DocPar(document, a), b);
    } else {
        DocDeletePar(document, a, nullptr);
    }
    const std::int32_t last = keepFirst ? a + 1 : a;
    DocDeletePars(document, last, c - a - 1);
    ParRecord* lastPar = DocPar(document, last);
    const bool wasEmpty = f == 0 && lastPar->length == 0;
    const auto values = ParValuesAt(lastPar, 0);
    replace(last, 0, f);
    // An empty paragraph keeps its own values behind the fold's character, so that unfolding, which
    // takes the character away again, leaves it as it was.
    if (wasEmpty && !keepFirst) ParKeepValuesBehind(DocPar(document, last), values);
    if (keepFirst) JoinPars(context, a);
}
