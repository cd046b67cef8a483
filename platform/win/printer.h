// Printer devices: the default printer and print jobs on QPrinter. Qt-side header, for the drawing
// code of this folder only.
//
// The printer is the CUPS default printer when there is one, else a PDF printer that writes every
// job to a new file in $KELVOR_PRINT_DIR (default "~/Documents/Kelvor prints") at 600 dots per
// inch. KELVOR_PRINTER=pdf chooses the PDF printer even when CUPS has a default printer; the tests
// set it, so they never print on paper.
#pragma once

#include <QList>
#include <QPageSize>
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

// The papers of the printer of that name (the session's printer for an empty name).
QList<QPageSize> PrinterPapers(const QString& printerName);
// "A4 210x297mm": the paper's name and its size in the unit it is defined in.
QString PaperText(const QPageSize& paper);
// The session's paper, and the paper and orientation (1 portrait, 2 landscape) made the session's.
QPageSize CurrentPaper();
void SetPaperAndOrientation(const QPageSize& paper, int orientation);

// The printer named by device, or nullptr when there is none. nullptr or "" opens the printer of
// the session: the one chosen in the set-up dialog while it is there, else the default.
std::unique_ptr<PrinterDevice> OpenPrinter(const char* device);

// A printer as the set-up dialog describes it.
struct PrinterDescription {
    QString name;  // as OpenPrinter takes it
    QString status;
    QString type;
    QString where;
    QString comment;
};

// The printers that printing can use: the CUPS printers (none when KELVOR_PRINTER=pdf), then the
// PDF printer, which is always there.
QList<PrinterDescription> AvailablePrinters();

// Makes the printer of that name the session's printer; an empty name goes back to the default.
void ChoosePrinter(const QString& name);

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
