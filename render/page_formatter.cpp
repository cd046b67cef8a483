/*
 * Lays a paragraph range out for print and draws it a page at a time. Format clamps the range and
 * converts the page size from twips. Begin then uses PrintSetupBegin to move the document onto the
 * default printer's DC when it has none, switch to the print width, lay everything out, and block
 * screen painting. ComputePages fills pages through PrintPaginate, and PrintPage draws one entry
 * into a device context. End, which the destructor also runs, passes the saved state to
 * PrintSetupEnd, and that undoes Begin.
 */
#include "render/page_formatter.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/font_table.h"
#include "engine/notify.h"
#include "engine/par_cursor.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"
#include "engine/units.h"
#include "render/back_picture.h"
#include "render/doc_layout.h"
#include "render/layout.h"
#include "render/page_entry.h"
#include "render/paginate.h"
#include "render/print_state.h"
#include "render/scroll.h"
#include "render/set_map.h"

namespace {

// PaintPars and PaintFinish return at once while writeProtect equals this value.
constexpr std::int32_t kScreenProtect = 2;  // no screen painting while laid out for the printer

void LayOutAll(RYXTEXT* document) {
    CallContext context;
    ContextFromDoc(&context, document);
    // Resumes at backgroundFormat, a negative value meaning paragraph 0, and advances it after
    // each paragraph so it always names the next one to lay out.
    for (std::int32_t p = std::max(document->backgroundFormat, 0); p < document->parCount; ++p) {
        ParCursor cursor;
        ParCursorInit(&cursor, document, p);
        ParEnsureLaidOut(&context, &cursor);
        document->backgroundFormat = p + 1;
    }
    document->backgroundFormat = kNoParagraph;
    // A page walk that a held caret left owed restarts the layout where it stopped.
    const std::int32_t from = std::min(document->deferredRelayout, document->pageWalkFrom);
    if (from < document->parCount) DocLayoutFrom(document, from, 0);
    document->deferredRelayout = kNoParagraph;
}

void SwitchWidth(RYXTEXT* document, std::int32_t width) {
    // An unchanged width returns before any context is built, so no layout is redone.
    if (width == document->docWidth) return;
    CallContext context;
    ContextFromDoc(&context, document);
    DocSetWidth(&context, width);
}

void RepaintControl(CRyx32Ctrl* control) {
    const win::HWND window = control != nullptr ? CtrlWindow(control) : nullptr;
    if (window != nullptr) RepaintAll(window);
}

}  // namespace

void DocInvalidate(RYXTEXT* document) {
    for (std::int32_t p = 0; p < document->parCount; ++p) {
        ParRecord* par = DocPar(document, p);
        DADestruct(&par->lines);
        par->flags &= ~(kParLinesValid | kParItemsBuilt);
    }
    // Zero here makes the next LayOutAll lay out every paragraph and relayout from paragraph 0.
    document->deferredRelayout = 0;
    document->backgroundFormat = 0;
}

void PrintSetupBegin(CRyx32Ctrl* control, RYXTEXT* document, std::int32_t width, bool swapWindowDC,
                     PrintSetup* setup) {
    // Width, protection and the data-changed flag are taken before anything changes, so
    // PrintSetupEnd can put them back.
    setup->width = document->docWidth;
    setup->writeProtect = document->writeProtect;
    setup->dataChanged = control != nullptr ? GetExtenderDataChanged(control) : 0;
    // A document that already has a printer DC keeps it; printerInstalled then stays false and
    // PrintSetupEnd releases nothing.
    if (document->printerDC == nullptr) {
        // Without a default printer the document keeps measuring on the screen.
        const win::HDC printer = GetDefaultPrinterDC();
        if (printer != nullptr) {
            document->printerDC = printer;
            SetMap(printer);
            setup->savedWindowDC = document->windowDC;
            if (swapWindowDC) document->windowDC = printer;
            setup->printerInstalled = true;
            RealizeAllFonts(document);
            // Fonts are realized again and every paragraph's lines are dropped, so LayOutAll below
            // measures them on the printer.
            DocInvalidate(document);
        }
    }
    SwitchWidth(document, width);
    LayOutAll(document);
}

void PrintSetupEnd(CRyx32Ctrl* control, RYXTEXT* document, const PrintSetup& setup) {
    if (setup.printerInstalled) {
        ReleaseDefaultPrinterDC(1);
        document->printerDC = nullptr;
        document->windowDC = setup.savedWindowDC;
        RealizeAllFonts(document);
        DocInvalidate(document);
    }
    SwitchWidth(document, setup.width);
    LayOutAll(document);
    document->writeProtect = setup.writeProtect;
    NotifyChange(control, kChangeData, setup.dataChanged);
    RepaintControl(control);
}

PageFormatter::PageFormatter(CRyx32Ctrl* ctrl) : control(ctrl) {
    CallContext context;
    // If no context comes from the control, document stays null and Format returns without laying
    // anything out.
    if (ContextFromCtrl(&context, ctrl)) document = context.document;
    DAInit(sizeof(PageEntry), &pages, kPageListStep, 0);
}

PageFormatter::~PageFormatter() {
    End();
    DADestruct(&pages);
}

void PageFormatter::Format(std::int32_t firstPar, std::int32_t lastPar, std::int32_t heightTwips,
                           std::int32_t widthTwips) {
    // status is cleared and the page size converted before the early returns, so a refused call
    // reports zero pages. With 5 paragraphs, firstPar 7 and lastPar -1 make lastPar 4, below 7, so
    // nothing happens; firstPar 7 and lastPar 9 clamp both to 4.
    status = 0;
    pageHeight = TwipsToPxY(heightTwips);
    pageWidth = TwipsToPxX(widthTwips);
    if (document == nullptr || document->parCount == 0) return;
    const std::int32_t lastOfDoc = document->parCount - 1;
    if (lastPar == -1) lastPar = lastOfDoc;
    if (lastPar < firstPar) return;
    first = std::clamp(firstPar, 0, lastOfDoc);
    last = std::min(lastPar, lastOfDoc);
    Begin();
    ComputePages();
}

void PageFormatter::Begin() {
    PrintSetup setup;
    PrintSetupBegin(control, document, pageWidth, true, &setup);
    savedWidth = setup.width;
    savedWriteProtect = setup.writeProtect;
    savedDataChanged = setup.dataChanged;
    printerInstalled = setup.printerInstalled;
    savedWindowDC = setup.savedWindowDC;
    // Set after PrintSetupBegin saved the old value, so End restores the one from before printing.
    document->writeProtect = kScreenProtect;
    begun = true;
}

void PageFormatter::End() {
    // begun makes End run PrintSetupEnd once per Begin, whether called directly or by the
    // destructor.
    if (!begun) return;
    begun = false;
    PrintSetupEnd(control, document,
                  {savedWidth, savedWriteProtect, savedDataChanged, savedWindowDC, printerInstalled});
}

void PageFormatter::ComputePages() {
    const PrintJob* job = CurrentPrintJob();
    if (job == nullptr || document == nullptr) return;
    std::int32_t start = first;
    const ParRecord* par = DocPar(document, first);
    // A range that begins inside a table row starts at the row's first paragraph, so the row is
    // paginated whole; if the row's paragraphs cannot be found, first stays.
    if (par->tableId >= 0 && par->table != nullptr) {
        std::int32_t end = -1;
        if (TableGetRowPars(par->table, par->row, &start, &end) != 0) start = first;
    }
    startY = DocPar(document, start)->top;
    // The first page gets what remains of the job's page below its start: pageHeight 1000,
    // regionTop 200 and job startY 500 give 700, and later pages get 1000.
    const PageWalkRule rule{true, job->pageHeight + job->regionTop - job->startY, job->pageHeight};
    pageHeight = rule.firstHeight;
    status = PrintPaginate(document, &pages, start, last, startY, rule);
}

int PageFormatter::PrintPage(win::HDC dc, std::int32_t page, std::int32_t xOffset, std::int32_t paperY,
                             std::int32_t* yReached, int printFlags) {
    // A page spans from the previous entry's end, or from startY for page 0, to its own end.
    const std::int32_t top = page == 0 ? startY : PageAt(&pages, page - 1)->end;
    const PageEntry& entry = *PageAt(&pages, page);
    CallContext context;
    ContextWithDC(&context, dc, document);
    context.control = control;
    context.bandTop = top;
    context.bandHeight = entry.end - top;
    context.paintBand = {0, top, document->docWidth, entry.end};
    context.originX = -xOffset;
    // Maps document y top onto paper y paperY: top 3000 and paperY 100 give origin 2900.
    context.originY = top - paperY;
    if ((printFlags & kPrintBackPicture) != 0 && document->backPictureY >= top &&
        document->backPictureY < entry.end)
        DrawBackPictureOnDC(dc, document, xOffset, paperY, top);
    std::int32_t y = top;
    bool restack = false;
    for (std::int32_t p = entry.firstPar; p <= last && p < document->parCount; ++p) {
        const ParRecord* par = DocPar(document, p);
        if (par->top >= entry.end) break;
        const bool valid = (par->flags & kParLinesValid) != 0;
        const int full = PrintParLines(&context, p, &y);
        // A paragraph printed without valid lines is laid out again, and after the loop the layout
        // is redone from the page's first paragraph.
        if (!valid) {
            DocLayoutFrom(document, p, 2);
            restack = true;
        }
        // A full band means the page's text ends inside this paragraph.
        if (full != 0) break;
    }
    *yReached = y - (top - paperY);
    if (restack) DocLayoutFrom(document, entry.firstPar, 0);
    ContextRelease(&context);
    return 0;
}
