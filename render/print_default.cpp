/*
 * Prints a control's whole document, or a range of its paragraphs, to the default printer as one
 * job, without firing the host's page events. The two exports and the F3 handler each fill a
 * DefaultPrint and pass it to PrintToDefault. PrintToDefault opens the printer DC and document,
 * starts the shared print job, sets the page mask, runs PrintRange and then closes everything
 * again. The module print state carries the mask and the hostEvents switch into the job's page
 * loop, so both are reset before returning.
 */
#include "render/print_default.h"

#include <climits>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/error_box.h"
#include "engine/top_level_window.h"
#include "engine/units.h"
#include "platform/win/gdi.h"
#include "render/page_mask.h"
#include "render/print_exports.h"
#include "render/print_state.h"

namespace {

// Settings of one job, in twips. First 0 with last -1 selects every paragraph, and a null or blank
// mask selects every page.
struct DefaultPrint {
    std::int32_t topMargin = 0;
    std::int32_t bottomMargin = 0;
    std::int32_t left = 0;
    std::int32_t width = 0;
    std::int32_t first = 0;
    std::int32_t last = -1;
    int flags = 0;
    const char* mask = nullptr;
    bool wholePage = false;  // the F3 print: the text takes the whole page height
    bool owned = false;      // the control's top-level window owns the abort dialog
};

// The document's page height in twips, else the default printer's.
std::int32_t PageHeightTwips(const RYXTEXT* document) {
    const std::int32_t fallback = ModulePrintState().defaultPageHeightTwips;
    // INT_MAX marks a document without a page height of its own.
    if (document->pageHeight == INT_MAX) return fallback;
    const std::int32_t twips = PxToTwipsY(document->pageHeight);
    // A height that converts to zero or less, or is taller than the printer's page, is replaced by
    // the printer's page height.
    return twips <= 0 || twips > fallback ? fallback : twips;
}

int PrintToDefault(CRyx32Ctrl* control, RYXTEXT* document, const DefaultPrint& job) {
    PrintState& state = ModulePrintState();
    // With hostEvents at 0, the page loop follows the mask instead of firing host events. Every
    // return path sets it back to 1.
    state.hostEvents = 0;
    const win::HDC dc = GetDefaultPrinterDC();
    if (dc == nullptr) {
        state.hostEvents = 1;
        ErrorBox("No Default Printer", "", "");
        return kPrintNoControl;
    }
    win::DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "Print File";
    if (win::StartDoc(dc, &info) <= 0) {
        ReleaseDefaultPrinterDC(1);
        state.hostEvents = 1;
        ErrorBox("Imposible Start Printer Job", "", "");
        return kPrintNoControl;
    }
    const win::HWND owner = job.owned ? TopLevelWindow(CtrlWindow(control)) : nullptr;
    // A failed start has already deleted the job, so only the document and the DC are closed here.
    if (RYX_PRINT_START(owner, dc, 1, 1) != kPrintOk) {
        win::EndDoc(dc);
        ReleaseDefaultPrinterDC(1);
        state.hostEvents = 1;
        ErrorBox("Error Start Print Job", "", "");
        return kPrintNoControl;
    }
    const std::int32_t pageHeight = PageHeightTwips(document);
    // Example: a 15840-twip page with 1440-twip top and bottom margins leaves 12960 twips of text
    // per page. Margins larger than the page still leave 1.
    const std::int32_t height =
        job.wholePage ? pageHeight : std::max(pageHeight - (job.bottomMargin + job.topMargin), 1);
    const bool masked = !PageMaskIsBlank(job.mask);
    if (masked) {
        state.maskOn = true;
        state.mask = job.mask;
    }
    std::int32_t y = job.topMargin;
    PrintRange(control, &y, job.topMargin, height, job.left, job.width, job.first, job.last, job.flags, true);
    const int status = state.status;
    RYX_PRINT_FINISH();
    // With a mask, the page loop ends each kept page itself. Without one, the last page is left
    // open for this call to end. A failed job ends no page.
    if (status == kPrintOk && !masked) win::EndPage(dc);
    win::EndDoc(dc);
    ReleaseDefaultPrinterDC(1);
    state.maskOn = false;
    state.mask.clear();
    state.hostEvents = 1;
    return status;
}

RYXTEXT* DocumentOf(CRyx32Ctrl* control) {
    CallContext context;
    return control != nullptr && ContextFromCtrl(&context, control) ? context.document : nullptr;
}

DefaultPrint Margins(const RYXTEXT* document, std::int32_t top, std::int32_t bottom, std::int32_t left,
                     std::int32_t width, int flags) {
    DefaultPrint job;
    // A top margin of zero or less becomes one twip.
    job.topMargin = top <= 0 ? 1 : top;
    job.bottomMargin = bottom;
    job.left = left;
    // A width of zero or less takes the document's own width.
    job.width = width <= 0 ? PxToTwipsX(document->docWidth) : width;
    job.flags = flags;
    job.owned = (flags & kPrintOwnAbortDialog) != 0;
    return job;
}

}  // namespace

int PrintRyxText(CRyx32Ctrl* control, std::int32_t topMargin, std::int32_t bottomMargin, std::int32_t left,
                 std::int32_t width, std::int32_t first, std::int32_t last, int flags) {
    RYXTEXT* document = DocumentOf(control);
    if (document == nullptr) return kPrintNoControl;
    DefaultPrint job = Margins(document, topMargin, bottomMargin, left, width, flags);
    job.first = first;
    job.last = last;
    return PrintToDefault(control, document, job);
}

int PrintRyxTextPages(CRyx32Ctrl* control, std::int32_t topMargin, std::int32_t bottomMargin,
                      std::int32_t left, std::int32_t width, const char* mask, int flags) {
    RYXTEXT* document = DocumentOf(control);
    if (document == nullptr) return kPrintNoControl;
    DefaultPrint job = Margins(document, topMargin, bottomMargin, left, width, flags);
    job.mask = mask;
    return PrintToDefault(control, document, job);
}

// No margins: the text starts at y 0 and takes the whole page height. The window argument is not
// read.
void PrintDoc(win::HWND, CRyx32Ctrl* control, RYXTEXT* document) {
    DefaultPrint job;
    job.width = PxToTwipsX(document->docWidth);
    job.wholePage = true;
    job.owned = true;
    PrintToDefault(control, document, job);
}
