// The C functions that read and switch a control's document state: write protection, drops, the font
// adjust method, the colour table and its control word, selection save and restore, case conversion, linear
// offsets, the host's own change notes and the back colour.
#include <algorithm>
#include <cstdint>

#include "control/ctrl_events.h"
#include "control/ctrl_from_dispatch.h"
#include "control/ryx32_ctrl.h"
#include "engine/call_context.h"
#include "engine/cursor_lines.h"
#include "engine/document.h"
#include "engine/export.h"
#include "engine/linear_offsets.h"
#include "engine/paragraph.h"
#include "engine/repaint.h"
#include "engine/run_list.h"
#include "engine/table_api.h"
#include "engine/text_pos.h"
#include "platform/ole/bstr.h"
#include "platform/win/codepage.h"

namespace {

using i16 = std::int16_t;
using i32 = std::int32_t;

constexpr i32 kUserChange = static_cast<i32>(0x80000000);
constexpr int kColorCount = 16;

static_assert(sizeof(RyxSelectionBlock) == 48, "four positions of three 32-bit fields");

RyxTextPos BlockPos(const TextPos& pos) {
    return {pos.par, pos.offset, pos.item};
}
TextPos PosOfBlock(const RyxTextPos& pos) {
    return {pos.par, pos.offset, pos.item};
}

RYXTEXT* Doc(CallContext* context) {
    return context->document;
}

// Upper- or lower-cases a paragraph's characters from one offset up to another (clamped to its text).
bool ChangeParCase(RYXTEXT* document, i32 index, i32 from, i32 to, bool upper) {
    ParRecord* par = DocPar(document, index);
    if (par == nullptr || par->text == nullptr) return false;
    from = std::clamp(from, 0, par->length);
    to = std::clamp(to, 0, par->length);
    if (from >= to) return false;
    for (i32 i = from; i < to; ++i)
        par->text[i] = upper ? win::ToUpperByte(par->text[i]) : win::ToLowerByte(par->text[i]);
    ParInvalidateLines(document, par, index);
    return true;
}

// The selection converted as the system maps ANSI case; no undo step and no change note.
void ChangeSelCase(CallContext* context, bool upper) {
    RYXTEXT* document = Doc(context);
    if (document->parCount == 0) return;
    const TextPos start = document->selStart;
    TextPos end = document->selEnd;
    end.par = std::min(end.par, document->parCount - 1);
    bool changed = false;
    if (start.par == end.par) {
        changed = ChangeParCase(document, start.par, start.offset, end.offset, upper);
    } else {
        changed = ChangeParCase(document, start.par, start.offset, POS_END, upper);
        for (i32 i = start.par + 1; i < end.par; ++i)
            changed |= ChangeParCase(document, i, 0, POS_END, upper);
        changed |= ChangeParCase(document, end.par, 0, end.offset, upper);
    }
    if (changed) RepaintAll(context);
}

template <typename Body>
void WithContext(CtrlRef ref, Body body) {
    WithCtrlContext<int>(ref, 0, [&](CallContext* context) {
        body(context);
        return 0;
    });
}

}  // namespace

RYX_EXPORT i16 RYX_SETWRITEPROTECT(CtrlRef ref, i16 level) {
    return WithCtrlContext<i16>(ref, 0, [level](CallContext* context) {
        const i16 previous = static_cast<i16>(Doc(context)->writeProtect);
        // Painting may come back: what the held caret moves left owed is laid out first.
        if (level != 2) LayoutOwed(context);
        Doc(context)->writeProtect = level;
        RepaintOwed(context);
        return previous;
    });
}

RYX_EXPORT i16 RYX_SETFontAdjustMethod(CtrlRef ref, i16 method) {
    return WithCtrlContext<i16>(ref, -2, [method](CallContext* context) {
        const i16 previous = static_cast<i16>(Doc(context)->fontAdjustMethod);
        if (method >= 0) Doc(context)->fontAdjustMethod = method;
        return previous;
    });
}

RYX_EXPORT i16 RYX_COLOR_CONTROL(CtrlRef ref, i16 value) {
    return WithCtrlContext<i16>(ref, 0, [value](CallContext* context) {
        const i16 previous = Doc(context)->colorControl;
        if (value != 0) Doc(context)->colorControl = value;
        return previous;
    });
}

RYX_EXPORT void SET_FontColor(CtrlRef ref, i16 index, win::COLORREF color) {
    WithContext(ref, [index, color](CallContext* context) {
        if (index < 0 || index >= kColorCount || Doc(context)->colors == nullptr) return;
        Doc(context)->colors[index] = color;
        RepaintAll(context);
    });
}

RYX_EXPORT win::COLORREF GET_FontColor(CtrlRef ref, i16 index) {
    return WithCtrlContext<win::COLORREF>(ref, 0, [index](CallContext* context) -> win::COLORREF {
        if (index < 0 || index >= kColorCount || Doc(context)->colors == nullptr) return 0;
        return Doc(context)->colors[index];
    });
}

RYX_EXPORT i16 RYX_SAVECURSOR(CtrlRef ref, RyxSelectionBlock* block) {
    return WithCtrlContext<i16>(ref, 1, [block](CallContext* context) -> i16 {
        if (block == nullptr) return 1;
        const RYXTEXT* document = Doc(context);
        *block = {BlockPos(document->selStart), BlockPos(document->selEnd), BlockPos(document->selAnchor),
                  BlockPos(document->cursor)};
        return 0;
    });
}

// The selection runs from the block's anchor to its cursor; its start and end are not read.
RYX_EXPORT i16 RYX_RESTORECURSOR(CtrlRef ref, const RyxSelectionBlock* block) {
    return WithCtrlContext<i16>(ref, 1, [block](CallContext* context) -> i16 {
        if (block == nullptr) return 1;
        CursorMoveTo(context, PosOfBlock(block->anchor), 0);
        CursorMoveTo(context, PosOfBlock(block->cursor), 1);
        return 0;
    });
}

RYX_EXPORT void RYX_TOUPPER(CtrlRef ref) {
    WithContext(ref, [](CallContext* context) { ChangeSelCase(context, true); });
}

RYX_EXPORT void RYX_TOLOWER(CtrlRef ref) {
    WithContext(ref, [](CallContext* context) { ChangeSelCase(context, false); });
}

RYX_EXPORT i32 ParCharToOffset(CtrlRef ref, i32 paragraph, i16 character) {
    return WithCtrlContext<i32>(ref, 0, [=](CallContext* context) {
        return CharCountBetween(Doc(context), 0, 0, paragraph, character);
    });
}

// The font table of the last RTF read, as the reader kept it; the caller frees the string.
RYX_EXPORT ole::BSTR RYX_GETLoadedRTFFT(CtrlRef ref) {
    return WithCtrlContext<ole::BSTR>(ref, nullptr, [](CallContext* context) {
        const char* text = Doc(context)->fontTableText;
        return ole::BstrFromBytes(text != nullptr ? text : "");
    });
}

// Mode 0 refuses drops, a positive mode takes them again, a negative one only asks.
RYX_EXPORT i16 ENABLEDRAGDROP(CtrlRef ref, i16 mode) {
    return WithCtrlContext<i16>(ref, -1, [mode](CallContext* context) -> i16 {
        const i16 enabled = Doc(context)->dropsDisabled == 0 ? 1 : 0;
        if (mode >= 0) Doc(context)->dropsDisabled = mode == 0 ? 1 : 0;
        return enabled;
    });
}

RYX_EXPORT void RYX_USERCHANGE(CtrlRef ref, i32 a, i32 b) {
    CRyx32Ctrl* control = CtrlFromDispatch(ref);
    if (control != nullptr) FireRYXChange(control, control->GetHwnd(), kUserChange, a, b);
}

RYX_EXPORT void RYX_BACKCOLOR(CtrlRef ref, ole::OLE_COLOR color) {
    CRyx32Ctrl* control = CtrlFromDispatch(ref);
    if (control != nullptr) control->SetBackColor(color);
}
