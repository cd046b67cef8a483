// GetDeviceCaps: the screen at a fixed 96 dots per inch, memory DCs like the screen, printers
// with their own page geometry. Sizes are never 0, since callers divide by them.
#include <cmath>

#include "platform/win/gdi_dc.h"
#include "platform/win/printer.h"

namespace win {

namespace {

// Converts dots to millimetres at the given resolution, rounded and never below 1. For example,
// 1920 dots at 96 dpi gives 1920 × 25.4 / 96 = 508.
int Millimetres(int dots, int dpi) {
    return std::max(1, static_cast<int>(std::lround(dots * 25.4 / dpi)));
}

// Answers -1 for every index it does not handle, and GetDeviceCaps then falls through to the
// common switch. A printer value therefore cannot itself be -1.
int PrinterCaps(const PrinterDevice& printer, int index) {
    switch (index) {
        case TECHNOLOGY:
            return DT_RASPRINTER;
        case PHYSICALWIDTH:
            return PrinterPhysicalSize(printer).width();
        case PHYSICALHEIGHT:
            return PrinterPhysicalSize(printer).height();
        case PHYSICALOFFSETX:
            return PrinterPrintingOffset(printer).x();
        case PHYSICALOFFSETY:
            return PrinterPrintingOffset(printer).y();
        case BITSPIXEL:
            return 24;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
                   RC_SCALING;
        default:
            return -1;
    }
}

// Receives the screen size from GetDeviceCaps and, like PrinterCaps, answers -1 for indexes left
// to the common switch.
int DisplayCaps(QSize size, int index) {
    switch (index) {
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        // A display has no paper: its page is the whole screen.
        case PHYSICALWIDTH:
            return size.width();
        case PHYSICALHEIGHT:
            return size.height();
        case PHYSICALOFFSETX:
        case PHYSICALOFFSETY:
            return 0;
        case BITSPIXEL:
            return 32;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
        default:
            return -1;
    }
}

}  // namespace

int GetDeviceCaps(HDC handle, int index) {
    DeviceContext* dc = LiveDC(handle);
    // A handle that is not a live DC answers 0 for every index.
    if (!dc) return 0;
    const int dpi = DcResolution(dc);
    // Window and memory DCs report the screen, not their image, as GDI does.
    const QSize screenOrPage = dc->printer ? PrinterPrintableSize(*dc->printer) : ScreenSize();
    const int specific = dc->printer ? PrinterCaps(*dc->printer, index) : DisplayCaps(screenOrPage, index);
    // Only a non-negative answer is taken from the device switch. The common switch gives
    // NUMCOLORS, NUMBRUSHES and NUMPENS their -1 itself.
    if (specific >= 0) return specific;
    switch (index) {
        case DRIVERVERSION:
            return 0x400;
        case HORZRES:
            return screenOrPage.width();
        case VERTRES:
            return screenOrPage.height();
        case HORZSIZE:
            // Screen millimetres come from the fixed 96 dpi, so a 1024-dot-wide screen reports
            // lround(270.93) = 271.
            return Millimetres(screenOrPage.width(), dpi);
        case VERTSIZE:
            return Millimetres(screenOrPage.height(), dpi);
        case LOGPIXELSX:
        case LOGPIXELSY:
            return dpi;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return -1;
        case NUMBRUSHES:
        case NUMPENS:
            return -1;
        case NUMFONTS:
            return 0;
        case ASPECTX:
        case ASPECTY:
            return 36;
        case ASPECTXY:
            return 51;
        case SIZEPALETTE:
        case NUMRESERVED:
            return 0;
        case COLORRES:
            return 24;
        default:
            return 0;
    }
}

}  // namespace win
