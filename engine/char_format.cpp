/*
 * Reads the selection's character format into the document's current values and changes it one
 * field at a time. Reading merges the font runs of each selected paragraph into fonts.pending;
 * fonts.current keeps a table index while the runs agree and becomes -1 once they differ. Each
 * setter writes one field of the pending format and calls ApplyFormatToSel, which reformats a
 * non-empty selection through the context's DC. With an empty selection the change stays in the
 * pending format. CurrentOrPending is how the getters, the font dialog and the name export read
 * the result.
 */
#include "engine/char_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/call_context.h"
#include "engine/change_snapshot.h"
#include "engine/colors.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/folding.h"
#include "engine/font_table.h"
#include "engine/fragment_object.h"
#include "engine/null_pen.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/top_level_window.h"
#include "engine/undo.h"
#include "platform/ole/bstr.h"
#include "platform/win/choose_font.h"

namespace {

// The pending-report bit that ChooseFontDialog sets in the change snapshot, so that the next poll
// reports the font.
constexpr std::int32_t kChangeFontBit = 4;

// Merges a value that differs into its mixed mark.
void MergeValue(std::int32_t& current, std::int32_t value, std::int32_t mixed) {
    // Once current holds the mixed mark, any later value either differs from it or equals it, so
    // it stays mixed.
    if (current != value) current = mixed;
}

// An index of 0 or more names a record of the font table; a negative one means the pending record
// holds the format, as after a merge of differing runs or the font dialog.
const FontRecord& CurrentOrPending(const RYXTEXT* document) {
    const FontTable& t = document->fonts;
    return t.current >= 0 ? FontAt(t, t.current) : t.pending;
}

// VALUE_MIXED returns before anything is touched, so a getter's mixed answer can be written back
// without effect. The member pointer lets one routine serve every int field.
void SetPendingField(CallContext* context, std::int32_t FontRecord::*field, std::int32_t value) {
    if (value == VALUE_MIXED) return;
    CurFontMakePending(context->document);
    context->document->fonts.pending.*field = value;
    ApplyFormatToSel(context);
}

// Any other nonzero value becomes 1; for example, 700 or -1 is stored as 1.
std::int32_t OneIfSet(std::int32_t value) {
    return value == VALUE_MIXED ? value : (value ? 1 : 0);
}

// Without a DC one is taken through ContextGetDC; if that fails, nullptr comes back and nothing is
// selected. Only the first object replaced in this context is kept in savedObjects[0].
win::HGDIOBJ SelectFont(CallContext* context, win::HFONT font) {
    if (!context->dc && !ContextGetDC(context)) return nullptr;
    win::HGDIOBJ previous = win::SelectObject(context->dc, font);
    if (!context->savedObjects[0]) context->savedObjects[0] = previous;
    return previous;
}

}  // namespace

// A run covers the offsets from the previous run's end up to its own end. Example: run ends 4, 9
// and 15 with fonts 2, 3 and 2 over [2, 7) with first set. The run ending at 4 seeds font 2 and
// sets current to 2. The run ending at 9 merges font 3, and the loop stops, since 9 >= 7. If 2 and
// 3 differ, current becomes -1.
void MergeRunsFormat(RYXTEXT* document, const ParRecord* par, std::int32_t from, std::int32_t to,
                     bool first) {
    FontTable& t = document->fonts;
    bool differ = false;
    bool seeded = !first;
    std::int32_t runStart = 0;
    for (std::uint32_t i = 0; i < par->fontRuns.count; ++i) {
        const Run* run = DAAt<Run>(&par->fontRuns, i);
        const bool holdsFrom = run->end > from;
        // With first and an empty range at a run boundary, the first run ending after from still
        // seeds the pending record.
        if (holdsFrom && (runStart < to || !seeded)) {
            const FontRecord& record = FontAt(t, run->value);
            if (!seeded) {
                CopyFontKey(t.pending, record);
                t.current = run->value;
                document->lowestHidden = record.hidden;
                seeded = true;
            } else {
                differ = MergeFormat(t.pending, record, document->lowestHidden) || differ;
            }
        }
        runStart = run->end;
        if (runStart >= to && seeded) break;
    }
    if (differ) t.current = -1;
    // Colour and the two tags are merged the same way into the document's current values, each
    // with its own mixed mark. With first, each is seeded from the value at from.
    struct {
        const RunList* list;
        std::int32_t* value;
        std::int32_t mixed;
    } others[] = {{&par->colorRuns, &document->curColor, VALUE_MIXED},
                  {&par->hTagRuns, &document->curHTag, TAG_MIXED},
                  {&par->nTagRuns, &document->curNTag, TAG_MIXED}};
    for (auto& other : others) {
        if (first) *other.value = RunsValueAt(other.list, from);
        std::int32_t start = 0;
        for (std::uint32_t i = 0; i < other.list->count && start < to; ++i) {
            const Run* run = DAAt<Run>(other.list, i);
            if (run->end > from) MergeValue(*other.value, run->value, other.mixed);
            start = run->end;
        }
    }
}

void GetSelFormat(RYXTEXT* document) {
    const SelRange sel = OrderedSelection(document);
    if (PosEqual(sel.start, sel.end) || document->parCount == 0) return;
    for (std::int32_t p = sel.start.par; p <= sel.end.par; ++p) {
        const ParRecord* par = DocPar(document, p);
        const std::int32_t from = p == sel.start.par ? sel.start.offset : 0;
        // Runs beyond a paragraph's text hold no character.
        const std::int32_t to = p == sel.end.par ? sel.end.offset : par->length;
        const bool first = p == sel.start.par;
        // A later paragraph that gives no characters, such as the last one when the selection ends
        // at its offset 0, is skipped, so its format and PTag cannot make the result mixed.
        if (!first && to <= from) continue;
        MergeRunsFormat(document, par, from, to, first);
        if (first) {
            document->pTagAtCaret = par->pTag;
        } else {
            MergeValue(document->pTagAtCaret, par->pTag, TAG_MIXED);
        }
    }
}

// Both ends are clamped to the document's paragraphs. With none, or with first after last, no
// paragraph changes, but pTagAtCaret still takes the value.
void SetParRangeValue(RYXTEXT* document, std::int32_t value, std::int32_t first, std::int32_t last) {
    first = std::max(first, 0);
    last = std::min(last, document->parCount - 1);
    for (std::int32_t p = first; p <= last; ++p) DocPar(document, p)->pTag = value;
    document->pTagAtCaret = value;
}

void ExportCurFormat(CallContext* context) {
    EngineBlock* block = context->block;
    if (!block) return;
    const FontRecord& r = CurrentOrPending(context->document);
    // The family is kept in the high nibble, as CurFontSetFamily stores it; for example, 0x30 is
    // exported as 3.
    block->fontFamily = r.family == VALUE_MIXED ? VALUE_MIXED : r.family >> 4;
    block->fontCharSet = r.charSet;
    block->fontSize = r.height;
    block->fontWidth = r.width;
    block->FontHidden = r.hidden;
    block->fontBold = r.bold;
    block->fontStrike = r.strike;
    block->fontItalic = r.italic;
    block->fontUnderline = r.underline;
    block->fontShadow = r.shadow;
    block->FontSubSup = r.raise;
}

void CurFontSetIndex(CallContext* context, std::int32_t index) {
    RYXTEXT* document = context->document;
    CurFontMakePending(document);
    CopyFontKey(document->fonts.pending, FontAt(document->fonts, index));
    ApplyFormatToSel(context);
}

void CurFontSetFamily(CallContext* context, std::int32_t value) {
    // A negative value other than VALUE_MIXED is treated as 0; for example, 3 is stored as 0x30
    // and -2 as 0.
    SetPendingField(context, &FontRecord::family, value == VALUE_MIXED ? value : std::max(value, 0) << 4);
}

void CurFontSetCharSet(CallContext* context, std::int32_t value) {
    // A negative value other than VALUE_MIXED is stored as 1.
    SetPendingField(context, &FontRecord::charSet, value < 0 && value != VALUE_MIXED ? 1 : value);
}

void CurFontSetName(CallContext* context, const char* face) {
    RYXTEXT* document = context->document;
    CurFontMakePending(document);
    SetFontFace(document->fonts.pending, face, kFaceSize - 1);
    ApplyFormatToSel(context);
}

void CurFontSetSize(CallContext* context, std::int32_t height) {
    SetPendingField(context, &FontRecord::height, height);
}
void CurFontSetWidth(CallContext* context, std::int32_t value) {
    SetPendingField(context, &FontRecord::width, value);
}
void CurFontSetBold(CallContext* context, std::int32_t value) {
    SetPendingField(context, &FontRecord::bold, OneIfSet(value));
}
void CurFontSetItalic(CallContext* context, std::int32_t value) {
    SetPendingField(context, &FontRecord::italic, OneIfSet(value));
}
void CurFontSetStrike(CallContext* context, std::int32_t value) {
    SetPendingField(context, &FontRecord::strike, OneIfSet(value));
}
void CurFontSetUnder(CallContext* context, std::int32_t value) {
    SetPendingField(context, &FontRecord::underline,
                    value == VALUE_MIXED ? value : NormalizeUnderline(value));
}
void CurFontSetShadow(CallContext* context, std::int32_t value) {
    SetPendingField(context, &FontRecord::shadow, value);
}
void CurFontSetSubSup(CallContext* context, std::int32_t value) {
    SetPendingField(context, &FontRecord::raise, value);
}

// With an empty selection only the pending field changes, even to VALUE_MIXED, and nothing is
// applied or folded.
void CurFontSetHidden(CallContext* context, std::int32_t value) {
    RYXTEXT* document = context->document;
    const SelRange sel = OrderedSelection(document);
    if (PosEqual(sel.start, sel.end)) {
        CurFontMakePending(document);
        document->fonts.pending.hidden = value;
        return;
    }
    // Folded text inside the selection comes back first so that the new value reaches it; the
    // selection grows with it.
    const EndDistance end = DistanceToEnd(document, sel.end);
    UnfoldRanges(context, sel.start, sel.end, kHiddenLevelFont, false);
    document->selStart = document->selAnchor = sel.start;
    document->selEnd = document->cursor = PosFromEnd(document, end);
    SetPendingField(context, &FontRecord::hidden, value);
    if (context->block != nullptr && context->block->ShowHidden == 0) {
        FoldDocument(context);
        // The text was unfolded and folded anew without a step: the older steps' places are void.
        UndoClear(context->document);
    }
}

// An empty selection returns here, so a setter's change waits in the pending format. During
// FormatSelRange the DC holds the module's null pen, and then it gets its previous object back.
void ApplyFormatToSel(CallContext* context) {
    const SelRange sel = OrderedSelection(context->document);
    if (PosEqual(sel.start, sel.end)) return;
    if (!context->dc && !ContextGetDC(context)) return;
    win::HGDIOBJ previous = win::SelectObject(context->dc, ModuleNullPen());
    FormatSelRange(context);
    win::SelectObject(context->dc, previous);
}

int ChooseFontDialog(CallContext* context) {
    RYXTEXT* document = context->document;
    // This is a copy, because the pending record is rewritten below while these starting values
    // are still read.
    const FontRecord start = CurrentOrPending(document);
    win::LOGFONT lf{};
    FontRecordToLogFont(lf, start);
    if (start.height == VALUE_MIXED) lf.lfHeight = 0;
    if (start.width == VALUE_MIXED) lf.lfWidth = 0;
    win::CHOOSEFONT cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = TopLevelWindow(context->window);
    cf.lpLogFont = &lf;
    cf.Flags = win::CF_SCREENFONTS | win::CF_INITTOLOGFONTSTRUCT | win::CF_LIMITSIZE;
    if (document->printerDC) {
        cf.Flags |= win::CF_PRINTERFONTS;
        cf.hDC = document->printerDC;
    }
    // Only an index from 0 to 15 into a present colour table gives the dialog's starting colour;
    // otherwise it starts at 0.
    const bool colorKnown = document->colors && document->curColor >= 0 && document->curColor < 16;
    cf.rgbColors = colorKnown ? document->colors[document->curColor] : 0;
    // Bold and italic become VALUE_MIXED below whenever CF_NOSTYLESEL is still set on return.
    if (start.bold == VALUE_MIXED || start.italic == VALUE_MIXED)
        cf.Flags |= win::CF_USESTYLE | win::CF_NOSTYLESEL;
    cf.nFontType = win::SCREEN_FONTTYPE;
    cf.nSizeMin = 4;
    // The largest size is 255 scaled by FontPointsPerPixel and rounded; a factor of 0.75 would
    // give lround(191.25) = 191.
    cf.nSizeMax = static_cast<int>(std::lround(255 * FontPointsPerPixel()));
    if (!win::ChooseFont(&cf)) return 0;

    // A zero character set or a zero family nibble from the dialog takes the starting format's
    // value instead.
    if (lf.lfCharSet == 0) lf.lfCharSet = static_cast<win::BYTE>(start.charSet);
    if ((lf.lfPitchAndFamily & 0xF0) == 0) lf.lfPitchAndFamily = static_cast<win::BYTE>(start.family);
    document->curColor = ColorToIndex(cf.rgbColors);
    // Only the face, size, width, bold, italic, character set and family come from the dialog. The
    // other pending fields keep their values.
    CurFontMakePending(document);
    FontRecord& p = document->fonts.pending;
    FontRecord chosen;
    LogFontToFontRecord(chosen, lf);
    std::memcpy(p.face, chosen.face, kFaceSize);
    p.height = (cf.Flags & win::CF_NOSIZESEL) ? VALUE_MIXED : chosen.height;
    p.width = chosen.width;
    p.bold = (cf.Flags & win::CF_NOSTYLESEL) ? VALUE_MIXED : chosen.bold;
    p.italic = (cf.Flags & win::CF_NOSTYLESEL) ? VALUE_MIXED : chosen.italic;
    p.charSet = chosen.charSet;
    p.family = chosen.family;
    // From here on CurrentOrPending reads the pending record. The selection itself is not
    // reformatted here.
    document->fonts.current = -1;
    // The next change poll reports the new format.
    if (document->changeSnapshot) document->changeSnapshot->pendingBits |= kChangeFontBit;
    return 1;
}

win::HGDIOBJ SelectScreenFont(CallContext* context, std::int32_t index) {
    return SelectFont(context, FontAt(context->document->fonts, index).screenFont);
}

win::HGDIOBJ SelectPrinterFont(CallContext* context, std::int32_t index) {
    return SelectFont(context, FontAt(context->document->fonts, index).printerFont);
}

ole::BSTR CurFontNameBstr(CallContext* context) {
    const FontRecord& r = CurrentOrPending(context->document);
    // strnlen stops at kFaceSize, so a face that fills the array with no terminator still gives at
    // most kFaceSize bytes.
    return ole::SysAllocStringByteLen(r.face, static_cast<win::UINT>(strnlen(r.face, kFaceSize)));
}
