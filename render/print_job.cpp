/*
 * Implements the print job: the DC's saved device mapping and recorded print mapping, the
 * first-failure status, and the loop that prints a formatted document page by page.
 * RYX_PRINT_START builds the job and records both mappings. PrintRange then sets the source and
 * the region and calls PrintPages. Around each page, PrintPages consults BeforePage, StartPage and
 * EndPage, which either fire the host's page events or, with hostEvents at 0, follow the page
 * mask.
 */
#include <algorithm>
#include <cstdio>

#include "control/ctrl_events.h"
#include "engine/units.h"
#include "platform/win/focus.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"
#include "render/abort_dialog.h"
#include "render/page_entry.h"
#include "render/page_formatter.h"
#include "render/page_mask.h"
#include "render/print_state.h"

namespace {

// 100 mm in twips: 100 / 25.4 * 1440 is about 5670.
constexpr std::int32_t kHundredMillimetres = 5670;  // twips
constexpr std::size_t kPageTextSize = 91;

bool IsPrinterTechnology(int technology) {
    return technology == win::DT_RASPRINTER || technology == 11;
}

}  // namespace

PrintJob::PrintJob(win::HDC deviceDC, win::HWND ownerWindow, std::int32_t numerator, std::int32_t denominator)
    : dc(deviceDC), owner(ownerWindow), focus(win::GetFocus()), scaleNum(numerator), scaleDen(denominator) {
    // A null DC leaves screenLike at its default.
    if (dc != nullptr) screenLike = IsPrinterTechnology(win::GetDeviceCaps(dc, win::TECHNOLOGY)) ? 0 : 1;
}

PrintJob::~PrintJob() {
    RestoreMap();
    if (owner != nullptr) win::EnableWindow(owner, win::TRUE);
    PrintState& state = ModulePrintState();
    if (state.abortDialog != nullptr) {
        DestroyAbortDialog(state.abortDialog);
        state.abortDialog = nullptr;
        // Focus returns to the recorded window, if it still exists, only when an abort dialog had
        // been shown.
        if (focus != nullptr && win::IsWindow(focus)) win::SetFocus(focus);
    }
}

void PrintJob::SaveMap() {
    if (dc == nullptr) return;
    deviceMapMode = win::GetMapMode(dc);
    win::GetWindowExtEx(dc, &deviceWindowExt);
    win::GetViewportExtEx(dc, &deviceViewportExt);
}

void PrintJob::SetPrintMap() {
    if (dc == nullptr) return;
    win::SetMapMode(dc, win::MM_ANISOTROPIC);
    // A screen-like device maps logical units to device units as scaleNum to scaleDen, which is
    // 1:1 for jobs opened by RYX_PRINT_START.
    if (screenLike != 0) {
        win::SetWindowExtEx(dc, scaleNum, scaleNum, nullptr);
        win::SetViewportExtEx(dc, scaleDen, scaleDen, nullptr);
    } else {
        const int sizeX = std::max(win::GetDeviceCaps(dc, win::HORZSIZE), 1);
        const int sizeY = std::max(win::GetDeviceCaps(dc, win::VERTSIZE), 1);
        // The window extent is the engine's pixels in 100 mm, and the viewport extent is the
        // device's pixels in 100 mm. Example: 4800 pixels over 203 mm give 4800 * 100 / 203 =
        // 2364, so a document pixel keeps its physical size on paper.
        win::SetWindowExtEx(dc, TwipsToPxX(kHundredMillimetres) * scaleNum,
                            TwipsToPxY(kHundredMillimetres) * scaleNum, nullptr);
        win::SetViewportExtEx(dc, win::GetDeviceCaps(dc, win::HORZRES) * scaleDen * 100 / sizeX,
                              win::GetDeviceCaps(dc, win::VERTRES) * scaleDen * 100 / sizeY, nullptr);
    }
    printMapMode = win::GetMapMode(dc);
    win::GetWindowExtEx(dc, &printWindowExt);
    win::GetViewportExtEx(dc, &printViewportExt);
}

void PrintJob::RestoreMap() {
    // RestoreMap does nothing while no device mapping has been saved.
    if (dc == nullptr || deviceMapMode == 0) return;
    win::SetMapMode(dc, deviceMapMode);
    // Extents only matter in the two scalable modes, so they are restored only there.
    if (deviceMapMode == win::MM_ANISOTROPIC || deviceMapMode == win::MM_ISOTROPIC) {
        win::SetWindowExtEx(dc, deviceWindowExt.cx, deviceWindowExt.cy, nullptr);
        win::SetViewportExtEx(dc, deviceViewportExt.cx, deviceViewportExt.cy, nullptr);
    }
}

void PrintJob::ApplyPrintMap() {
    if (dc == nullptr || printMapMode == 0) return;
    win::SetMapMode(dc, printMapMode);
    win::SetWindowExtEx(dc, printWindowExt.cx, printWindowExt.cy, nullptr);
    win::SetViewportExtEx(dc, printViewportExt.cx, printViewportExt.cy, nullptr);
}

void PrintJob::SetStatus(int code) {
    PrintState& state = ModulePrintState();
    // The first failure is the one the job answers.
    if (state.status == kPrintOk) state.status = code;
}

void PrintJob::SetSource(RYXTEXT* doc, CRyx32Ctrl* ctrl) {
    document = doc;
    control = ctrl;
}

void PrintJob::SetRegion(std::int32_t startTwips, std::int32_t regionTopTwips, std::int32_t heightTwips,
                         std::int32_t xTwips, std::int32_t widthTwips, std::int32_t firstPar,
                         std::int32_t lastPar, int printFlags) {
    startY = TwipsToPxY(startTwips);
    regionTop = TwipsToPxY(regionTopTwips);
    pageHeight = TwipsToPxY(heightTwips);
    xOffset = TwipsToPxX(xTwips);
    pageWidth = TwipsToPxX(widthTwips);
    first = firstPar;
    last = lastPar;
    flags = printFlags;
}

int PrintJob::BeforePage(int page, int* skip) {
    PrintState& state = ModulePrintState();
    char text[kPageTextSize] = {};
    std::snprintf(text, sizeof text, "Printing ... (page %d)", page);
    *skip = 0;
    if (state.hostEvents != 0 && control != nullptr) {
        std::int16_t skipFlag = 0;
        // A nonzero answer from the host aborts the page loop. Otherwise the host may ask for the
        // page to be skipped.
        if (FirePrintThisPage(control, static_cast<std::int16_t>(page), text, &skipFlag) != 0) return 1;
        *skip = skipFlag;
    } else if (state.hostEvents == 0 && state.maskOn && !PageMaskSelects(state.mask.c_str(), page)) {
        *skip = 1;
    }
    if (state.abortDialog != nullptr) SetAbortDialogText(state.abortDialog, text);
    return 0;
}

int PrintJob::StartPage(int page) {
    // The host may move this page's region top and left; the values pass through twips and back to
    // pixels.
    std::int32_t top = PxToTwipsY(regionTop);
    std::int32_t left = PxToTwipsX(xOffset);
    if (ModulePrintState().hostEvents != 0 && control != nullptr &&
        FirePrintStartPage(control, static_cast<std::int16_t>(page), &top, &left) != 0) {
        return 1;
    }
    regionTop = TwipsToPxY(top);
    xOffset = TwipsToPxX(left);
    return 0;
}

int PrintJob::EndPage(int page, int* keepPage) {
    const PrintState& state = ModulePrintState();
    if (state.hostEvents == 0) {
        // Without host events, only the mask sets keepPage. It becomes 1 once the mask selects no
        // later page, so no empty page is started after the last chosen one.
        if (state.maskOn) *keepPage = PageMaskHasNoMore(state.mask.c_str(), page, pageCount) ? 1 : 0;
        return 0;
    }
    if (control == nullptr) return 0;
    auto flag = static_cast<std::int16_t>(*keepPage);
    if (FirePrintEndPage(control, static_cast<std::int16_t>(page), &flag) != 0) return 1;
    *keepPage = flag;
    return 0;
}

int PrintJob::PrintPages(PageFormatter* formatter, std::int32_t* y, int printFlags, bool startPageFirst) {
    PrintState& state = ModulePrintState();
    const bool printer = screenLike == 0;
    std::int32_t paperReached = startY;
    int answer = 0;
    // The formatter's status holds the number of pages it laid out.
    pageCount = formatter->status;
    // On a printer, the first page is opened here when asked. If opening it fails, no page is
    // printed.
    if (!(printer && startPageFirst && CheckPrintCall(win::StartPage(dc)) != 0)) {
        for (state.currentPage = 0; state.currentPage < formatter->status; ++state.currentPage) {
            const int page = state.currentPage;
            int skip = 0;
            if (BeforePage(page, &skip) != 0) {
                answer = kPrintEventFailed;
                break;
            }
            if (skip != 0) continue;
            // The host's start-page event runs in the device's own mapping; the formatter draws in
            // the print mapping.
            RestoreMap();
            if (StartPage(page) != 0) {
                answer = kPrintEventFailed;
                break;
            }
            ApplyPrintMap();
            // Only the first page starts at the caller's y. Later pages start at the region top,
            // which the host may have moved.
            formatter->PrintPage(dc, page, xOffset, page == 0 ? startY : regionTop, &paperReached,
                                 printFlags);
            RestoreMap();
            // By default the last page stays open, so no blank page follows it.
            int keep = page == formatter->status - 1 ? 1 : 0;
            if (EndPage(page, &keep) != 0) {
                answer = kPrintEventFailed;
                break;
            }
            // A screen-like device takes every page onto the same surface.
            if (printer && keep == 0 &&
                (CheckPrintCall(win::EndPage(dc)) != 0 || CheckPrintCall(win::StartPage(dc)) != 0)) {
                break;
            }
            // With a mask, a kept page is ended here, because PrintToDefault ends no page while a
            // mask is set.
            if (printer && keep != 0 && state.maskOn && CheckPrintCall(win::EndPage(dc)) != 0) break;
        }
    }
    // Applying and then restoring leaves the DC in its own mapping on every exit.
    ApplyPrintMap();
    RestoreMap();
    *y = PxToTwipsY(paperReached + 1);
    return answer;
}
