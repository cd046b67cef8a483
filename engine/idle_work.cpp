/*
 * Runs the editor's idle work from OnIdleMessage. Unless the document is busy, it first lays out
 * paragraphs in the background. IdleTick then swaps a private printer DC for the shared one, runs
 * a deferred relayout, or repaints once 300 ms have passed since MarkChangeTime. After that it
 * updates scroll bars and polls for changes, and in run mode tells in-view objects every fourth
 * call. FormatVisiblePars lays out the paragraphs the view covers, widened to whole table rows,
 * and places and draws their objects. Bit 1 of repaintMarks carries a pending repaint from
 * MarkChangeTime until FormatVisiblePars clears it, and idleRunning keeps IdleTick from
 * re-entering itself.
 */
#include "engine/idle_work.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/cursor.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/engine_errors.h"
#include "engine/ext_object.h"
#include "engine/font_table.h"
#include "engine/gdi_safe.h"
#include "engine/par_cursor.h"
#include "engine/paragraph.h"
#include "engine/private_messages.h"
#include "engine/top_level_window.h"
#include "engine/view.h"
#include "platform/win/caret.h"
#include "platform/win/cursor.h"
#include "platform/win/focus.h"
#include "platform/win/gdi.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/scrollbar.h"
#include "platform/win/tick_count.h"
#include "platform/win/window.h"
#include "render/doc_layout.h"
#include "render/item_record.h"
#include "render/layout.h"
#include "render/page_formatter.h"
#include "render/paint.h"
#include "render/print_state.h"
#include "render/scroll.h"
#include "render/set_map.h"

// When nonzero, background formatting keeps going until a message waits. Waiting input stops it
// before a paragraph, and other traffic lets one more through. When zero, each call formats
// exactly one paragraph without looking at the queue.
int BackgroundYield = 1;

namespace {

constexpr int kRunMode = 2;
constexpr win::DWORD kRepaintDelay = 300;  // ms of quiet after the last change
constexpr std::int32_t kTableLookBelow = 7;
constexpr int kPassFull = 7;
constexpr int kIdleNoDocument = 13;
constexpr int kIdleRunning = 2;

// True only when the window exists and currently holds the keyboard focus.
bool Focused(const CallContext* context) {
    return context->window != nullptr && win::GetFocus() == context->window;
}

bool HasSelection(const RYXTEXT* document) {
    return !PosEqual(document->selStart, document->selEnd);
}

// A printer DC of its own that is not the shared default one is replaced by the shared one, with
// fonts, layout and the window made anew for it.
bool PrinterChanged(CallContext* context) {
    RYXTEXT* document = context->document;
    if (document->printerDC == nullptr || document->printerDC == ModulePrintState().defaultDC) return false;
    // This may give none; the page height and mapping are then left alone, but fonts, layout and
    // the window are still redone.
    document->printerDC = GetDefaultPrinterDC();
    if (document->printerDC != nullptr) {
        // The page height never grows here, only shrinks to the shared printer's page height in
        // pixels.
        document->pageHeight = std::min(document->pageHeight, ModulePrintState().defaultPageHeightPx);
        SetMap(document->printerDC);
    }
    RealizeAllFonts(document);
    DocInvalidate(document);
    RepaintAll(context->window);
    return true;
}

// The paragraph at the anchor keeps its place on the screen while the layout changes above it.
// Text the window shows that moves all the same (paragraphs laid out afresh above the view, after
// a fold) is painted again where it now stands.
void DeferredRelayout(CallContext* context) {
    RYXTEXT* document = context->document;
    // An anchor outside the paragraphs falls back to the first one.
    if (document->relayoutAnchor < 0 || document->relayoutAnchor >= document->parCount)
        document->relayoutAnchor = 0;
    const std::int32_t anchor = document->relayoutAnchor;
    // The anchor's top before relayout; the scroll shift below is measured against it.
    const std::int32_t before = document->parCount > 0 ? DocPar(document, anchor)->top : 0;
    // The paragraph at the view's top, and the one after it: a paragraph laid out afresh already
    // has its new height while those below still stand at their old tops, so a paragraph that grew
    // from just above the view reaches over its top and is the one found there. It stays put; what
    // the window shows below it moves.
    const std::int32_t shown = ParAtY(document, document->scrollVert, 0);
    // Clamped so that at the last paragraph `next` is the same paragraph as `shown`.
    const std::int32_t next = std::min(shown + 1, document->parCount - 1);
    const std::int32_t shownAt =
        document->parCount > 0 ? DocPar(document, shown)->top - document->scrollVert : 0;
    const std::int32_t nextAt =
        document->parCount > 0 ? DocPar(document, next)->top - document->scrollVert : 0;
    DocLayoutFrom(document, document->deferredRelayout, 0);
    // Pagination breaks the lines of paragraphs that were dropped, after the stacking used their
    // old heights, and marks the relayout again: the paragraphs below move once more.
    if (document->deferredRelayout != kNoParagraph) DocLayoutFrom(document, document->deferredRelayout, 0);
    if (document->parCount > 0) {
        // Scrolling moves by exactly how far the anchor moved. For example, scroll 400 with the
        // anchor moving from 500 to 560 gives 460, so the anchor stays 100 below the window's top.
        // The result is never below 0.
        document->scrollVert = std::max(document->scrollVert + DocPar(document, anchor)->top - before, 0);
        if (context->block != nullptr) context->block->ScrollVert = document->scrollVert;
        // Compares a paragraph's window y now with before. An index past the current end counts as
        // unmoved.
        const auto moved = [&](std::int32_t index, std::int32_t at) {
            return index < document->parCount && DocPar(document, index)->top - document->scrollVert != at;
        };
        // The second paragraph only matters if it started inside the view.
        const bool nextInView = nextAt < ViewHeight(context);
        // Any shift erases and repaints the whole window rather than a band.
        if (moved(shown, shownAt) || (nextInView && moved(next, nextAt)))
            InvalidateRectSafe(context->window, nullptr, win::TRUE);
    }
    UpdateScrollBars(context);
}

// Repaints the view after typing has paused, with the caret hidden while drawing when the window
// has focus.
void TimedRepaint(CallContext* context) {
    RYXTEXT* document = context->document;
    if (Focused(context)) HideOwnCaret(context);
    bool opened = false;
    // Painting happens only when colorControl bit 1 is set, the document is not in write-protect
    // mode 2, and a DC is available. The paint is left open across FormatVisiblePars so that the
    // objects it places draw inside it.
    if ((document->colorControl & 1) != 0 && document->writeProtect != 2 && ContextGetDC(context)) {
        ContextClipRect(context, &context->clip);
        context->paintBand = context->clip;
        opened = ContextBeginPaint(context, kPassFull) != 0;
        if (opened) PaintPars(context, 0);
    }
    FormatVisiblePars(context);
    if (opened) ContextEndPaint(context);
    // The caret comes back only when writeProtect is below 1 and the window still has focus.
    if (document->writeProtect < 1 && Focused(context)) CaretShowInWindow(context);
}

// A message waiting for a window other than the tick itself stops the formatting before a
// paragraph; any other traffic lets one paragraph through.
enum class Waiting { None, Input, Traffic };

Waiting PendingMessage() {
    win::MSG msg{};
    // PM_NOREMOVE leaves the message queued for the real loop to handle.
    if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_NOREMOVE | win::PM_NOYIELD)) return Waiting::None;
    if (msg.message != MSG_IDLE_TICK && msg.hwnd != nullptr) return Waiting::Input;
    return Waiting::Traffic;
}

void PlaceObject(CallContext* context, const ParRecord* par, std::int32_t index, std::int32_t offset,
                 ExtObject* object) {
    RYXTEXT* document = context->document;
    const std::int32_t scrollX = context->block != nullptr ? context->block->ScrollHorz : 0;
    // The window DC's origin is at the horizontal scroll position, as the painter draws: the object
    // is drawn at its document x and placed in the window at its window x.
    const std::int32_t x = object->x + par->left - context->originX;
    const std::int32_t y = object->y + par->top - document->scrollVert;
    // The window position takes away the horizontal scroll, while drawing uses the unscrolled x on
    // the DC.
    object->PlaceInWindow(context->window, x - scrollX, y);
    // Only an object whose character offset lies in a non-empty selection is inverted, and never
    // in write-protect mode 1.
    const bool inverted =
        HasSelection(document) && document->writeProtect != 1 && PosInSelection(document, index, offset);
    win::RECT extent{};
    if (inverted) {
        object->GetExtent(&extent);
        // The extent's right and bottom are taken as width and height from the object's drawing
        // origin.
        extent = win::RECT{x, y, x + extent.right, y + extent.bottom};
        win::InvertRect(context->dc, &extent);
    }
    object->Draw(context->dc, x, y);
    // The second inversion undoes the first wherever the object drew nothing, so only the drawn
    // object ends up inverted.
    if (inverted) win::InvertRect(context->dc, &extent);
}

// Calls `visit` with each embedded object of a laid-out paragraph and its character offset.
template <class Visit>
void ForEachObject(const ParRecord* par, Visit visit) {
    // Offsets add up item lengths, so each object gets the character offset where its item starts.
    std::int32_t offset = 0;
    for (std::uint32_t i = 0; i < par->items.count; ++i) {
        const ItemRecord& item = *DAAt<ItemRecord>(&par->items, i);
        if (ExtObject* object = ItemObject(par, item)) visit(offset, object);
        offset += ItemLength(item);
    }
}

// The paragraphs of the view, widened to whole table rows.
struct ViewPars {
    std::int32_t first;
    std::int32_t end;  // one past the last
};

// Walks outward while the neighbour shares both table and row. For example, index 12 in a row of
// paragraphs 10 to 14 gives 10 for the first edge and 14 for the last. A paragraph outside tables
// returns its own index.
std::int32_t RowEdge(const RYXTEXT* document, std::int32_t index, bool last) {
    std::int32_t p = index;
    const ParRecord* par = DocPar(document, index);
    if (par->table == nullptr) return index;
    if (last) {
        while (p + 1 < document->parCount && DocPar(document, p + 1)->table == par->table &&
               DocPar(document, p + 1)->row == par->row)
            ++p;
    } else {
        while (p > 0 && DocPar(document, p - 1)->table == par->table &&
               DocPar(document, p - 1)->row == par->row)
            --p;
    }
    return p;
}

}  // namespace

// IdleTick repaints once kRepaintDelay has passed since this time, so each new change pushes the
// repaint back.
void MarkChangeTime(RYXTEXT* document) {
    document->repaintMarks |= 1;
    document->lastChangeTime = win::GetTickCount();
}

// The range is half-open: the start position is inside and the end position is not, and paragraphs
// strictly between are wholly inside. For example, with selection (2,5)-(4,3), position (3,0) is
// inside and (4,3) is not.
bool PosInSelection(const RYXTEXT* document, std::int32_t p, std::int32_t offset) {
    const TextPos& s = document->selStart;
    const TextPos& e = document->selEnd;
    if (p < s.par || p > e.par) return false;
    if (s.par == e.par) return offset >= s.offset && offset < e.offset;
    if (p == s.par) return offset >= s.offset;
    if (p == e.par) return offset < e.offset;
    return true;
}

// Returns true without doing any work in write-protect mode 2, or while an offscreen bitmap awaits
// a size change. Returns false only when there is no paragraph or its layout fails, which stops
// FormatVisiblePars.
bool FormatParVisible(CallContext* context, std::int32_t index) {
    RYXTEXT* document = context->document;
    if (document->writeProtect == 2) return true;
    if (document->offscreenBitmap != nullptr && document->sizeChanged != 0) return true;
    ParCursor cursor;
    ParCursorInit(&cursor, document, index);
    if (cursor.par == nullptr || ParEnsureLaidOut(context, &cursor) == 0) return false;
    const ParRecord* par = cursor.par;
    ForEachObject(par, [&](std::int32_t offset, ExtObject* object) {
        PlaceObject(context, par, index, offset, object);
    });
    return true;
}

void FormatVisiblePars(CallContext* context) {
    RYXTEXT* document = context->document;
    if (document->writeProtect == 2) return;
    if (!ContextGetDC(context)) {
        // With no DC nothing is laid out, and the repaint bit stays set for a later tick.
        EngineErrorIndex = kErrNoDC;
        return;
    }
    if (document->palette != nullptr) {
        win::SelectPalette(context->dc, document->palette, win::FALSE);
        win::RealizePalette(context->dc);
    }
    if (document->parCount > 0) {
        const std::int32_t top = document->scrollVert;
        const std::int32_t bottom = top + ViewHeight(context);
        // The view runs from the paragraph at the scroll top; `end` starts at the last paragraph
        // and only table documents narrow it.
        ViewPars view{ParAtY(document, top, 0), document->parCount};
        if (document->tablesPresent != 0) {
            view.first = RowEdge(document, view.first, false);
            view.end = std::min(RowEdge(document, ParAtY(document, bottom + kTableLookBelow, 0), true) + 1,
                                document->parCount);
        }
        bool laidOut = false;
        for (std::int32_t p = view.first; p < view.end; ++p) {
            // Read before FormatParVisible, which lays the paragraph out and would make it look
            // valid.
            const bool wasValid = (DocPar(document, p)->flags & kParLinesValid) != 0;
            if (!FormatParVisible(context, p)) break;
            if (!wasValid) {
                // A paragraph laid out here restacks the layout from itself, and `laidOut` records
                // that a final pass is still owed.
                DocLayoutFrom(document, p, 2);
                laidOut = true;
            }
            // Without tables the loop stops at the first paragraph whose top reaches the view's
            // bottom, and runs the owed pass from there. With tables it runs through the widened
            // row.
            if (document->tablesPresent == 0 && DocPar(document, p)->top >= bottom) {
                if (laidOut) DocLayoutFrom(document, p, 0);
                laidOut = false;
                break;
            }
        }
        // The owed pass starts at view.end, clamped to the last paragraph.
        if (laidOut) DocLayoutFrom(document, std::min(view.end, document->parCount - 1), 0);
    }
    document->repaintMarks &= ~1;
}

int BackgroundFormat(CallContext* context) {
    RYXTEXT* document = context->document;
    // A pending interrupted paint blocks background formatting, but the call still reports work
    // pending.
    if (document->interruptedPaint >= 0) return 1;
    if (document->backgroundFormat >= document->parCount) return 0;
    // A negative index restarts the walk at the first paragraph.
    if (document->backgroundFormat < 0) document->backgroundFormat = 0;
    while (document->backgroundFormat < document->parCount) {
        Waiting waiting = Waiting::None;
        if (BackgroundYield != 0) {
            waiting = PendingMessage();
            if (waiting == Waiting::Input) break;
        }
        if (!ContextGetDC(context)) break;
        ParCursor cursor;
        ParCursorInit(&cursor, document, document->backgroundFormat);
        ParEnsureLaidOut(context, &cursor);
        // The index advances even when layout failed, so one bad paragraph cannot stall the walk.
        ++document->backgroundFormat;
        if (waiting != Waiting::None || BackgroundYield == 0) break;
    }
    // Once past the end, the index becomes kNoParagraph.
    if (document->backgroundFormat >= document->parCount) document->backgroundFormat = kNoParagraph;
    return 1;
}

// Returns 13 with no document or with a block that belongs to another one, 2 when a tick is
// already running, 0 when nothing is due, and 1 otherwise.
int IdleTick(CallContext* context) {
    RYXTEXT* document = context->document;
    if (document == nullptr) return kIdleNoDocument;
    if (document->interruptedPaint >= 0 && context->window != nullptr)
        win::SendMessage(context->window, win::WM_KEYUP, 0, 0);
    if (context->block == nullptr || context->block->document != document) return kIdleNoDocument;
    if (document->printerDC != nullptr && document->printerDC != ModulePrintState().defaultDC) {
        if (document->idleRunning != 0) return kIdleRunning;
        PrinterChanged(context);
        return 1;
    }
    const bool repaintDue = (document->repaintMarks & 1) != 0;
    if (!repaintDue && document->deferredRelayout == kNoParagraph) return 0;
    if (document->idleRunning != 0) return kIdleRunning;
    // Set around the work so that a tick reached from inside it returns 2 instead of running
    // again.
    document->idleRunning = 1;
    const win::DWORD now = win::GetTickCount();
    // A deferred relayout wins over a repaint. The repaint bit stays set and is handled on a later
    // tick.
    if (document->deferredRelayout != kNoParagraph) {
        DeferredRelayout(context);
    } else if (repaintDue && now - document->lastChangeTime >= kRepaintDelay) {
        TimedRepaint(context);
    }
    document->idleRunning = 0;
    return 1;
}

// Numbers the objects from 0 in text order, starting at the paragraph at the scroll top. Each
// paragraph is laid out first, and the walk includes the first paragraph whose top reaches the
// view's bottom. A layout failure ends the walk early.
void NotifyObjectsInView(CallContext* context) {
    RYXTEXT* document = context->document;
    if (document->parCount == 0) return;
    const std::int32_t bottom = document->scrollVert + ViewHeight(context);
    std::uint16_t running = 0;
    for (std::int32_t p = ParAtY(document, document->scrollVert, 0); p < document->parCount; ++p) {
        ParCursor cursor;
        ParCursorInit(&cursor, document, p);
        if (ParEnsureLaidOut(context, &cursor) == 0) break;
        ForEachObject(cursor.par, [&](std::int32_t, ExtObject* object) { object->NotifyInView(running++); });
        if (DocPar(document, p)->top >= bottom) break;
    }
}

void OnIdleMessage(CallContext* context, win::WPARAM wParam) {
    // wParam 1 starts the registry timer if none is running yet.
    if (wParam == 1 && CtrlRegistryTimerId() == 0) CtrlRegistryStartTimer();
    RYXTEXT* document = context->document;
    if (document == nullptr || context->block == nullptr) return;
    // While busy, all formatting and polling is skipped and any nonzero busy value becomes 1. A
    // pending caret update still runs.
    if (document->busy != 0) {
        document->busy = 1;
    } else {
        BackgroundFormat(context);
        IdleTick(context);
        UpdateScrollBars(context);
        // Scroll bar visibility is left alone while any window holds the mouse capture.
        if (win::GetCapture() == nullptr && context->window != nullptr) {
            win::ShowScrollBar(context->window, win::SB_VERT,
                               context->block->vScrollShown != 0 ? win::TRUE : win::FALSE);
            win::ShowScrollBar(context->window, win::SB_HORZ,
                               context->block->hScrollShown != 0 ? win::TRUE : win::FALSE);
        }
        const bool active = context->window != nullptr && win::GetActiveWindow() != nullptr &&
                            TopLevelWindow(context->window) == win::GetActiveWindow();
        // Polls three times when this window's top-level window is the active one, otherwise once.
        // Polling stops as soon as the control is gone.
        for (int i = 0; i < (active ? 3 : 1) && !context->controlGone; ++i) PollChanges(context);
        // A vanished control skips the run-mode count and the caret update.
        if (context->controlGone) return;
        if (CtrlGetRunMode(context->control) == kRunMode) {
            // The counter runs 0 to 3, so objects hear about the view on every fourth idle call in
            // run mode.
            if (document->idleCounter > 2) {
                NotifyObjectsInView(context);
                document->idleCounter = 0;
            } else {
                ++document->idleCounter;
            }
        }
    }
    if (document->caretUpdate != 0) {
        // Cleared before the DC check, so a missing DC drops the update rather than retrying it.
        document->caretUpdate = 0;
        if (ContextGetDC(context)) {
            document->caret.window = context->window;
            CaretUpdate(context, document->cursor, 0);
        }
    }
}
