// Printer devices: the default printer and print jobs on QPrinter. Qt-side header, for the drawing
// code of this folder only.
//
// The printer is the CUPS default printer when there is one, else a PDF printer that writes every
// job to a new file in $KELVOR_PRINT_DIR (default "~/Documents/Kelvor prints") at 600 dots per
// inch. KELVOR_PRINTER=pdf chooses the PDF printer even when CUPS has a default printer; the tests
// set it, so they never print on paper.
#pragma once

#include <QPainter>
#include <QString>
#include <memory>
#include <optional>

#include "platform/win/gdi.h"

class QPrinter;

namespace win {

struct PrinterDevice {
    PrinterDevice();
    ~PrinterDevice();
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    std::unique_ptr<QPrinter> printer;
    bool pdf = false;
    QString name;
    QPainter painter;  // active from the first StartPage of a job to its end
    bool inDocument = false;
    bool inPage = false;
    int pagesStarted = 0;
    ABORTPROC abortProc = nullptr;

    // The page geometry in dots, read from the printer at the first ask: Qt works the page layout
    // out afresh for every question, and text measured for print asks for each word. The paper is
    // set when the printer is opened, before anything asks.
    struct Geometry {
        int resolution = 0;
        QSize physical;
        QPoint offset;
        QSize printable;
    };
    mutable std::optional<Geometry> geometry;
};

// Gives the printer the session's paper and orientation (printer_setup.h).
void ApplyPrinterSetup(QPrinter& printer);

// The printer named by device (nullptr or "" for the default), or nullptr when there is none.
std::unique_ptr<PrinterDevice> OpenPrinter(const char* device);

// For code that prints on a PDF printer's QPrinter itself: a new file in the print folder for the
// job, named after the document; empty when the folder cannot be made.
QString NewPrintJobFile(const QString& docName);

// "name,driver,port" of the default printer, as the "Device" entry of section "windows" gives it.
QString DefaultPrinterDeviceEntry();

// Printer geometry in dots of the printer's resolution.
int PrinterResolution(const PrinterDevice& device);
QSize PrinterPhysicalSize(const PrinterDevice& device);
QPoint PrinterPrintingOffset(const PrinterDevice& device);
QSize PrinterPrintableSize(const PrinterDevice& device);

}  // namespace win
