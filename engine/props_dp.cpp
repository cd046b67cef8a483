// Codes of the scratch paragraph: the host fills it with format values, tab stops, a border and a
// text, and then writes it over a paragraph, inserts it before one, or loads it from one.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/border.h"
#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/doc_setup.h"
#include "engine/document.h"
#include "engine/dp_format.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/engine_props.h"
#include "engine/notify.h"
#include "engine/par_objects.h"
#include "engine/par_replace.h"
#include "engine/par_split.h"
#include "engine/paragraph.h"
#include "engine/prop_request.h"
#include "engine/table_record.h"
#include "engine/tabs.h"
#include "engine/text_export.h"
#include "engine/undo.h"
#include "engine/units.h"
#include "platform/ole/bstr.h"
#include "render/layout.h"
#include "render/rtf_reader.h"

namespace {

// Upper limit in pixels for space before, bottom indent and line spacing; negated, it is also the
// lower limit in twips for the first-line indent.
constexpr std::int32_t kMaxSpace = 32000;
// The tab step is clamped to 0..10000 twips and then raised to at least kMinTabStep pixels.
constexpr std::int32_t kMaxTabStepTwips = 10000;
constexpr std::int32_t kMinTabStep = 16;
constexpr std::int32_t kMaxAlignment = 3;
// Lowest first-line indent accepted, in pixels after conversion.
constexpr std::int32_t kMinFirstIndentPx = -4046;

bool IsParOperation(PropCode code) {
    // Relies on the paragraph operation codes forming one contiguous range from DPtoParP to
    // delPar; LastOperation indexes by the same offset.
    const auto n = static_cast<std::int32_t>(code);
    return n >= static_cast<std::int32_t>(PropCode::DPtoParP) &&
           n <= static_cast<std::int32_t>(PropCode::delPar);
}

std::int32_t& LastOperation(EngineBlock* block, PropCode code) {
    // lastDPOperation needs one slot for each code in the DPtoParP..delPar range.
    return block
        ->lastDPOperation[static_cast<std::int32_t>(code) - static_cast<std::int32_t>(PropCode::DPtoParP)];
}

void CollapseToStart(RYXTEXT* document) {
    const SelRange sel = OrderedSelection(document);
    // Anchor, start, end and cursor all go to the selection's start, so the paragraph operations
    // run with nothing selected.
    document->selStart = document->selAnchor = sel.start;
    document->selEnd = document->cursor = sel.start;
}

void SetScratchText(EngineBlock* block, const char* text) {
    ole::SysFreeString(block->dpText);
    // The text is stored byte for byte with its strlen length; ScratchText reads it back with
    // SysStringByteLen, so no terminator is counted.
    block->dpText = text == nullptr
                        ? nullptr
                        : ole::SysAllocStringByteLen(text, static_cast<win::UINT>(std::strlen(text)));
}

std::string ScratchText(const EngineBlock* block) {
    // No scratch text gives an empty string, so the insert then reads empty text.
    if (block->dpText == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(block->dpText), ole::SysStringByteLen(block->dpText));
}

int DPtoParP(CallContext* context, std::int32_t n) {
    RYXTEXT* document = context->document;
    EngineBlock* block = context->block;
    // The scratch format goes to DPPar and then to a copy of paragraph n, which is re-laid out and
    // replaces n while keeping its text.
    ApplyDPFormat(block, document, block->DPPar);
    ParRecord copy;
    if (!ParCopy(&copy, DocPar(document, n))) return kPropRefused;
    ApplyDPFormat(block, document, &copy);
    // Clearing kParLinesValid makes LayoutParRecord rebuild the copy's lines.
    copy.flags &= ~kParLinesValid;
    LayoutParRecord(document, &copy);
    const int result = DocReplacePar(document, n, &copy);
    // The copy is freed, and the lines are invalidated and repainted, whatever DocReplacePar
    // returned.
    ParFree(&copy);
    ParInvalidateLines(document, DocPar(document, n), n);
    RepaintAll(context);
    return result;
}

// A new paragraph n from the scratch text, read as RTF, with the scratch format.
int InsertScratchPar(CallContext* context, std::int32_t n) {
    RYXTEXT* document = context->document;
    EngineBlock* block = context->block;
    ApplyDPFormat(block, document, block->DPPar);
    const std::string text = ScratchText(block);
    ContextGetDC(context);
    const int result = InsertStringAt(context, n, text.c_str(), block->DPPar);
    // context->document is reset from block->document after the insertion, so later steps use the
    // block's document.
    context->document = block->document;
    return result;
}

int DPtoParF(CallContext* context, std::int32_t n) {
    const std::int32_t before = context->document->parCount;
    const int result = InsertScratchPar(context, n);
    if (result != 0) return result;
    // The scratch text may read as several paragraphs: the old paragraph n comes after all of them.
    RYXTEXT* document = context->document;
    // For example, inserting at n = 2 into 5 paragraphs text that reads as 3 paragraphs gives
    // parCount 8, so old = 2 + 8 - 5 = 5.
    const std::int32_t old = n + document->parCount - before;
    // Objects are released only when old is in range, but the delete runs in any case.
    if (old < document->parCount) ParReleaseObjects(DocPar(document, old));
    return DeleteParShow(document, old, nullptr, context->window, document->scrollVert);
}

int DPAdd(CallContext* context, std::int32_t n) {
    const int result = InsertScratchPar(context, n);
    // n is recorded as the last operation even when the insert failed.
    LastOperation(context->block, PropCode::DPAdd) = n;
    RepaintAll(context);
    return result;
}

int DelPar(CallContext* context, std::int32_t n) {
    RYXTEXT* document = context->document;
    ParRecord* par = DocPar(document, n);
    ParReleaseObjects(par);  // the objects go with their paragraph
    // A table cell keeps a paragraph, as it does against Backspace and Delete: a cell left without one
    // is a table that its marks no longer describe, which a later rebuild (an undo) cannot give back.
    // The cell's only paragraph loses its text and stays.
    if (const TableCell* cell = TableCellOf(par); cell != nullptr && cell->parCount == 1) {
        // Cutting from offset 0 empties the paragraph's text and keeps the paragraph in its cell.
        ParCutTail(context, par, 0);
        ParInvalidateLines(document, par, n);
        NotifyChange(document->control, kChangeData, -1);
        RepaintAll(context);
        return 0;
    }
    const int result = DeleteParShow(document, n, nullptr, context->window, document->scrollVert);
    if (document->parCount == 0) {
        // The document keeps one empty paragraph, made from the scratch values.
        MakeFirstParagraph(context);
        LastOperation(context->block, PropCode::DPAdd) = 0;
        RepaintAll(context);
    }
    return result;
}

// The paragraph's text, as RTF under SelFType for ParToDPF or plain for ParToDP, becomes the scratch
// text; a failed writer leaves it empty, and the request fails when no text came out at all.
int ParToScratch(CallContext* context, PropCode code, std::int32_t n) {
    EngineBlock* block = context->block;
    RYXTEXT* document = context->document;
    LoadDPFormat(block, document, DocPar(document, n));
    SetScratchText(block, nullptr);
    // ParToDP on a document in its empty state leaves the scratch text null and succeeds without
    // writing.
    if (code == PropCode::ParToDP && DocEmptyState(document) != 0) return 0;
    // Only ParToDPF passes the control's SelFType as the writer mask; ParToDP passes 0 and gets
    // plain text.
    const int mask = code == PropCode::ParToDPF ? CtrlSelFType(context->control) : 0;
    const WrittenText out =
        WriteRange(context, TextPos{n, 0, 0}, TextPos{n, DocPar(document, n)->length, 0}, mask);
    if (out.written && out.block) {
        SetScratchText(block, out.text.c_str());
        return 0;
    }
    // When nothing was written, out.block alone decides: set gives 0 with empty scratch text,
    // unset refuses.
    return out.block ? 0 : kPropRefused;
}

int RunParOperation(CallContext* context, PropCode code, std::int32_t n) {
    RYXTEXT* document = context->document;
    const std::int32_t count = document->parCount;
    // DPAdd with n out of range appends: with 5 paragraphs, n = -1 or n = 9 becomes 5.
    if (code == PropCode::DPAdd && (n < 0 || n > count)) n = count;
    // The other codes need 0..count-1, while DPAdd may use count; an out-of-range n succeeds
    // without changing anything.
    if (n < 0 || n >= count + (code == PropCode::DPAdd ? 1 : 0)) {
        // Records count-1 as the last operation, so with 5 paragraphs a ParToDPP for 7 records 4;
        // delPar records nothing.
        if (code != PropCode::delPar) LastOperation(context->block, code) = count - 1;
        return 0;
    }
    if (code != PropCode::delPar) LastOperation(context->block, code) = n;
    switch (code) {
        // The loading operations return before the collapse, so the selection and the undo history
        // stay as they are.
        case PropCode::ParToDPP:
            LoadDPFormat(context->block, document, DocPar(document, n));
            return 0;
        case PropCode::ParToDPF:
        case PropCode::ParToDP:
            return ParToScratch(context, code, n);
        default:
            break;
    }
    CollapseToStart(document);
    // DPtoParP returns here, so it collapses the selection but leaves the undo history.
    if (code == PropCode::DPtoParP) return DPtoParP(context, n);
    int result = 0;
    if (code == PropCode::DPtoParF) {
        result = DPtoParF(context, n);
    } else if (code == PropCode::DPAdd) {
        result = DPAdd(context, n);
    } else {
        result = DelPar(context, n);
    }
    // Paragraphs came or went by number, with no step of their own: the older steps' places are
    // void, and undoing them would edit the wrong text.
    UndoClear(context->document);
    return result;
}

// The scratch values: each checked against its range, false when refused.
bool SetScratchValue(CallContext* context, PropCode code, std::int32_t v, int* outcome) {
    // Each value is converted to pixels and checked; a refused value leaves the block unchanged.
    // False means a code not handled here, so SetDPProp tries the tab codes next.
    EngineBlock* block = context->block;
    const std::int32_t width = context->document->docWidth;
    bool accepted = true;
    switch (code) {
        case PropCode::dpAlignment:
            accepted = v >= 0 && v <= kMaxAlignment;
            if (accepted) block->dpAlignment = v;
            break;
        case PropCode::DPLeftIndent:
            // The left indent is given in gutter units and must convert to less than docWidth
            // pixels.
            accepted = v >= 0 && GutterToPx(v) < width;
            if (accepted) block->dpLeftIndent = GutterToPx(v);
            break;
        case PropCode::DPRightIndent:
            accepted = v >= 0 && TwipsToPxX(v) < width;
            if (accepted) block->dpRightIndent = TwipsToPxX(v);
            break;
        case PropCode::dpTopIndent:
        case PropCode::DPBottomIndent: {
            const std::int32_t px = TwipsToPxY(v);
            accepted = px >= 0 && px <= kMaxSpace;
            // The top code sets dpSpaceBefore, and the bottom code sets dpBottomIndent.
            if (accepted) (code == PropCode::dpTopIndent ? block->dpSpaceBefore : block->dpBottomIndent) = px;
            break;
        }
        case PropCode::DPLineSpacing:
            accepted = v >= 0 && TwipsToPxY(v) <= kMaxSpace;
            if (accepted) block->dpLineSpacing = TwipsToPxY(v);
            break;
        case PropCode::DPFirstLineIndent: {
            const std::int32_t px = TwipsToPxX(v);
            // Checks both the twips lower limit and the pixel range; the indent must stay below
            // docWidth.
            accepted = v >= -kMaxSpace && px >= kMinFirstIndentPx && px < width;
            if (accepted) block->dpFirstIndent = px;
            break;
        }
        case PropCode::dpTabStep:
            // Never refused: 20000 twips clamps to 10000, a negative value to 0, and the result is
            // raised to at least 16 pixels.
            block->dpTabStep = std::max(TwipsToPxX(std::clamp(v, 0, kMaxTabStepTwips)), kMinTabStep);
            break;
        default:
            return false;
    }
    if (!accepted) *outcome = kPropRefused;
    return true;
}

void SetDPText(EngineBlock* block, const char* text) {
    SetScratchText(block, text);
    ParRecord* par = block->DPPar;
    // DPPar's own text is emptied in place, first byte zeroed and length 0, only when it has some.
    if (par->text != nullptr && par->length > 0) {
        par->text[0] = '\0';
        par->length = 0;
    }
}

bool SetScratchTab(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    EngineBlock* block = context->block;
    ParRecord* par = block->DPPar;
    const std::int32_t v = PropValue(value);
    switch (code) {
        case PropCode::dpTabLocations: {
            const IndexedPropArg* arg = PropIndexed(value);
            *outcome = TabsSet(par, arg->index, GutterToPx(arg->value), -1);
            return true;
        }
        case PropCode::dpTabCount:
            // Only 0 is accepted, and it clears every tab.
            if (v != 0) return *outcome = kPropRefused, true;
            TabsClear(par);
            return true;
        case PropCode::dpTabAdd:
            *outcome = TabsAdd(par, GutterToPx(v), block->dpTabAlignment);
            return true;
        case PropCode::dpTabDel:
            *outcome = TabsDeleteNear(par, GutterToPx(v));
            return true;
        case PropCode::dpTabAlignment: {
            const IndexedPropArg* arg = PropIndexed(value);
            // The alignment is kept for later dpTabAdd calls in any case; a non-negative index
            // also changes that tab's alignment.
            block->dpTabAlignment = arg->value;
            if (arg->index >= 0) *outcome = TabsSet(par, arg->index, -1, arg->value);
            return true;
        }
        case PropCode::dpBorder:
            // Only the bits in kBorderPropMask are kept.
            par->border = v & kBorderPropMask;
            return true;
        default:
            return false;
    }
}

// A tab getter's -381 for a tab number out of range becomes the request's result.
int AnswerTab(IndexedPropArg* arg, std::int32_t value, bool position) {
    // A negative getter value becomes the positive outcome, so -381 gives 381, and arg->value is
    // left untouched.
    if (value < 0) return -value;
    // Positions are converted from gutter units to twips; alignments are answered as stored.
    arg->value = position ? GutterToTwips(value) : value;
    return 0;
}

}  // namespace

bool SetDPProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    EngineBlock* block = context->block;
    // Without a scratch paragraph no DP code is handled, and the caller tries another handler.
    if (block->DPPar == nullptr) return false;
    if (IsParOperation(code)) {
        *outcome = RunParOperation(context, code, PropValue(value));
        return true;
    }
    if (code == PropCode::dpText) {
        SetDPText(block, PropText(value));
        return true;
    }
    // dpText and the paragraph operations are handled above; the range-checked values are tried
    // before the tab and border codes.
    return SetScratchValue(context, code, PropValue(value), outcome) ||
           SetScratchTab(context, code, value, outcome);
}

bool GetDPProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome) {
    const EngineBlock* block = context->block;
    const ParRecord* par = block->DPPar;
    if (par == nullptr) return false;
    switch (code) {
        case PropCode::DPLeftIndent:
            *outcome = AnswerLong(result, GutterToTwips(block->dpLeftIndent));
            return true;
        case PropCode::DPRightIndent:
            *outcome = AnswerLong(result, PxToTwipsX(block->dpRightIndent));
            return true;
        case PropCode::dpTopIndent:
            *outcome = AnswerLong(result, PxToTwipsY(block->dpSpaceBefore));
            return true;
        case PropCode::dpTabStep:
            *outcome = AnswerShort(result, PxToTwipsX(std::max(block->dpTabStep, kMinTabStep)));
            return true;
        case PropCode::dpTabLocations: {
            IndexedPropArg* arg = PropIndexed(result);
            *outcome = AnswerTab(arg, TabsGetPos(par, arg->index), true);
            return true;
        }
        case PropCode::dpTabAlignment: {
            IndexedPropArg* arg = PropIndexed(result);
            *outcome = AnswerTab(arg, TabsGetAlign(par, arg->index), false);
            return true;
        }
        case PropCode::dpTabCount:
            *outcome = AnswerShort(result, TabsCount(par));
            return true;
        case PropCode::dpTabAdd:
        // Adding and deleting tabs are set-only, so reading them is refused.
        case PropCode::dpTabDel:
            *outcome = kPropRefused;
            return true;
        case PropCode::dpBorder:
            *outcome = AnswerLong(result, par->border & kBorderPropMask);
            return true;
        default:
            return false;
    }
}
