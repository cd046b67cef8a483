// Codes of the character format of the selection (or of the caret, where the format waits for the
// next typed text).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/call_context.h"
#include "engine/change_snapshot.h"
#include "engine/char_format.h"
#include "engine/colors.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/engine_props.h"
#include "engine/font_compact.h"
#include "engine/font_record.h"
#include "engine/font_table.h"
#include "engine/gdi_safe.h"
#include "engine/prop_request.h"
#include "engine/tags.h"
#include "engine/text_pos.h"
#include "platform/ole/bstr.h"

namespace {

// Bit ORed into the change snapshot's pendingBits after an accepted character SET, so the next
// change poll reports a format change.
constexpr std::int32_t kChangeFontBit = 4;
// Limit in both directions for the FontSubSup raise: a value below -500 or above 500 is refused
// and leaves the block untouched.
constexpr std::int32_t kMaxRaise = 500;
// The shadow SET passes this bit on to the worker but strips it from the value the block keeps;
// for example, v = 0x1001 stores 1 in fontShadow while CurFontSetShadow receives 0x1001.
constexpr std::int32_t kShadowSetterBit = 0x1000;
// Top byte that marks a color stored as a palette index rather than a direct color; the index sits
// in the low bits.
constexpr std::uint32_t kColorIndexForm = 0xFF000000u;

bool SelectionEmpty(const RYXTEXT* document) {
    return PosEqual(document->selStart, document->selEnd);
}

std::int32_t HeightToPoints(std::int32_t height) {
    return height == VALUE_MIXED ? height : FontHeightToPoints(height);
}

std::int32_t BoolOrMixed(std::int32_t value) {
    return value == VALUE_MIXED ? value : PropBool(value);
}

int SetFontColor(CallContext* context, std::int32_t color) {
    RYXTEXT* document = context->document;
    // With LimitFontColors set, the color is reduced to a palette index carrying the
    // kColorIndexForm byte, so curColor and the runs hold that marked form until ResolvedColor
    // turns it back into a color.
    if (document->LimitFontColors != 0) {
        color = static_cast<std::int32_t>(kColorIndexForm | static_cast<std::uint32_t>(ColorToIndex(color)));
    }
    document->curColor = color;
    // With an empty selection only curColor changes, which is the format waiting for typed text; a
    // selection has its runs recolored and the whole window invalidated.
    if (!SelectionEmpty(document)) {
        SetSelRunRanges(document, SetColorRange, color);
        InvalidateRectSafe(context->window, nullptr, win::FALSE);
    }
    return 0;
}

std::int32_t ResolvedColor(const RYXTEXT* document, std::int32_t color) {
    const auto bits = static_cast<std::uint32_t>(color);
    // Direct colors and VALUE_MIXED pass through unchanged; only a value whose whole top byte
    // equals kColorIndexForm is looked up in the palette.
    if (color == VALUE_MIXED || (bits & kColorIndexForm) != kColorIndexForm) return color;
    // Only the low four bits choose the palette entry, so 0xFF000003 answers colors[3].
    return static_cast<std::int32_t>(document->colors[bits & 15]);
}

int SetFontIndex(CallContext* context, std::int32_t index) {
    RYXTEXT* document = context->document;
    // Clamps the index into 0..count-1; with 5 fonts, 7 becomes 4 and -2 becomes 0.
    index = std::max(0, std::min(index, document->fonts.count - 1));
    CurFontSetIndex(context, index);
    document->fonts.current = index;
    return 0;
}

int SetSubSup(CallContext* context, std::int32_t raise) {
    // VALUE_MIXED and out-of-range raises return kPropRefused before anything is stored.
    if (raise == VALUE_MIXED || raise < -kMaxRaise || raise > kMaxRaise) return kPropRefused;
    // Makes the raise even by rounding toward zero, because % keeps the sign of raise: 7 becomes 6
    // and -7 becomes -6.
    raise -= raise % 2;
    context->block->FontSubSup = raise;
    CurFontSetSubSup(context, raise);
    return 0;
}

int SetFontHidden(CallContext* context, std::int32_t value) {
    context->block->FontHidden = value;
    CurFontSetHidden(context, value != 0 ? kHiddenText : 0);
    // hiddenAsked is 1 only when hiding is asked for with no selection, that is, for the format
    // waiting at the caret; any other call clears it.
    context->document->hiddenAsked = value != 0 && SelectionEmpty(context->document) ? 1 : 0;
    return 0;
}

// Every other character SET: the block keeps the getter's value, the worker takes the value.
bool SetFontField(CallContext* context, PropCode code, std::int32_t v) {
    // Returns false for any code it does not handle; SetCharValue ignores that result and reports
    // success anyway.
    EngineBlock* block = context->block;
    switch (code) {
        case PropCode::FontFamily:
            block->fontFamily = v;
            CurFontSetFamily(context, v);
            return true;
        case PropCode::FontCharSet:
            block->fontCharSet = v;
            CurFontSetCharSet(context, v);
            return true;
        case PropCode::FontSize:
            // Size and width arrive in points but are kept as heights; CharValue converts them
            // back with HeightToPoints.
            block->fontSize = PropPointsToHeight(v);
            CurFontSetSize(context, block->fontSize);
            return true;
        case PropCode::FontWidth:
            block->fontWidth = PropPointsToHeight(v);
            CurFontSetWidth(context, block->fontWidth);
            return true;
        case PropCode::FontBold:
            // Bold, italic and strike keep the PropBool form in the block, while the worker
            // receives the raw value.
            block->fontBold = PropBool(v);
            CurFontSetBold(context, v);
            return true;
        case PropCode::FontItalic:
            block->fontItalic = PropBool(v);
            CurFontSetItalic(context, v);
            return true;
        case PropCode::FontStrike:
            block->fontStrike = PropBool(v);
            CurFontSetStrike(context, v);
            return true;
        case PropCode::FontUnder:
            // An underline value of 1 is stored and passed on as -1, and CharValue answers it
            // unconverted, so setting 1 then reading answers -1; every other value is kept as
            // given.
            block->fontUnderline = v == 1 ? -1 : v;
            CurFontSetUnder(context, block->fontUnderline);
            return true;
        case PropCode::FontShadow:
            block->fontShadow = v & ~kShadowSetterBit;
            CurFontSetShadow(context, v);
            return true;
        default:
            return false;
    }
}

int SetCharValue(CallContext* context, PropCode code, win::LPARAM value) {
    const std::int32_t v = PropValue(value);
    switch (code) {
        case PropCode::FontName:
            CurFontSetName(context, PropText(value));
            return 0;
        case PropCode::FontSubSup:
            return SetSubSup(context, v);
        case PropCode::FontHidden:
            return SetFontHidden(context, v);
        default:
            // Reached only for the IsCharCode codes other than name, raise and hidden, and always
            // reports 0.
            SetFontField(context, code, v);
            return 0;
    }
}

// The twelve codes that go through SetCharValue and CharValue; FontColor, FontIndex and
// FontTableSize are handled directly by SetCharProp and GetCharProp.
bool IsCharCode(PropCode code) {
    switch (code) {
        case PropCode::FontFamily:
        case PropCode::FontName:
        case PropCode::FontSize:
        case PropCode::FontWidth:
        case PropCode::FontBold:
        case PropCode::FontItalic:
        case PropCode::FontUnder:
        case PropCode::FontStrike:
        case PropCode::FontShadow:
        case PropCode::FontSubSup:
        case PropCode::FontCharSet:
        case PropCode::FontHidden:
            return true;
        default:
            return false;
    }
}

// The common format of a selection becomes the current one, then goes to the block.
void ReadCurrentFormat(CallContext* context) {
    // With an empty selection the current format already is the caret's waiting format, so
    // GetSelFormat is skipped.
    if (!SelectionEmpty(context->document)) GetSelFormat(context->document);
    ExportCurFormat(context);
}

std::int32_t FontIndexValue(CallContext* context) {
    RYXTEXT* document = context->document;
    if (SelectionEmpty(document)) return CurFontIndex(document);
    GetSelFormat(document);
    // After GetSelFormat, a negative fonts.current is answered as VALUE_MIXED; otherwise the
    // stored index is answered.
    return document->fonts.current < 0 ? VALUE_MIXED : document->fonts.current;
}

std::int32_t CharValue(CallContext* context, PropCode code) {
    // Reads the block fields that ExportCurFormat fills, so ReadCurrentFormat must run first, as
    // GetCharProp does.
    const EngineBlock* block = context->block;
    switch (code) {
        case PropCode::FontFamily:
            return block->fontFamily;
        case PropCode::FontCharSet:
            return block->fontCharSet;
        case PropCode::FontSize:
            return HeightToPoints(block->fontSize);
        case PropCode::FontWidth:
            return HeightToPoints(block->fontWidth);
        case PropCode::FontBold:
            return BoolOrMixed(block->fontBold);
        case PropCode::FontItalic:
            return BoolOrMixed(block->fontItalic);
        case PropCode::FontStrike:
            return BoolOrMixed(block->fontStrike);
        case PropCode::FontUnder:
            return block->fontUnderline;
        case PropCode::FontShadow:
            return block->fontShadow;
        case PropCode::FontSubSup:
            return block->FontSubSup;
        case PropCode::FontHidden:
            // While hidden text is not shown, this always answers 0, whatever FontHidden holds.
            return block->ShowHidden == 0 ? 0 : block->FontHidden;
        default:
            return 0;
    }
}

}  // namespace

// Returns false for codes it does not own, so the caller can try another handler; FontTableSize
// with 0 leaves *outcome unset.
bool SetCharProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    RYXTEXT* document = context->document;
    switch (code) {
        case PropCode::FontColor:
            *outcome = SetFontColor(context, PropValue(value));
            break;
        case PropCode::FontIndex:
            *outcome = SetFontIndex(context, PropValue(value));
            break;
        case PropCode::FontTableSize:
            // Only a size of 0 is accepted, and it compacts the font table; the comma expression
            // sets the refusal and returns true.
            if (PropValue(value) != 0) return *outcome = kPropRefused, true;
            CompactFontTable(document, false);
            // Returns before the pending bit is set, so compacting does not report a format
            // change.
            return true;
        default:
            if (!IsCharCode(code)) return false;
            *outcome = SetCharValue(context, code, value);
            // A refused value returns before the change bit is set; color and index always reach
            // it, because their setters return 0.
            if (*outcome != 0) return true;
    }
    // The next change poll reports the new format.
    if (document->changeSnapshot != nullptr) document->changeSnapshot->pendingBits |= kChangeFontBit;
    return true;
}

bool GetCharProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome) {
    RYXTEXT* document = context->document;
    switch (code) {
        case PropCode::FontName:
            if (!SelectionEmpty(document)) GetSelFormat(document);
            *reinterpret_cast<ole::BSTR*>(result) = CurFontNameBstr(context);
            return true;
        case PropCode::FontIndex:
            *outcome = AnswerShort(result, FontIndexValue(context));
            return true;
        case PropCode::FontTableSize:
            *outcome = AnswerShort(result, document->fonts.count);
            return true;
        case PropCode::FontColor:
            if (!SelectionEmpty(document)) GetSelFormat(document);
            *outcome = AnswerLong(result, ResolvedColor(document, document->curColor));
            return true;
        default:
            if (!IsCharCode(code)) return false;
            // Every remaining character code refreshes the block from the current format before
            // one field is read.
            ReadCurrentFormat(context);
            *outcome = AnswerShort(result, CharValue(context, code));
            return true;
    }
}
