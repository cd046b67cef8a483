// The print job and the module-wide print state: one job at a time for every control of the process,
// its status codes, and the shared default printer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/types.h"

class CRyx32Ctrl;
class PageFormatter;
struct RYXTEXT;

// Results of the print exports.
constexpr int kPrintOk = 0;
constexpr int kPrintJobOpen = 1;  // also: the variable names no control
constexpr int kPrintNoControl = 1;
constexpr int kPrintNoDC = 101;
constexpr int kPrintCharStream = 102;
constexpr int kPrintBadOwner = 103;  // also: the text region has no height
constexpr int kPrintNoHeight = 103;
constexpr int kPrintNoDialog = 104;
constexpr int kPrintCallFailed = 105;
constexpr int kPrintNoJob = 106;
constexpr int kPrintBadFirst = 108;
constexpr int kPrintTextRemains = 109;
constexpr int kPrintCancelled = 110;
constexpr int kPrintEventFailed = 113;

// Flags of the print calls.
constexpr int kPrintBackPicture = 0x1;

class PrintJob {
  public:
    // The device and owner are the host's; the job keeps them for its life.
    PrintJob(win::HDC dc, win::HWND owner, std::int32_t numerator, std::int32_t denominator);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    void SaveMap();
    void SetPrintMap();
    void RestoreMap();  // back to the device's own mapping
    void ApplyPrintMap();
    static void SetStatus(int code);
    void SetSource(RYXTEXT* document, CRyx32Ctrl* control);
    void SetRegion(std::int32_t startTwips, std::int32_t regionTopTwips, std::int32_t heightTwips,
                   std::int32_t xTwips, std::int32_t widthTwips, std::int32_t firstPar, std::int32_t lastPar,
                   int printFlags);

    int BeforePage(int page, int* skip);
    int StartPage(int page);
    int EndPage(int page, int* keepPage);
    int PrintPages(PageFormatter* formatter, std::int32_t* y, int printFlags, bool startPageFirst);

    win::HDC dc = nullptr;
    win::HWND owner = nullptr;
    win::HWND focus = nullptr;
    CRyx32Ctrl* control = nullptr;  // not owned
    RYXTEXT* document = nullptr;    // not owned
    std::int32_t scaleNum = 1;
    std::int32_t scaleDen = 1;
    int deviceMapMode = 0;
    win::SIZE deviceWindowExt{};
    win::SIZE deviceViewportExt{};
    int printMapMode = 0;
    win::SIZE printWindowExt{};
    win::SIZE printViewportExt{};
    std::int32_t pageWidth = 0;
    std::int32_t startY = 0;
    std::int32_t regionTop = 0;
    std::int32_t pageHeight = 0;
    std::int32_t xOffset = 0;
    std::int32_t first = 0;
    std::int32_t last = -1;
    int flags = 0;
    int pageCount = 0;   // pages of the print call running
    int screenLike = 1;  // 0 for a printer: page calls, the abort dialog and printer borders
};

struct PrintState {
    PrintJob* job = nullptr;  // owned
    int status = kPrintOk;
    win::HWND abortDialog = nullptr;
    std::string abortText;  // what the abort dialog's item 60 shows
    int currentPage = 0;
    int hostEvents = 1;
    bool maskOn = false;
    std::string mask;              // the page mask while PRINT_RYXTEXTPAGES prints with one
    win::HDC defaultDC = nullptr;  // owned, shared by every user
    int defaultUses = 0;
    std::int32_t defaultPageHeightTwips = 0;
    std::int32_t defaultPageHeightPx = 0;
};

PrintState& ModulePrintState();
// The open job, or none.
const PrintJob* CurrentPrintJob();
// Nonzero when the job status is set; a negative result of a system printing call sets 105.
int CheckPrintCall(int result);

// The shared default printer DC, counting one more use; none when there is no default printer.
win::HDC GetDefaultPrinterDC();
// Gives back `count` uses; the DC is deleted with the last.
void ReleaseDefaultPrinterDC(int count);

// The abort procedure installed on printers: dispatches waiting messages while the job runs, and
// answers FALSE once the job has a status.
win::BOOL PrintAbortProc(win::HDC dc, int code);
