// Codes of the selection and the cursor: positions as (paragraph, offset) or as linear offsets.
#include "engine/call_context.h"
#include "engine/cursor.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/engine_props.h"
#include "engine/linear_offsets.h"
#include "engine/prop_request.h"
#include "engine/run_list.h"
#include "engine/text_pos.h"
#include "engine/view.h"

namespace {

// The codes that work on the caret snapshot's positions.
constexpr std::int32_t kSnapshotCodes[] = {25, 26, 27, 31, 32, 71};

bool UsesSnapshot(PropCode code) {
    return Listed(kSnapshotCodes, static_cast<std::int32_t>(code));
}

// The selection as the getters report it, taken before a selection code reads or changes it.
SelRange TakeCaretSnapshot(CallContext* context) {
    EngineBlock* block = context->block;
    const SelRange sel = OrderedSelection(context->document);
    const bool selected = !PosEqual(sel.start, sel.end);
    block->selectionFlag = selected ? -1 : 0;
    block->CurPar = sel.start.par;
    block->CurChar = sel.start.offset;
    block->SelToPar = sel.end.par;
    block->SelToChar = sel.end.offset;
    return sel;
}

// Selects from start to end (collapsed when they are equal), the cursor at the end, through the
// cursor moves so that the highlight and the caret follow.
void MoveSelection(CallContext* context, TextPos start, TextPos end) {
    RYXTEXT* document = context->document;
    PosClamp(document, &start);
    PosClamp(document, &end);
    const bool extend = !PosEqual(start, end);
    CursorMoveTo(context, start.par, start.offset, 0, 1, extend ? 0 : 1);
    if (extend) CursorMoveTo(context, end.par, end.offset, 1, 1, 1);
}

// The new start of codes 26, 27 and 71; a selection keeps its end.
int MoveStart(CallContext* context, const SelRange& sel, TextPos start) {
    const bool selected = context->block->selectionFlag != 0;
    if (selected && PosLess(sel.end, start)) return kPropRefused;
    MoveSelection(context, start, selected ? sel.end : start);
    return 0;
}

int MoveEnd(CallContext* context, const SelRange& sel, TextPos end) {
    if (PosLess(end, sel.start)) return kPropRefused;
    context->block->selectionFlag = -1;
    MoveSelection(context, sel.start, end);
    return 0;
}

int SetSelect(CallContext* context, const SelRange& sel, std::int32_t value) {
    if (value != 0 && value != 1) return kPropRefused;
    context->block->selectionFlag = 0;
    const TextPos at = value == 0 ? sel.start : sel.end;
    const int noAutoScroll = NoAutoScroll;
    NoAutoScroll = 1;
    MoveSelection(context, at, at);
    NoAutoScroll = noAutoScroll;
    return 0;
}

TextPos LinearPos(const RYXTEXT* document, std::int32_t count) {
    TextPos at;
    OffsetToPos(document, 0, 0, count, &at.par, &at.offset);
    return at;
}

int SetSelLength(CallContext* context, const SelRange& sel, std::int32_t count) {
    if (count < 0) return 0;
    TextPos end;
    OffsetToPos(context->document, sel.start.par, sel.start.offset, count, &end.par, &end.offset);
    MoveSelection(context, sel.start, end);
    return 0;
}

std::int32_t LinearOffset(const RYXTEXT* document, const TextPos& at) {
    return CharCountBetween(document, 0, 0, at.par, at.offset);
}

}  // namespace

bool SetSelectionProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    const std::int32_t v = PropValue(value);
    RYXTEXT* document = context->document;
    if (!UsesSnapshot(code) && code != PropCode::SelLength) return false;
    const SelRange sel = TakeCaretSnapshot(context);
    switch (code) {
        case PropCode::Select:
            *outcome = SetSelect(context, sel, v);
            break;
        case PropCode::CurPar:
            *outcome = MoveStart(context, sel, TextPos{v, sel.start.offset, 0});
            break;
        case PropCode::CurChar:
            *outcome = MoveStart(context, sel, TextPos{sel.start.par, v, 0});
            break;
        case PropCode::SelStart:
            *outcome = MoveStart(context, sel, LinearPos(document, v));
            break;
        case PropCode::SelToPar:
            *outcome = MoveEnd(context, sel, TextPos{v, sel.end.offset, 0});
            break;
        case PropCode::SelToChar:
            *outcome = MoveEnd(context, sel, TextPos{sel.end.par, v, 0});
            break;
        default:
            *outcome = SetSelLength(context, sel, v);
            break;
    }
    // The caret, and the format and tags read at it, follow the new selection. While painting is
    // held nothing lays the document out or paints between the move and here, so the caret the move
    // placed at the cursor stands as placing it again would leave it (a replace all moves the
    // selection several times a match).
    const bool moved = code != PropCode::SelLength || v >= 0;
    const bool placed = moved && context->document->writeProtect == 2;
    if (*outcome == 0 && !placed) CaretUpdate(context, context->document->cursor, 1);
    // Every move but Select's collapse brings the caret into view.
    if (*outcome == 0 && code != PropCode::Select) ShowCaretInView(context);
    return true;
}

bool GetSelectionProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome) {
    const RYXTEXT* document = context->document;
    const EngineBlock* block = context->block;
    switch (code) {
        case PropCode::TextLength:
            *outcome = AnswerLong(result, CharCountBetween(document, 0, 0, document->parCount - 1, POS_END));
            return true;
        case PropCode::SelLength:
            *outcome = AnswerLong(result, SelCharCount(document));
            return true;
        default:
            if (!UsesSnapshot(code)) return false;
            break;
    }
    const SelRange sel = TakeCaretSnapshot(context);
    switch (code) {
        case PropCode::Select:
            *outcome = AnswerShort(result, block->selectionFlag);
            break;
        case PropCode::CurPar:
            *outcome = AnswerLong(result, block->CurPar);
            break;
        case PropCode::CurChar:
            *outcome = AnswerShort(result, block->CurChar);
            break;
        case PropCode::SelToPar:
            *outcome = AnswerLong(result, block->SelToPar);
            break;
        case PropCode::SelToChar:
            *outcome = AnswerShort(result, block->SelToChar);
            break;
        default:
            *outcome = AnswerLong(result, LinearOffset(document, sel.start));
            break;
    }
    return true;
}
