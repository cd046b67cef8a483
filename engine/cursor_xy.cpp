// Converting between positions and caret geometry, both ways, over the laid-out lines.
#include <algorithm>

#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/cursor.h"
#include "engine/cursor_lines.h"
#include "engine/document.h"
#include "engine/font_table.h"
#include "engine/par_cursor.h"
#include "engine/par_format.h"
#include "engine/paragraph.h"
#include "engine/repaint.h"
#include "engine/run_list.h"
#include "render/doc_layout.h"
#include "render/item_record.h"
#include "render/items.h"
#include "render/layout.h"
#include "render/line_break.h"
#include "render/line_record.h"
#include "render/measure.h"
#include "render/page_entry.h"
#include "render/paginate.h"

namespace {

constexpr std::int32_t kAlignRight = 1;
constexpr std::int32_t kAlignCentre = 2;
constexpr std::int32_t kAlignJustify = 3;

// The horizontal correction of an italic format: its overhang over the height, at the ascent.
std::int32_t SlantCorrection(const RYXTEXT* document, std::int32_t font) {
    const FontMetrics& metrics = FontAt(document->fonts, font).screen;
    if (metrics.lineHeight <= 0) return 0;
    return metrics.overhang * metrics.ascent / metrics.lineHeight;
}

// How far an italic format leans at a height above the baseline (below it: the other way).
std::int32_t SlantAt(const RYXTEXT* document, std::int32_t font, std::int32_t aboveBaseline) {
    const FontMetrics& metrics = FontAt(document->fonts, font).screen;
    if (metrics.lineHeight <= 0) return 0;
    return metrics.overhang * aboveBaseline / metrics.lineHeight;
}

bool IsObjectAt(const ParRecord* par, std::int32_t offset) {
    return offset < par->length && par->text[offset] == '\n';
}

void SetFormatAt(RYXTEXT* document, const ParRecord* par, std::int32_t offset) {
    // The format of typed text is that of the character before the caret.
    const std::int32_t before = std::max(offset - 1, 0);
    document->fonts.current = RunsValueAt(&par->fontRuns, before);
    document->hiddenAsked = 0;
    document->curColor = RunsValueAt(&par->colorRuns, before);
    document->curHTag = RunsValueAt(&par->hTagRuns, before);
    document->curNTag = RunsValueAt(&par->nTagRuns, before);
    document->hTagAtCaret = RunsValueAt(&par->hTagRuns, offset);
    document->nTagAtCaret = RunsValueAt(&par->nTagRuns, offset);
}

// The caret's page, its line on that page and its line in the document; a page that begins inside
// the paragraph counts its lines from the page's first line.
void SetPageNumbers(RYXTEXT* document, std::int32_t p, std::int32_t line) {
    CaretState& caret = document->caret;
    const ParRecord* par = DocPar(document, p);
    caret.docLine = par->docLine + line;
    caret.page = PageAtY(document, caret.y);
    const bool paged = caret.page < static_cast<std::int32_t>(document->pageTable.count);
    const PageEntry* entry = paged ? PageAt(&document->pageTable, caret.page) : nullptr;
    if (entry != nullptr && entry->firstPar == p && entry->firstLine <= line)
        caret.pageLine = line - entry->firstLine;
    else
        caret.pageLine = par->pageLine + line;
}

}  // namespace

const LineRecord* ParLine(const ParRecord* par, std::int32_t line) {
    return DAAt<LineRecord>(&par->lines, static_cast<std::uint32_t>(line));
}

std::int32_t LaidOutLineCount(const ParRecord* par) {
    return static_cast<std::int32_t>(par->lines.count);
}

std::int32_t ParLineEnd(const ParRecord* par, std::int32_t line) {
    return line + 1 < LaidOutLineCount(par) ? ParLine(par, line + 1)->start : par->length;
}

std::int32_t ParLineOfOffset(const ParRecord* par, std::int32_t offset) {
    std::int32_t line = 0;
    while (line + 1 < LaidOutLineCount(par) && ParLine(par, line + 1)->start <= offset) ++line;
    return line;
}

std::int32_t LineTop(const ParRecord* par, std::int32_t line) {
    std::int32_t top = par->top;
    for (std::int32_t i = 0; i < line && i < LaidOutLineCount(par); ++i) top += ParLine(par, i)->height;
    return top;
}

std::int32_t LineStartX(const ParRecord* par, std::int32_t line) {
    const std::int32_t width = LaidOutLineCount(par) > 0 ? ParLine(par, line)->screenWidth : 0;
    switch (par->alignment & kAlignMask) {
        case kAlignRight:
            return par->left + par->width - width;
        case kAlignCentre:
            return par->left + (par->width - width) / 2;
        default:
            return par->left + LineIndentOffset(par, line);
    }
}

std::int32_t LineWidthTo(CallContext* context, const ParRecord* par, std::int32_t line, std::int32_t to,
                         ItemStart* start) {
    if (LaidOutLineCount(par) == 0) return 0;
    const LineRecord* record = ParLine(par, line);
    const std::int32_t from = record->start;
    const std::int32_t lineEnd = ParLineEnd(par, line);
    const std::int32_t end = std::min(to, lineEnd);
    // A justified line but the last spreads its free width over the gaps after its last tab, the
    // first gaps one pixel more, as the painter does.
    std::int32_t perGap = 0;
    std::int32_t remainder = 0;
    if ((par->alignment & kAlignMask) == kAlignJustify && lineEnd < par->length && record->gaps > 0) {
        const std::int32_t extra = par->width - LineIndentOffset(par, line) - record->screenWidth;
        perGap = extra / record->gaps;
        remainder = extra - perGap * record->gaps;
    }
    std::int32_t onLine = 0;
    std::int32_t x = 0;
    std::uint32_t i = 0;
    std::int32_t offset = 0;
    if (start != nullptr && start->offset <= from) {
        i = start->item;
        offset = start->offset;
    }
    for (; i < par->items.count && offset < end; ++i) {
        const ItemRecord& item = *DAAt<ItemRecord>(&par->items, i);
        const std::int32_t itemEnd = offset + ItemLength(item);
        if (itemEnd > from) {
            if (onLine == 0 && start != nullptr) *start = ItemStart{i, offset};
            const bool gapAfter = itemEnd < lineEnd && (item.flags & kItemTrailingBlank) != 0 &&
                                  onLine > record->lastTab && perGap + remainder > 0;
            ++onLine;
            if (gapAfter && itemEnd <= end) {
                x += perGap + (remainder > 0 ? 1 : 0);
                if (remainder > 0) --remainder;
            }
            const std::int32_t a = std::max(offset, from);
            std::int32_t b = std::min(itemEnd, end);
            const std::uint16_t kind = ItemKind(item);
            if (kind == kItemWord) {
                std::uint32_t run = FontRunAt(par, a);
                x += MeasureSpan(context, par, a, &b, &run, nullptr, kMaxTextWidth);
            } else if (kind == kItemTab && b == itemEnd) {
                x += item.width;
            } else if ((kind == kItemObject || kind == kItemObjectOut) && b == itemEnd) {
                x += ItemWidth(par, item);
            }
        }
        offset = itemEnd;
    }
    return x;
}

bool EnsureLines(CallContext* context, std::int32_t paragraph) {
    ParCursor cursor;
    ParCursorInit(&cursor, context->document, paragraph);
    return cursor.par != nullptr && ParEnsureLaidOut(context, &cursor) == 1;
}

void LayoutFromMark(CallContext* context) {
    RYXTEXT* document = context->document;
    const std::int32_t mark = document->deferredRelayout;
    if (mark < 0 || mark >= document->parCount) return;
    for (std::int32_t p = mark; p < document->parCount; ++p) EnsureLines(context, p);
    DocLayoutFrom(document, mark, 0);
}

void LayoutOwed(CallContext* context) {
    RYXTEXT* document = context->document;
    const std::int32_t lines = document->linesOwedFrom;
    if (document->pageWalkFrom == kNoParagraph && lines == kNoParagraph) return;
    document->linesOwedFrom = kNoParagraph;
    if (document->parCount == 0) {
        document->pageWalkFrom = kNoParagraph;
        return;
    }
    ContextGetDC(context);
    for (std::int32_t p = std::max(lines, 0); p < document->parCount; ++p) EnsureLines(context, p);
    const std::int32_t first = std::min(document->deferredRelayout, document->pageWalkFrom);
    if (first < document->parCount) DocLayoutFrom(document, first, 0);
}

void LayoutAllLines(CallContext* context) {
    RYXTEXT* document = context->document;
    bool laidOut = false;
    for (std::int32_t p = 0; p < document->parCount; ++p) {
        const ParRecord* par = DocPar(document, p);
        if ((par->flags & kParLinesValid) != 0 && (par->flags & kParItemsBuilt) != 0) continue;
        if (!laidOut && !ContextGetDC(context)) return;
        laidOut = true;
        EnsureLines(context, p);
    }
    // Nothing is left for background formatting, nor owed by held caret moves but the stacking.
    document->backgroundFormat = kNoParagraph;
    document->linesOwedFrom = kNoParagraph;
    const std::int32_t first = std::min(document->deferredRelayout, document->pageWalkFrom);
    if (first < document->parCount) DocLayoutFrom(document, first, 0);
    // Text above the view may have moved what the window shows.
    if (laidOut) RepaintAll(context);
}

namespace {

// Lays out and stacks the paragraphs from the relayout mark through p; those below stay owed. Table
// rows are laid out across the whole table, so a document with tables is stacked to its end: every
// line down to there is laid out first, or paragraphs never laid out would be stacked and paginated
// at their estimated heights, and nothing would be left owed to put that right.
void LayoutThrough(CallContext* context, std::int32_t p) {
    RYXTEXT* document = context->document;
    const std::int32_t mark = document->deferredRelayout;
    if (mark < 0 || mark > p) return;
    const std::int32_t last = document->tablesPresent ? document->parCount - 1 : p;
    for (std::int32_t q = mark; q <= last; ++q) EnsureLines(context, q);
    DocStackThrough(document, p);
}

// With `pages` the whole document is laid out and the caret's page numbers follow; without, only the
// paragraphs down to the caret's are, which is all its place needs.
void PlaceCaret(CallContext* context, std::int32_t p, std::int32_t c, bool pages) {
    RYXTEXT* document = context->document;
    CaretState& caret = document->caret;
    if (document->parCount == 0) {
        caret.x = caret.y = caret.height = caret.line = caret.lineStart = 0;
        caret.page = caret.pageLine = caret.docLine = 0;
        document->pTagAtCaret = document->hTagAtCaret = document->nTagAtCaret = 0;
        CharAtCursor = -1;
        return;
    }
    p = std::clamp(p, 0, document->parCount - 1);
    ContextGetDC(context);
    EnsureLines(context, p);
    if (pages) {
        LayoutFromMark(context);
    } else {
        LayoutThrough(context, p);
    }
    const ParRecord* par = DocPar(document, p);
    c = std::clamp(c, 0, par->length);
    document->pTagAtCaret = par->pTag;
    const std::int32_t line = ParLineOfOffset(par, c);
    caret.x = LineStartX(par, line) + LineWidthTo(context, par, line, c);
    if (!IsObjectAt(par, c))
        caret.x += SlantCorrection(document, RunsValueAt(&par->fontRuns, std::max(c - 1, 0)));
    caret.y = LineTop(par, line);
    caret.height = LaidOutLineCount(par) > 0 ? ParLine(par, line)->height : par->height;
    caret.window = context->window;
    caret.line = line;
    caret.lineStart = LaidOutLineCount(par) > 0 ? ParLine(par, line)->start : 0;
    if (pages) SetPageNumbers(document, p, line);
    SetFormatAt(document, par, c);
    CharAtCursor = c < par->length ? static_cast<unsigned char>(par->text[c]) : -1;
}

}  // namespace

void CursorToXY(CallContext* context, std::int32_t p, std::int32_t c) {
    PlaceCaret(context, p, c, true);
}

void CaretToXY(CallContext* context, std::int32_t p, std::int32_t c) {
    // While painting is held a command may move the selection over the whole document, editing as
    // it goes: each move lays out only down to the caret, and the rest waits for the next reader.
    PlaceCaret(context, p, c, context->document->writeProtect != 2);
}

namespace {

// The offset on the line under x: the first character whose middle lies beyond it; a tab or an
// object answers its own place as soon as it reaches beyond x.
int HitInLine(CallContext* context, const ParRecord* par, std::int32_t line, std::int32_t x, std::int32_t y,
              std::int32_t* offset) {
    const std::int32_t startX = LineStartX(par, line);
    const std::int32_t end = ParLineEnd(par, line);
    const std::int32_t aboveBaseline = LineTop(par, line) + ParLine(par, line)->ascent - y;
    std::int32_t before = 0;
    for (std::int32_t o = ParLine(par, line)->start; o < end; ++o) {
        const std::int32_t after = LineWidthTo(context, par, line, o + 1);
        const bool whole = par->text[o] == '\t' || par->text[o] == '\n';
        const std::int32_t reach = whole ? after : (before + after) / 2;
        // A slanted character is hit where its upright form would be at the point's height.
        const std::int32_t slant =
            whole ? 0 : SlantAt(context->document, RunsValueAt(&par->fontRuns, o), aboveBaseline);
        if (startX + reach > x - slant) {
            *offset = o;
            CharAtCursor = static_cast<unsigned char>(par->text[o]);
            return 1;
        }
        before = after;
    }
    // Beyond the line: the paragraph's end on its last line, else the line's last position.
    const bool last = line + 1 >= LaidOutLineCount(par);
    *offset = last ? par->length : std::max<std::int32_t>(end - 1, ParLine(par, line)->start);
    CharAtCursor = *offset < par->length ? static_cast<unsigned char>(par->text[*offset]) : -1;
    return 0;
}

}  // namespace

int XYToCursor(CallContext* context, std::int32_t x, std::int32_t y, TextPos* position) {
    RYXTEXT* document = context->document;
    *position = TextPos{0, 0, 0};
    CharAtCursor = -1;
    PointInText = 0;
    if (document->parCount == 0) return 0;
    ContextGetDC(context);
    LayoutFromMark(context);
    position->par = ParAtY(document, y, x);
    EnsureLines(context, position->par);
    const ParRecord* par = DocPar(document, position->par);
    if (par->length == 0) return 1;
    std::int32_t line = 0;
    while (line < LaidOutLineCount(par) && LineTop(par, line) + ParLine(par, line)->height <= y) ++line;
    if (line >= LaidOutLineCount(par)) {
        position->offset = par->length;
        return 0;
    }
    const std::int32_t startX = LineStartX(par, line);
    const bool justified =
        (par->alignment & kAlignMask) == kAlignJustify && ParLineEnd(par, line) < par->length;
    const std::int32_t lineRight =
        justified ? par->left + par->width : startX + ParLine(par, line)->screenWidth;
    PointInText = y >= par->top && x >= startX && x < lineRight ? 1 : 0;
    return HitInLine(context, par, line, x, y, &position->offset);
}
