/*
 * Opens, titles and closes the one print job held in the module print state, measures a printer's
 * page, and prints a control's paragraphs either across formatted pages or into one fixed region.
 * RYX_PRINT_START must succeed before PrintRange or PrintIntoRegion; without a job they return
 * kPrintNoJob. RYX_PRINT_FINISH deletes the job. Between calls the DC keeps its own mapping, and
 * each print call switches to the job's print mapping only while it draws.
 */
#include "render/print_exports.h"

#include <algorithm>
#include <memory>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/units.h"
#include "platform/win/focus.h"
#include "platform/win/gdi.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "render/abort_dialog.h"
#include "render/page_formatter.h"
#include "render/print_state.h"

namespace {

// The abort dialog of a printer job with an owner: 0, or the status that failed.
int ShowAbortDialog(PrintJob* job) {
    // The owner stays disabled until the job's destructor enables it again, even when setting the
    // abort procedure fails below.
    PrintState& state = ModulePrintState();
    state.abortDialog = CreateAbortDialog(job->owner);
    if (state.abortDialog == nullptr) return kPrintNoDialog;
    win::EnableWindow(job->owner, win::FALSE);
    if (win::SetAbortProc(job->dc, PrintAbortProc) < 0) return kPrintCallFailed;
    win::EnableWindow(state.abortDialog, win::TRUE);
    // Once enabled, the dialog puts the focus on Cancel.
    win::SendMessage(state.abortDialog, win::WM_INITDIALOG, 0, 0);
    return kPrintOk;
}

// The paragraph's space before, less one and never below zero: 5 gives 4, while 0 or 1 gives 0.
std::int32_t SpaceBefore(const ParRecord* par) {
    return std::max(par->spaceBefore, 1) - 1;
}

}  // namespace

RYX_EXPORT std::int16_t RYX_PRINT_START(win::HWND owner, win::HDC dc, std::int32_t, std::int32_t) {
    PrintState& state = ModulePrintState();
    if (owner != nullptr && !win::IsWindow(owner)) return kPrintBadOwner;
    // Only one job can be open at a time; a second start leaves the first untouched.
    if (state.job != nullptr) return kPrintJobOpen;
    state.status = kPrintOk;
    state.abortDialog = nullptr;
    state.currentPage = 0;
    // The job is created even for a null DC, so that the failure path below can finish it like any
    // other.
    auto* job = new PrintJob(dc, owner, 1, 1);
    state.job = job;
    if (dc == nullptr) {
        PrintJob::SetStatus(kPrintNoDC);
    } else {
        job->SaveMap();
        // PrintRange clamps heights against defaultPageHeightTwips. While that value is not
        // positive, the default printer DC is opened and released here.
        if (state.defaultPageHeightTwips <= 0)
            ReleaseDefaultPrinterDC(GetDefaultPrinterDC() != nullptr ? 1 : 0);
        if (win::GetDeviceCaps(dc, win::TECHNOLOGY) == win::DT_CHARSTREAM)
            PrintJob::SetStatus(kPrintCharStream);
        // Only a printer device with an owner, and with no earlier failure, gets an abort dialog.
        if (state.status == kPrintOk && job->screenLike == 0 && owner != nullptr)
            PrintJob::SetStatus(ShowAbortDialog(job));
        // The print mapping is built and recorded, then the device's own mapping is put back.
        // ApplyPrintMap reinstates the recorded mapping while drawing.
        job->SetPrintMap();
        job->RestoreMap();
    }
    const int status = state.status;
    // A failed start deletes the job itself, so the caller never finishes it.
    if (status != kPrintOk) RYX_PRINT_FINISH();
    return static_cast<std::int16_t>(status);
}

RYX_EXPORT void RYX_PRINT_FINISH() {
    PrintState& state = ModulePrintState();
    delete state.job;
    state.job = nullptr;
}

RYX_EXPORT void RYX_PRINT_TITLE(const char* text) {
    PrintState& state = ModulePrintState();
    if (state.job != nullptr && state.abortDialog != nullptr && text != nullptr)
        SetAbortDialogText(state.abortDialog, text);
}

RYX_EXPORT std::int16_t RYX_GETPAGE_EXTPARAM(win::HDC dc, std::int32_t* physicalWidth,
                                             std::int32_t* physicalHeight, std::int32_t* printableWidth,
                                             std::int32_t* printableHeight, std::int32_t* offsetX,
                                             std::int32_t* offsetY) {
    win::POINT size{};
    win::POINT offset{};
    // A failed escape leaves the physical size or the offset at zero.
    if (win::Escape(dc, win::GETPHYSPAGESIZE, 0, nullptr, &size) <= 0) size = {};
    if (win::Escape(dc, win::GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0) offset = {};
    // A device without a resolution has no size to tell.
    const int dpiX = std::max(win::GetDeviceCaps(dc, win::LOGPIXELSX), 1);
    const int dpiY = std::max(win::GetDeviceCaps(dc, win::LOGPIXELSY), 1);
    // Example: 2400 dots at 300 dpi give 2400 * 1440 / 300 = 11520 twips. The 64-bit product keeps
    // large dot counts from overflowing.
    auto twips = [](std::int64_t dots, int dpi) { return static_cast<std::int32_t>(dots * 1440 / dpi); };
    if (physicalWidth != nullptr) *physicalWidth = twips(size.x, dpiX);
    if (physicalHeight != nullptr) *physicalHeight = twips(size.y, dpiY);
    if (printableWidth != nullptr) *printableWidth = twips(win::GetDeviceCaps(dc, win::HORZRES), dpiX);
    if (printableHeight != nullptr) *printableHeight = twips(win::GetDeviceCaps(dc, win::VERTRES), dpiY);
    if (offsetX != nullptr) *offsetX = twips(offset.x, dpiX);
    if (offsetY != nullptr) *offsetY = twips(offset.y, dpiY);
    return 0;
}

int PrintRange(CRyx32Ctrl* control, std::int32_t* y, std::int32_t top, std::int32_t height, std::int32_t left,
               std::int32_t width, std::int32_t first, std::int32_t last, int flags, bool startPageFirst) {
    PrintState& state = ModulePrintState();
    CallContext context;
    if (control == nullptr || !ContextFromCtrl(&context, control)) return kPrintNoControl;
    PrintJob* job = state.job;
    if (job == nullptr) return kPrintNoJob;
    const std::int64_t pageTwips = state.defaultPageHeightTwips;
    // Example: on a 15840-twip page with top 1440, a height of 15000 is cut to 14400, so the
    // region ends at the paper's bottom.
    if (height > pageTwips || std::int64_t{top} + height > pageTwips)
        height = static_cast<std::int32_t>(pageTwips - top);
    if (height < 1) return kPrintNoHeight;
    job->SetSource(context.document, control);
    job->SetRegion(*y, top, height, left, width, first, last, flags);
    PageFormatter formatter(control);
    // Format splits the paragraphs into pages of this height and width. PrintPages takes the page
    // count from the formatter.
    formatter.Format(first, last, height, width);
    if (state.abortDialog == nullptr) job->focus = win::GetFocus();
    const int failed = job->PrintPages(&formatter, y, flags, startPageFirst);
    formatter.End();
    // A failed host event takes precedence over the job's status.
    return failed != 0 ? kPrintEventFailed : state.status;
}

int PrintIntoRegion(CRyx32Ctrl* control, std::int32_t* y, std::int32_t height, std::int32_t left,
                    std::int32_t width, std::int32_t first, std::int32_t last, int flags) {
    PrintState& state = ModulePrintState();
    CallContext context;
    if (control == nullptr || !ContextFromCtrl(&context, control)) return kPrintNoControl;
    PrintJob* job = state.job;
    if (job == nullptr) return kPrintNoJob;
    RYXTEXT* document = context.document;
    if (first < 0 || first >= document->parCount) return kPrintBadFirst;
    // -1 prints to the end; any other negative number names no paragraph.
    if (last < -1) return kPrintBadFirst;
    if (height <= 0) return kPrintNoHeight;

    const std::int32_t paperY = TwipsToPxY(*y);
    PrintSetup setup;
    PrintSetupBegin(control, document, TwipsToPxX(width), false, &setup);
    const ParRecord* firstPar = DocPar(document, first);
    const std::int32_t top = firstPar->top - SpaceBefore(firstPar);
    const std::int32_t lastOfDoc = document->parCount - 1;
    std::int32_t limit = 0;
    // The region ends before the paragraph after the last one, which must exist.
    const std::int32_t end = std::max(last, first);
    // Example: first 2 and last 4 in a 10-paragraph document stop at paragraph 5's top, less its
    // space before. Last -1, or a range ending at the final paragraph, stops at the document's
    // bottom.
    if (last != -1 && end < lastOfDoc) {
        const ParRecord* next = DocPar(document, end + 1);
        limit = next->top - SpaceBefore(next);
    } else {
        const ParRecord* lastPar = DocPar(document, lastOfDoc);
        limit = lastPar->top + lastPar->height;
    }
    // The job keeps the control of its page loop: a host prints regions of other controls, such as a
    // page footer, from inside that loop's page events.
    job->ApplyPrintMap();
    std::int32_t reached = top;
    const int done = PrintRegion(job->dc, document, paperY, TwipsToPxX(left), TwipsToPxY(height), top, limit,
                                 &reached, flags);
    *y = PxToTwipsY(reached - top + paperY + 1);
    job->RestoreMap();
    PrintSetupEnd(control, document, setup);
    // An answer of 0 from PrintRegion means the text did not fit into the height.
    return done == 0 ? kPrintTextRemains : state.status;
}
