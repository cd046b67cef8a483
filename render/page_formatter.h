// Laying a range of paragraphs out for print at the printed width, on the printer's measurements,
// splitting it into pages and drawing one page at a time.
#pragma once

#include <cstdint>

#include "engine/dyn_array.h"
#include "platform/win/types.h"

class CRyx32Ctrl;
struct CallContext;
struct RYXTEXT;

class PageFormatter {
  public:
    explicit PageFormatter(CRyx32Ctrl* control);
    ~PageFormatter();
    PageFormatter(const PageFormatter&) = delete;
    PageFormatter& operator=(const PageFormatter&) = delete;

    void Format(std::int32_t firstPar, std::int32_t lastPar, std::int32_t heightTwips,
                std::int32_t widthTwips);
    int PrintPage(win::HDC dc, std::int32_t page, std::int32_t xOffset, std::int32_t paperY,
                  std::int32_t* yReached, int printFlags);
    void Begin();
    void End();
    void ComputePages();

    std::int32_t status = 0;  // the number of pages once computed
    DynArray pages;
    std::int32_t first = 0;
    std::int32_t last = 0;
    RYXTEXT* document = nullptr;  // not owned
    CRyx32Ctrl* control = nullptr;
    std::int32_t pageHeight = 0;
    std::int32_t startY = 0;
    std::int32_t savedDataChanged = 0;
    std::int32_t pageWidth = 0;
    std::int32_t savedWidth = 0;
    std::int32_t savedWriteProtect = 0;
    win::HDC savedWindowDC = nullptr;
    bool printerInstalled = false;
    bool begun = false;
};

// Every paragraph is measured again after a change of device: items and lines are rebuilt on the
// next layout (the embedded objects stay in their paragraphs).
void DocInvalidate(RYXTEXT* document);

// The document switched to the printer's measurements at a width, and back: what the page formatter
// and the region print share.
struct PrintSetup {
    std::int32_t width = 0;
    std::int32_t writeProtect = 0;
    std::int32_t dataChanged = 0;
    win::HDC savedWindowDC = nullptr;
    bool printerInstalled = false;
};
void PrintSetupBegin(CRyx32Ctrl* control, RYXTEXT* document, std::int32_t width, bool swapWindowDC,
                     PrintSetup* setup);
void PrintSetupEnd(CRyx32Ctrl* control, RYXTEXT* document, const PrintSetup& setup);

// Draws paragraphs into one region without page breaks: 1 when the region reached the limit or the
// end of the document, 0 when text remains below it. *yReached receives the document y reached.
int PrintRegion(win::HDC dc, RYXTEXT* document, std::int32_t paperY, std::int32_t xOffset,
                std::int32_t height, std::int32_t top, std::int32_t limit, std::int32_t* yReached,
                int printFlags);
// Prints one paragraph into the context's band: 1 when the band is full, 0 when printed whole.
int PrintParLines(CallContext* context, std::int32_t index, std::int32_t* y);
