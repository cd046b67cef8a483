// The selection highlight: the selected text is shown inverted, so drawing it twice removes it.
#include <algorithm>
#include <climits>

#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/cursor.h"
#include "engine/cursor_lines.h"
#include "engine/document.h"
#include "engine/font_table.h"
#include "engine/par_format.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/view.h"
#include "platform/win/gdi.h"
#include "render/line_record.h"

namespace {

constexpr std::int32_t kAlignRight = 1;
constexpr std::int32_t kAlignCentre = 2;

// The document rows a highlight may touch: a repaint inverts only the rows it has just painted.
struct Rows {
    std::int32_t top = INT_MIN;
    std::int32_t bottom = INT_MAX;
};

void InvertDocRect(CallContext* context, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom, const Rows& rows) {
    top = std::max(top, rows.top);
    bottom = std::min(bottom, rows.bottom);
    if (right <= left || bottom <= top || context->window == nullptr || !ContextGetDC(context)) return;
    // An off-screen pass draws relative to its band; the window DC's origin already follows the
    // horizontal scroll position.
    const bool pass = context->savedWindowDC != nullptr;
    const std::int32_t dx = pass ? context->originX : 0;
    const std::int32_t dy = pass ? context->originY : context->document->scrollVert;
    const win::RECT box{left - dx, top - dy, right - dx, bottom - dy};
    win::InvertRect(context->dc, &box);
}

// An empty paragraph shows a box as wide as the caret where its text would begin.
void InvertEmptyPar(CallContext* context, const ParRecord* par, const Rows& rows) {
    if (context->document->writeProtect > 0) return;
    std::int32_t x = par->left + LineIndentOffsetOf(par);
    if ((par->alignment & kAlignMask) == kAlignRight) x = par->left + par->width - kCaretWidth;
    if ((par->alignment & kAlignMask) == kAlignCentre) x = par->left + par->width / 2 - kCaretWidth;
    InvertDocRect(context, x, par->top, x + kCaretWidth, par->top + par->height, rows);
}

// The width that shows a paragraph break inside a selection that runs past it.
std::int32_t BreakWidth(const RYXTEXT* document, const ParRecord* par) {
    const FontRecord& font =
        FontAt(document->fonts, RunsValueAt(&par->fontRuns, std::max(par->length - 1, 0)));
    return std::max(font.spaceWidth, kCaretWidth);
}

bool InView(const CallContext* context, const ParRecord* par) {
    const std::int32_t top = context->document->scrollVert;
    return par->top + par->height >= top && par->top <= top + ViewHeight(context);
}

void InvertCharRangeIn(CallContext* context, std::int32_t p, std::int32_t from, std::int32_t to,
                       const Rows& rows) {
    RYXTEXT* document = context->document;
    if (document->writeProtect == 2 || from >= to || p < 0 || p >= document->parCount) return;
    if (!EnsureLines(context, p)) return;
    const ParRecord* par = DocPar(document, p);
    if (par->length == 0 || LaidOutLineCount(par) == 0) {
        InvertEmptyPar(context, par, rows);
        return;
    }
    to = std::min(to, par->length + 1);
    // Every offset stands at one place on its line, whichever end of a range it is, so that a
    // selection grown or shrunk by inverting the change shows what inverting it whole shows. Text
    // hanging past the paragraph's right edge (a right-aligned line's trailing blank) stands at that
    // edge; the break's box follows the line's text, within the break's width past the edge.
    const std::int32_t right = par->left + par->width;
    // The lines are measured in order: each walk over the items starts at the line's own.
    ItemStart walk;
    const std::int32_t firstLine = ParLineOfOffset(par, from);
    std::int32_t top = LineTop(par, firstLine);
    for (std::int32_t line = firstLine; line < LaidOutLineCount(par);
         top += ParLine(par, line)->height, ++line) {
        const LineRecord* record = ParLine(par, line);
        if (record->start >= to && line > 0) break;
        const std::int32_t end = ParLineEnd(par, line);
        const std::int32_t startX = LineStartX(par, line);
        const std::int32_t a = std::max<std::int32_t>(from, record->start);
        std::int32_t x2 = std::min(startX + LineWidthTo(context, par, line, std::min(to, end), &walk), right);
        if (to > par->length && end == par->length) x2 += BreakWidth(document, par);
        const std::int32_t x1 = std::min(startX + LineWidthTo(context, par, line, a, &walk), right);
        InvertDocRect(context, x1, top, x2, top + record->height, rows);
    }
}

}  // namespace

std::int32_t LineIndentOffsetOf(const ParRecord* par) {
    return LineStartX(par, 0) - par->left;
}

void InvertCharRange(CallContext* context, std::int32_t p, std::int32_t from, std::int32_t to) {
    InvertCharRangeIn(context, p, from, to, Rows{});
}

void InvertRange(CallContext* context, const TextPos& from, const TextPos& to) {
    RYXTEXT* document = context->document;
    if (document->writeProtect == 2 || document->parCount == 0) return;
    const std::int32_t first = std::max(from.par, 0);
    const std::int32_t last = std::min(to.par, document->parCount - 1);
    if (first == last) {
        InvertCharRange(context, first, from.offset, to.offset);
        return;
    }
    for (std::int32_t p = first; p <= last; ++p) {
        const ParRecord* par = DocPar(document, p);
        if (par->top > document->scrollVert + ViewHeight(context)) break;
        if (!InView(context, par)) continue;
        const std::int32_t a = p == first ? from.offset : 0;
        // A paragraph that the range runs past shows its break.
        const std::int32_t b = p == last ? to.offset : par->length + 1;
        InvertCharRange(context, p, a, b);
    }
}

void PaintSelPart(CallContext* context, std::int32_t p, std::int32_t top, std::int32_t bottom) {
    const RYXTEXT* document = context->document;
    const TextPos& s = document->selStart;
    const TextPos& e = document->selEnd;
    if (PosEqual(s, e) || p < s.par || p > e.par) return;
    const std::int32_t from = p == s.par ? s.offset : 0;
    const std::int32_t to = p == e.par ? e.offset : DocPar(document, p)->length + 1;
    InvertCharRangeIn(context, p, from, to, Rows{top, bottom});
}
