// Format steps: a change of character or paragraph formats keeps the text as it is, so its step keeps
// only what the formats were. Putting that back leaves the text, its objects and any table untouched.
#include <algorithm>
#include <new>
#include <utility>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/dyn_array.h"
#include "engine/edit_text.h"
#include "engine/folding.h"
#include "engine/fragment_object.h"
#include "engine/gdi_safe.h"
#include "engine/notify.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"
#include "engine/undo.h"

namespace {

// A copy of a paragraph's format, tabs and attribute runs. The objects stay the paragraph's alone, so
// destroying the copy releases none of them. The copy keeps the indents as a paragraph outside its
// table has them: an edit may take the step while its table is released, and undoing may put the
// format back while the table is built, or the other way round.
ParRecord* FormatCopy(const ParRecord* par) {
    auto* copy = new (std::nothrow) ParRecord{};
    if (copy == nullptr) return nullptr;
    if (!ParCopy(copy, par)) {
        delete copy;
        return nullptr;
    }
    DADestruct(&copy->objects);
    DADestruct(&copy->items);
    DADestruct(&copy->lines);
    if (par->table != nullptr) ParLeaveCell(copy, par->table);
    copy->table = nullptr;
    return copy;
}

// One fragment per paragraph, in order; none when memory ran out.
FragmentObject* FormatChain(const RYXTEXT* document, std::int32_t first, std::int32_t last) {
    FragmentObject* head = nullptr;
    FragmentObject* tail = nullptr;
    for (std::int32_t p = first; p <= last; ++p) {
        auto* fragment = new (std::nothrow) FragmentObject;
        if (fragment != nullptr) fragment->paragraph = FormatCopy(DocPar(document, p));
        if (fragment == nullptr || fragment->paragraph == nullptr) {
            if (fragment != nullptr) fragment->Destroy(kExtObjectFree);
            FragmentChainDestroy(head);
            return nullptr;
        }
        if (head == nullptr) {
            head = fragment;
        } else {
            fragment->LinkAfter(tail);
        }
        tail = fragment;
    }
    return head;
}

// The kept format goes back; the table marks stay, as a format change never moves a paragraph
// into or out of a table.
void PutBack(ParRecord* par, ParRecord* kept) {
    std::swap(par->fontRuns, kept->fontRuns);
    std::swap(par->colorRuns, kept->colorRuns);
    std::swap(par->hTagRuns, kept->hTagRuns);
    std::swap(par->nTagRuns, kept->nTagRuns);
    std::swap(par->tabs, kept->tabs);
    par->pTag = kept->pTag;
    par->left = kept->left;
    par->width = kept->width;
    par->firstIndent = kept->firstIndent;
    par->lineSpacing = kept->lineSpacing;
    par->spaceAfter = kept->spaceAfter;
    par->spaceBefore = kept->spaceBefore;
    par->border = kept->border;
    par->cellLeftIndent = kept->cellLeftIndent;
    par->tabStep = kept->tabStep;
    par->alignment = kept->alignment;
    par->rightPadding = kept->rightPadding;
    par->cellBorders = kept->cellBorders;
    par->carriedRowLeft = kept->carriedRowLeft;
    // Into a built table the indents take the cell's inset again.
    if (par->table != nullptr) {
        par->left += kCellInset;
        ParEnterCell(par);
        par->width -= kCellInset;
    }
}

}  // namespace

void UndoRecordFormat(CallContext* context, std::int32_t firstPar, std::int32_t lastPar) {
    RYXTEXT* document = context->document;
    if (document == nullptr || document->parCount == 0) return;
    if (lastPar < firstPar) std::swap(firstPar, lastPar);
    firstPar = std::clamp(firstPar, 0, document->parCount - 1);
    lastPar = std::clamp(lastPar, 0, document->parCount - 1);
    UndoRecord* slot = UndoPush(document);
    if (slot == nullptr) return;
    slot->kind = kUndoFormat;
    slot->cursor = document->cursor;
    slot->start = TextPos{firstPar, 0, 0};
    slot->end = TextPos{lastPar, POS_END, 0};
    slot->fragment = FormatChain(document, firstPar, lastPar);
}

void UndoRestoreFormat(CallContext* context, UndoRecord* step) {
    RYXTEXT* document = context->document;
    std::int32_t p = step->start.par;
    for (FragmentObject* kept = step->fragment; kept != nullptr && p < document->parCount;
         kept = kept->next, ++p) {
        ParRecord* par = DocPar(document, p);
        PutBack(par, kept->paragraph);
        ParInvalidateLines(document, par, p);
    }
    NotifyChange(document->control, kChangeData, -1);
    PlaceCursor(document, step->cursor);
    InvalidateRectSafe(context->window, nullptr, win::TRUE);
}
