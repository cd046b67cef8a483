#include "render/paint.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/engine_errors.h"
#include "engine/gdi_safe.h"
#include "engine/null_pen.h"
#include "engine/par_cursor.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/table_record.h"
#include "platform/win/gdi.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "render/back_picture.h"
#include "render/border_draw.h"
#include "render/doc_layout.h"
#include "render/layout.h"
#include "render/offscreen_bitmap.h"
#include "render/scroll.h"

namespace {

constexpr int kRunMode = 2;
constexpr std::int32_t kShrinkSlack = 100;  // the shared bitmap is kept unless the window shrinks more
constexpr std::int32_t kRelayoutBatch = 4;  // paragraphs laid out again at a time while painting

std::int32_t RoundUpTo16(std::int32_t value) {
    return RoundDownTo(value + 15, 16);
}

std::int32_t HorzScroll(const CallContext* context) {
    return context->block != nullptr ? context->block->ScrollHorz : 0;
}

std::int32_t BandBottom(const CallContext* context) {
    return context->bandTop + context->bandHeight;
}

// Fills document rows [top, bottom) across the band.
void FillBandRows(CallContext* context, std::int32_t top, std::int32_t bottom) {
    if (bottom <= top) return;
    const win::RECT box{context->bandLeft - context->originX, top - context->originY,
                        context->bandLeft + context->bandWidth - context->originX, bottom - context->originY};
    FillRectColor(context->dc, &box, context->document->backColor);
}

// Opening the off-screen half of a pass: false when no memory DC could be made (the pass stays direct).
bool OpenOffscreen(CallContext* context) {
    RYXTEXT* document = context->document;
    win::HDC windowDC = context->dc;
    win::HDC memory = win::CreateCompatibleDC(windowDC);
    if (memory == nullptr) return false;
    win::HBITMAP bitmap = GetSharedOffscreenBitmap(windowDC, context->bandWidth, context->bandHeight);
    if (bitmap == nullptr) {
        win::DeleteDC(memory);
        return false;
    }
    // The window DC gets its own objects back now: during the pass the context's saved objects are
    // the memory DC's.
    ContextRestoreObjects(context);
    document->memDC = memory;
    document->memDCSaved = win::SelectObject(memory, bitmap);
    if (document->palette != nullptr) {
        win::SelectPalette(memory, document->palette, win::FALSE);
        win::RealizePalette(memory);
    }
    context->savedWindowDC = windowDC;
    context->dc = memory;
    context->originY = context->bandTop;
    context->originX = context->bandLeft;
    win::SetWindowOrgEx(memory, 0, 0, nullptr);
    if (document->offscreenBitmap == nullptr) FillBandRows(context, context->bandTop, BandBottom(context));
    return true;
}

// The transparent copy of what lies under the window goes under the band.
bool DrawTransparentCopy(CallContext* context) {
    RYXTEXT* document = context->document;
    win::HDC copyDC = win::CreateCompatibleDC(context->dc);
    if (copyDC == nullptr) return false;
    win::HGDIOBJ old = win::SelectObject(copyDC, document->offscreenBitmap);
    win::BitBlt(context->dc, HorzScroll(context) - context->bandLeft, document->scrollVert - context->originY,
                document->offscreenSize.cx, document->offscreenSize.cy, copyDC, 0, 0, win::SRCCOPY);
    win::SelectObject(copyDC, old);
    win::DeleteDC(copyDC);
    return true;
}

// A bitmap made for one size serves a window of another unless the window grew beyond it or shrank
// by more than the slack.
bool Fits(const win::SIZE& size, const win::SIZE& made) {
    return size.cx <= made.cx && size.cy <= made.cy && size.cx >= made.cx - kShrinkSlack &&
           size.cy >= made.cy - kShrinkSlack;
}

int PassMode(CallContext* context, int mode) {
    const bool copy = context->document->offscreenBitmap != nullptr;
    const bool picture = context->document->backPicture != nullptr;
    if (context->document->DirectScreenOut != 0) mode &= ~kPassOffscreen;
    if (CtrlGetRunMode(context->control) == kRunMode || copy) {
        if (copy || picture) mode |= kPassOffscreen;
    } else {
        mode &= kPassClear;
    }
    return mode;
}

bool IsTablePar(const ParRecord* par) {
    return par->table != nullptr && TableCellOf(par) != nullptr;
}

// What a walk over the paragraphs has learnt so far.
struct Walk {
    std::int32_t relayoutStart = -1;  // -1: no relayout yet
    std::int32_t firstRelayout = -1;  // the first paragraph laid out again on the walk
};

bool InSameRow(const RYXTEXT* document, std::int32_t index, std::int32_t next) {
    if (next >= document->parCount) return false;
    const ParRecord* par = DocPar(document, index);
    const ParRecord* other = DocPar(document, next);
    return IsTablePar(other) && other->table == par->table && other->row == par->row;
}

// Lays out again the rest of a paragraph's cell while its row is being painted, a paragraph at a
// time: the paragraph just painted and the next, which is painted next, each below the one before
// it. Laying the cell out from its start after every paragraph took the square of its paragraphs
// (a row holds at most 4,096 cells, and the paragraphs past them all go to its last). At the
// cell's last paragraph the cell takes its height, and keeps the row's height (its frame is drawn
// at it) until the row is laid out whole.
void LayoutCellInRow(RYXTEXT* document, std::int32_t index) {
    const ParRecord* par = DocPar(document, index);
    TableCell* cell = TableCellOf(par);
    const std::int32_t rowHeight = cell->height;
    TableLayoutCellPar(document, index);
    if (par->parInCell + 1 < cell->parCount) {
        if (index + 1 < document->parCount) TableLayoutCellPar(document, index + 1);
        return;
    }
    const std::int32_t fixed = par->table->rowHeight[par->row];
    cell->height = fixed < 0 ? -fixed : std::max(cell->height, rowHeight);
}

void PaintOne(CallContext* context, std::int32_t index, int flags, Walk* walk) {
    RYXTEXT* document = context->document;
    ParRecord* par = DocPar(document, index);
    const bool wasValid = (par->flags & kParLinesValid) != 0;
    PaintParLines(context, index, 0, par->length, flags);
    if (!wasValid || (walk->relayoutStart >= 0 && index >= walk->relayoutStart)) {
        // Inside a row a paragraph moves only the rest of its own cell: the row and all below it are
        // laid out once, at the row's last paragraph, not once per cell (a row of thousands of cells
        // took their square).
        if (IsTablePar(par) && InSameRow(document, index, index + 1)) {
            LayoutCellInRow(document, index);
        } else {
            DocLayoutFrom(document, index, kRelayoutBatch);
        }
        if (walk->relayoutStart < 0) walk->firstRelayout = index;
        walk->relayoutStart = index + 1;
    }
}

// A table's row gets its background before its cells are painted over it, at the row's first
// paragraph: the first of its first cell (told by its own marks, not by counting the cells in front
// of it, which made painting a row of thousands of cells take their square).
void FillRow(CallContext* context, std::int32_t index, const ParRecord* par) {
    TableRecord* table = par->table;
    if (par->cell != 0 || par->parInCell != 0) return;
    const std::int32_t first = index;
    const std::int32_t top = table->cells[par->row][0].top - 2;
    // A table that opens the document has paper above its first row as a paragraph has above its
    // top: unfilled, it keeps whatever the window showed there before, a highlight among it.
    if (first == 0) FillBandRows(context, context->bandTop, top);
    std::int32_t bottom = BandBottom(context);
    if (par->row + 1 < table->rows) bottom = table->cells[par->row + 1][0].top - 2;
    FillBandRows(context, top, bottom);
}

void FrameAfter(CallContext* context, std::int32_t index, bool lastPainted) {
    const ParRecord* par = DocPar(context->document, index);
    TableRecord* table = par->table;
    const bool inner = (table->borderFlags & kTableInnerBorder) != 0;
    // The cell's frame follows its last paragraph.
    if (par->parInCell == TableCellOf(par)->parCount - 1) {
        DrawCellFrame(context->dc, table, par->row, par->cell, context->originX, context->originY,
                      inner ? win::PS_SOLID : win::PS_DOT);
    }
    const bool tableEnds =
        index + 1 >= context->document->parCount || DocPar(context->document, index + 1)->table != table;
    if ((tableEnds || lastPainted) && (table->borderFlags & kTableOuterBorder) != 0) {
        DrawTableFrame(context->dc, table, 0, table->rows - 1, context->originX, context->originY,
                       win::PS_SOLID);
    }
}

// The first paragraph of a table row at or before the index, so that rows are painted whole.
std::int32_t RowStart(const RYXTEXT* document, std::int32_t index) {
    const ParRecord* par = DocPar(document, index);
    std::int32_t first = 0;
    std::int32_t end = 0;
    if (!IsTablePar(par) || TableGetRowPars(par->table, par->row, &first, &end) != 0) return index;
    return std::min(first, index);
}

}  // namespace

void FillRectColor(win::HDC dc, const win::RECT* rect, win::COLORREF color) {
    const win::COLORREF old = win::SetBkColor(dc, color);
    win::ExtTextOut(dc, 0, 0, win::ETO_OPAQUE, rect, "", 0, nullptr);
    win::SetBkColor(dc, old);
}

void ContextClipRect(CallContext* context, win::RECT* clip) {
    win::RECT box{};
    win::GetClipBox(context->dc, &box);
    const std::int32_t scroll = context->document->scrollVert;
    *clip = win::RECT{box.left, box.top + scroll, box.right, box.bottom + scroll};
}

void ContextUpdateBand(CallContext* context) {
    const win::RECT& clip = context->clip;
    const win::RECT& band = context->paintBand;
    const std::int32_t scroll = HorzScroll(context);
    context->bandTop = std::max(clip.top, band.top);
    context->bandLeft = RoundDownTo(std::max(clip.left, band.left) - scroll, 16) + scroll;
    context->bandHeight = std::min(clip.bottom, band.bottom) - context->bandTop;
    if (clip.right > band.right) {
        context->bandWidth = band.right - context->bandLeft;
    } else {
        context->bandWidth = RoundUpTo16(clip.right - context->bandLeft);
    }
}

int ContextBeginPaint(CallContext* context, int mode) {
    if (context->savedWindowDC != nullptr) return 1;
    RYXTEXT* document = context->document;
    mode = PassMode(context, mode);
    ContextUpdateBand(context);
    context->originY = document->scrollVert;
    context->originX = 0;
    if ((mode & kPassOffscreen) != 0 && context->bandWidth > 0 && context->bandHeight > 0)
        OpenOffscreen(context);
    const bool copy = document->offscreenBitmap != nullptr;
    if (copy || (mode & kPassTransparentText) != 0) win::SetBkMode(context->dc, win::TRANSPARENT);
    const win::HGDIOBJ previousPen = win::SelectObject(context->dc, ModuleNullPen());
    if (context->savedObjects[1] == nullptr) context->savedObjects[1] = previousPen;
    if (copy) {
        if (!DrawTransparentCopy(context)) {
            ContextEndPaint(context);
            return 0;
        }
    } else if ((mode & kPassClear) != 0 || document->backPicture != nullptr) {
        FillBandRows(context, context->bandTop, BandBottom(context));
    }
    if (!DrawBackPicture(context)) EngineErrorIndex = kErrNoDC;
    return 1;
}

void ContextEndPaint(CallContext* context) {
    win::HDC windowDC = context->savedWindowDC;
    if (windowDC == nullptr) return;
    RYXTEXT* document = context->document;
    if ((document->colorControl & 1) != 0 && document->palette != nullptr) {
        win::SelectPalette(windowDC, document->palette, win::FALSE);
        win::RealizePalette(windowDC);
    }
    win::BitBlt(windowDC, context->bandLeft, context->bandTop - document->scrollVert, context->bandWidth,
                context->bandHeight, context->dc, 0, 0, win::SRCCOPY);
    // The memory DC's own objects go back before it is deleted.
    ContextRestoreObjects(context);
    win::SelectObject(context->dc, document->memDCSaved);
    win::DeleteDC(context->dc);
    document->memDC = nullptr;
    document->memDCSaved = nullptr;
    context->dc = windowDC;
    context->savedWindowDC = nullptr;
    context->originY = document->scrollVert;
    context->originX = 0;
}

void PaintFinish(CallContext* context) {
    RYXTEXT* document = context->document;
    if (document->writeProtect == 2) return;
    if (context->dc == nullptr) {
        EngineErrorIndex = kErrNoDC;
        return;
    }
    // Paragraphs not laid out yet may stand at one top with no height (an empty paragraph split
    // by Enter): the paragraph at the clip's top is the last of them, and the others come first.
    std::int32_t first = ParAtY(document, context->clip.top, 0);
    while (first > 0 && (DocPar(document, first - 1)->flags & kParLinesValid) == 0 &&
           DocPar(document, first - 1)->top >= DocPar(document, first)->top)
        --first;
    ParCursor cursor;
    for (ParCursorInit(&cursor, document, first);
         cursor.index < document->parCount && cursor.par->top < context->clip.bottom;
         ParCursorNext(&cursor)) {
        if (ParEnsureLaidOut(context, &cursor) == 0) break;
    }
    if (document->deferredRelayout != kNoParagraph) {
        const std::int32_t height = document->docHeight;
        DocLayoutFrom(document, document->deferredRelayout, 0);
        if (document->scrollVert < document->finishScroll) {
            document->scrollVert = std::max(document->scrollVert + document->docHeight - height, 0);
            if (context->block != nullptr) context->block->ScrollVert = document->scrollVert;
        }
    }
    document->finishScroll = document->scrollVert;
}

void PaintPars(CallContext* context, int flags) {
    RYXTEXT* document = context->document;
    if (document->writeProtect == 2) return;
    if (context->dc == nullptr) {
        EngineErrorIndex = kErrNoDC;
        return;
    }
    if (EngineErrorIndex != 0 || document->parCount == 0) return;
    if (document->offscreenBitmap != nullptr || document->backPicture != nullptr) flags |= kPaintShowThrough;
    const bool fill = (flags & kPaintNoBackground) == 0;
    const std::int32_t first = RowStart(document, ParAtY(document, document->scrollVert, 0));
    document->firstVisiblePar = first;
    if (first > 0)
        DrawParBorder(document, context->dc, DocPar(document, first - 1), -context->originX,
                      -context->originY, 0);
    Walk walk;
    std::int32_t index = first;
    for (; index < document->parCount; ++index) {
        ParRecord* par = DocPar(document, index);
        const bool table = IsTablePar(par);
        if (fill && table) FillRow(context, index, par);
        PaintOne(context, index, flags, &walk);
        par = DocPar(document, index);
        const bool last = index + 1 == document->parCount;
        // The space before a paragraph lies above its top and is paper too: the fills reach the
        // top itself, or what the window showed before stays there.
        if (fill && !table) {
            if (index == 0) FillBandRows(context, context->bandTop, par->top);
            if (!last) FillBandRows(context, par->top + par->height, DocPar(document, index + 1)->top);
        }
        DrawParBorder(document, context->dc, par, -context->originX, -context->originY, 0);
        const bool beyond = par->top >= BandBottom(context);
        if (table) FrameAfter(context, index, beyond);
        // A band that ends between a row's top line and its text still shows that line over every
        // cell of the row: the walk goes on to the row's last cell.
        if (beyond && !(table && InSameRow(document, index, index + 1))) break;
    }
    if (index == document->parCount) {
        const ParRecord* lastPar = DocPar(document, document->parCount - 1);
        if (fill) FillBandRows(context, lastPar->top + lastPar->height, BandBottom(context));
        DrawParBorder(document, context->dc, lastPar, -context->originX, -context->originY, 0);
    }
    // The layout to the end starts at the first paragraph laid out again, not after the last: the few
    // paragraphs at a time stacked on the walk are not paginated, and the lines and pages counted
    // from the first of them would keep the line counts they had before.
    if (walk.firstRelayout >= 0)
        DocLayoutFrom(document, std::min(walk.firstRelayout, document->parCount - 1), 0);
}

void ResumeInterruptedPaint(CallContext* context) {
    RYXTEXT* document = context->document;
    const std::int32_t index = document->interruptedPaint;
    if (index < 0 || index >= document->parCount || !ContextGetDC(context)) return;
    ContextClipRect(context, &context->clip);
    // The remaining band is the rest of the lines, whole: across the view as it stands now, which a
    // sideways scroll since the stop may have moved.
    context->paintBand = document->interruptedBand;
    context->paintBand.left = context->clip.left;
    context->paintBand.right = context->clip.right;
    if (ContextBeginPaint(context, kPassTransparentText) == 0) return;
    PaintParLines(context, index, 0, POS_END, 0);
    document->interruptedPaint = -1;
    ContextEndPaint(context);
}

void UpdateOffscreenBitmap(CallContext* context, int force) {
    if (context->block == nullptr || context->window == nullptr) return;
    RYXTEXT* document = context->document;
    win::RECT client{};
    win::GetClientRect(context->window, &client);
    const win::SIZE size{client.right - client.left, client.bottom - client.top};
    if (!Fits(size, document->lastClientSize)) FreeSharedOffscreenBitmap();
    document->lastClientSize = size;
    if (context->block->transparent == 0) return;
    if (document->offscreenBitmap != nullptr && (force != 0 || !Fits(size, document->offscreenSize))) {
        DeleteObjectSafe(document->offscreenBitmap);
        document->offscreenBitmap = nullptr;
    }
    if (document->offscreenBitmap != nullptr || size.cx <= 0 || size.cy <= 0 || !ContextGetDC(context))
        return;
    document->offscreenBitmap = win::CreateCompatibleBitmap(context->dc, size.cx, size.cy);
    document->offscreenSize = size;
    // A new copy holds nothing yet: the text waits for the capture, and no part counts as captured.
    document->offscreenCopied = 0;
    DeleteObjectSafe(document->pendingRegion);
    document->pendingRegion = nullptr;
}

void ScrollAfterChange(RYXTEXT* document, win::HWND window, std::int32_t y, std::int32_t change,
                       std::int32_t scroll) {
    if (window == nullptr) return;
    if (document->offscreenBitmap != nullptr || document->backPicture != nullptr) {
        RepaintAll(window);
        return;
    }
    win::RECT client{};
    win::GetClientRect(window, &client);
    const std::int32_t windowY = y - scroll;
    change = std::clamp(change, -32000, 32000);
    // A shrink frees the strip above y: when y lies below the window, that strip may still reach
    // into it, and what stood there goes only if the scroll takes it in.
    if (windowY > 32000 || windowY + std::min(change, 0) > client.bottom || document->writeProtect >= 2)
        return;
    // Content that moves up comes from below the changed line, so the scrolled area takes it in.
    const win::RECT moved{0, windowY + std::min(change, 0), 32000, client.bottom};
    const win::UINT flags = win::SW_SCROLLCHILDREN | (change < 0 ? win::SW_INVALIDATE : 0);
    win::ScrollWindowEx(window, 0, change, &moved, &moved, nullptr, nullptr, flags);
    // A line that grew above the view pushes down all it shows: the strip uncovered at the top
    // holds text that stood above the view, which the changed lines' band does not paint.
    if (change > 0 && windowY < 0) {
        const win::RECT strip{0, std::max(windowY + change, 0), client.right,
                              std::min(change, client.bottom)};
        if (strip.top < strip.bottom) win::InvalidateRect(window, &strip, win::FALSE);
    }
    // Child windows of objects below the view move with the text.
    const win::RECT below{0, client.bottom, 32000, 32000};
    win::ScrollWindowEx(window, 0, change, &below, &below, nullptr, nullptr, flags);
}
