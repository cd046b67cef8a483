// Printing paragraphs: the printer's counterpart of painting, drawing lines as they were broken on
// the screen with the printer's fonts.
#include <algorithm>

#include "engine/call_context.h"
#include "engine/char_format.h"
#include "engine/document.h"
#include "engine/ext_object.h"
#include "engine/font_table.h"
#include "engine/par_cursor.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/table_record.h"
#include "platform/win/gdi.h"
#include "render/back_picture.h"
#include "render/doc_layout.h"
#include "render/item_record.h"
#include "render/items.h"
#include "render/layout.h"
#include "render/line_break.h"
#include "render/line_record.h"
#include "render/measure.h"
#include "render/page_formatter.h"
#include "render/print_state.h"

namespace {

constexpr std::int32_t kAlignRight = 1;
constexpr std::int32_t kAlignCentre = 2;

const LineRecord& LineAt(const ParRecord* par, std::uint32_t i) {
    return *DAAt<LineRecord>(&par->lines, i);
}

std::int32_t LineEnd(const ParRecord* par, std::uint32_t i) {
    return i + 1 < par->lines.count ? LineAt(par, i + 1).start : par->length;
}

win::COLORREF ColorAt(const RYXTEXT* document, const ParRecord* par, std::int32_t offset) {
    const std::int32_t index = RunsValueAt(&par->colorRuns, offset);
    return document->colors != nullptr && index >= 0 && index < 16 ? document->colors[index] : 0;
}

// Draws the characters [from, to) of a word from x on, a piece per font run; answers the x reached.
std::int32_t DrawWordPiece(CallContext* context, const ParRecord* par, std::int32_t from, std::int32_t to,
                           std::int32_t x, std::int32_t lineTop, const LineRecord& line) {
    RYXTEXT* document = context->document;
    while (from < to) {
        const std::uint32_t run = FontRunAt(par, from);
        const Run& r = *DAAt<Run>(&par->fontRuns, run);
        const std::int32_t pieceEnd = std::min(to, std::max(r.end, from + 1));
        const FontRecord& font = FontAt(document->fonts, r.value);
        SelectPrinterFont(context, r.value);
        win::SetTextColor(context->dc, ColorAt(document, par, from));
        const std::int32_t textY = lineTop + line.ascent - font.screen.ascent;
        win::TextOut(context->dc, x - context->originX, textY - context->originY, par->text + from,
                     pieceEnd - from);
        win::SIZE extent{};
        win::GetTextExtentPoint32(context->dc, par->text + from, pieceEnd - from, &extent);
        x += extent.cx;
        from = pieceEnd;
    }
    return x;
}

void PrintObject(CallContext* context, const ItemRecord& item, std::int32_t x, std::int32_t baseline) {
    ExtObject* object = item.object;
    if (object == nullptr) return;
    const std::int32_t y = baseline + object->descent - ItemObjectHeight(item);
    object->DrawToDevice(context->dc, x - context->originX, y - context->originY);
    // The object may have changed the device's mapping.
    if (PrintJob* job = ModulePrintState().job) job->ApplyPrintMap();
}

std::int32_t LineStartX(const ParRecord* par, std::uint32_t i) {
    const std::int32_t indent = LineIndentOffset(par, static_cast<std::int32_t>(i));
    const std::int32_t room = par->width - indent - LineAt(par, i).screenWidth;
    const std::int32_t x = par->left + indent;
    switch (par->alignment & 7) {
        case kAlignRight:
            return x + std::max(room, 0);
        case kAlignCentre:
            return x + std::max(room, 0) / 2;
        default:
            return x;
    }
}

void PrintLine(CallContext* context, const ParRecord* par, std::uint32_t i, std::int32_t lineTop) {
    const LineRecord& line = LineAt(par, i);
    const std::int32_t start = line.start;
    const std::int32_t end = LineEnd(par, i);
    std::int32_t offset = 0;
    std::uint32_t item = 0;
    while (item < par->items.count) {
        const std::int32_t length = ItemLength(*DAAt<ItemRecord>(&par->items, item));
        if (offset + length > start) break;
        offset += length;
        ++item;
    }
    std::int32_t x = LineStartX(par, i);
    std::int32_t pos = start;
    for (; item < par->items.count && pos < end; ++item) {
        const ItemRecord& it = *DAAt<ItemRecord>(&par->items, item);
        const std::int32_t itemEnd = offset + ItemLength(it);
        const std::int32_t pieceEnd = std::min(itemEnd, end);
        const bool whole = pos == offset && pieceEnd == itemEnd;
        const std::int32_t itemX = x;
        switch (ItemKind(it)) {
            case kItemWord:
                x = DrawWordPiece(context, par, pos, pieceEnd, x, lineTop, line);
                break;
            case kItemPageBreak:
            case kItemLineBreak:
                break;
            case kItemObject:
                PrintObject(context, it, x, lineTop + line.ascent);
                x += it.width;
                break;
            default:
                x += it.width;
                break;
        }
        // A whole word keeps the width it has on the screen, so that the line ends where it does there.
        if (whole && ItemKind(it) == kItemWord) x = itemX + it.width;
        pos = pieceEnd;
        offset = itemEnd;
    }
}

void PrintTableFrames(CallContext* context, const ParRecord* par) {
    TableRecord* table = par->table;
    if (par->tableId < 0 || table == nullptr) return;
    const TableCell* cell = TableCellOf(par);
    const bool lastInCell = cell != nullptr && par->parInCell == cell->parCount - 1;
    if (lastInCell && (table->borderFlags & kTableInnerBorder) != 0)
        DrawCellFrame(context->dc, table, par->row, par->cell, context->originX, context->originY,
                      win::PS_SOLID);
    if (par->outlineStartRow >= 0 && (table->borderFlags & kTableOuterBorder) != 0)
        DrawTableFrame(context->dc, table, par->outlineStartRow, par->row, context->originX, context->originY,
                       win::PS_SOLID);
}

}  // namespace

int PrintParLines(CallContext* context, std::int32_t index, std::int32_t* y) {
    RYXTEXT* document = context->document;
    document->interruptedPaint = -1;
    ParCursor cursor;
    ParCursorInit(&cursor, document, index);
    ParEnsureLaidOut(context, &cursor);
    const ParRecord* par = cursor.par;
    const std::int32_t bandBottom = context->bandTop + context->bandHeight;
    if (par->top >= bandBottom) return 1;
    win::SetBkMode(context->dc, win::TRANSPARENT);
    std::int32_t lineTop = par->top;
    for (std::uint32_t i = 0; i < par->lines.count; ++i) {
        const std::int32_t height = LineAt(par, i).height;
        if (lineTop + height <= context->bandTop) {
            lineTop += height;
            continue;
        }
        if (lineTop + height > bandBottom) {
            *y = lineTop;
            return 1;  // the line belongs to the next page or region
        }
        PrintLine(context, par, i, lineTop);
        lineTop += height;
    }
    *y = lineTop;
    PrintTableFrames(context, par);
    *y += par->spaceAfter;
    return 0;
}

int PrintRegion(win::HDC dc, RYXTEXT* document, std::int32_t paperY, std::int32_t xOffset,
                std::int32_t height, std::int32_t top, std::int32_t limit, std::int32_t* yReached,
                int printFlags) {
    const std::int32_t bottom = std::min(top + height, limit);
    CallContext context;
    ContextWithDC(&context, dc, document);
    context.bandTop = top;
    context.bandHeight = bottom - top;
    context.paintBand = {0, top, document->docWidth, bottom};
    context.originX = -xOffset;
    context.originY = top - paperY;
    if ((printFlags & kPrintBackPicture) != 0 && document->backPictureY >= top &&
        document->backPictureY < bottom)
        DrawBackPictureOnDC(dc, document, xOffset, paperY, top);
    const std::int32_t first = ParAtY(document, top, 0);
    std::int32_t y = top;
    bool restack = false;
    bool all = true;
    for (std::int32_t p = first; p < document->parCount; ++p) {
        if (DocPar(document, p)->top >= bottom) {
            all = false;
            break;
        }
        const bool valid = (DocPar(document, p)->flags & kParLinesValid) != 0;
        const int full = PrintParLines(&context, p, &y);
        if (!valid) {
            DocLayoutFrom(document, p, 2);
            restack = true;
        }
        if (full != 0) {
            all = false;
            break;
        }
    }
    if (restack) DocLayoutFrom(document, first, 0);
    ContextRelease(&context);
    *yReached = y;
    return top + height >= limit || all ? 1 : 0;
}
