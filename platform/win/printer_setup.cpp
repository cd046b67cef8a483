/*
 * Keeps the session's paper, paper source and orientation in one function-local static record and
 * offers them as lists of names with the current entry's index. ApplyPrinterSetup copies the paper
 * and orientation into each QPrinter that printer.cpp opens, so a change reaches every later
 * device. The paper list is rebuilt on each call by opening the session's printer: a CUPS printer
 * gives its supported sizes, while the PDF printer, no printer, or a printer reporting no sizes
 * gives a fixed office list. An index from PrinterPaperIndex refers to whichever printer was the
 * session's at that moment.
 */
#include "platform/win/printer_setup.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/forms/dialog_stacking.h"
#include "platform/win/codepage.h"
#include "platform/win/print_setup_dialog.h"
#include "platform/win/printer.h"

namespace win {

namespace {

// Starts as A4, portrait. source only ever holds 0, since SetPrinterSource accepts indices below
// the size of the one-entry source list.
struct PrinterSetup {
    QPageSize paper{QPageSize::A4};
    int source = 0;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

PrinterSetup& Setup() {
    static PrinterSetup setup;
    return setup;
}

// The papers that the PDF printer offers: it can print on any, so the common office sizes.
QList<QPageSize> PdfPapers() {
    QList<QPageSize> papers;
    // A4 comes first, so the fallback index 0 of PrinterPaperIndex names the default paper on this
    // list.
    for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A5,
                                     QPageSize::A3, QPageSize::B5, QPageSize::Executive}) {
        papers.append(QPageSize(id));
    }
    return papers;
}

// The empty name makes OpenPrinter pick the session's printer: the chosen one while it exists,
// else the default.
QList<QPageSize> Papers() {
    return PrinterPapers({});
}

}  // namespace

QList<QPageSize> PrinterPapers(const QString& printerName) {
    const std::string name = WideToAnsi(printerName.toStdU16String());
    // The device is opened only to learn its resolved name and whether it is the PDF printer; it
    // is released at the end of the if.
    if (auto device = OpenPrinter(name.c_str()); device && !device->pdf) {
        const QList<QPageSize> sizes = QPrinterInfo::printerInfo(device->name).supportedPageSizes();
        if (!sizes.isEmpty()) return sizes;
    }
    return PdfPapers();
}

// An inch-defined paper prints its size in inches and any other in millimetres, e.g. A4 gives "A4
// 210x297mm" and a letter-size paper gives "... 8.5x11in".
QString PaperText(const QPageSize& paper) {
    const QPageSize::Unit unit = paper.definitionUnits();
    const QSizeF size = paper.definitionSize();
    const QString units = unit == QPageSize::Inch ? "in" : "mm";
    return QString("%1 %2x%3%4").arg(paper.name()).arg(size.width()).arg(size.height()).arg(units);
}

QPageSize CurrentPaper() {
    return Setup().paper;
}

// An orientation other than 1 or 2 is refused by SetPrinterOrientation, but the paper has already
// changed.
void SetPaperAndOrientation(const QPageSize& paper, int orientation) {
    Setup().paper = paper;
    SetPrinterOrientation(orientation);
}

namespace {

std::string PaperName(const QPageSize& paper) {
    return WideToAnsi(PaperText(paper).toStdU16String());
}

}  // namespace

std::vector<std::string> PrinterPaperNames() {
    std::vector<std::string> names;
    for (const QPageSize& paper : Papers()) names.push_back(PaperName(paper));
    return names;
}

// isEquivalentTo compares sizes, so a paper taken from another printer's list still matches by
// size; no match answers 0.
int PrinterPaperIndex() {
    const QList<QPageSize> papers = Papers();
    for (qsizetype i = 0; i < papers.size(); ++i)
        if (papers[i].isEquivalentTo(Setup().paper)) return static_cast<int>(i);
    return 0;
}

bool SetPrinterPaper(int index) {
    const QList<QPageSize> papers = Papers();
    if (index < 0 || index >= papers.size()) return false;
    Setup().paper = papers[index];
    return true;
}

std::vector<std::string> PrinterSourceNames() {
    return {"Automatically Select"};
}

int PrinterSourceIndex() {
    return Setup().source;
}

bool SetPrinterSource(int index) {
    if (index < 0 || index >= static_cast<int>(PrinterSourceNames().size())) return false;
    Setup().source = index;
    return true;
}

int PrinterOrientation() {
    return Setup().orientation == QPageLayout::Landscape ? kOrientationLandscape : kOrientationPortrait;
}

bool SetPrinterOrientation(int orientation) {
    if (orientation != kOrientationPortrait && orientation != kOrientationLandscape) return false;
    Setup().orientation =
        orientation == kOrientationLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return true;
}

// The device gets the current paper and orientation when opened. At 600 dots per inch, 4800
// printable dots give 8.0 inches; a zero resolution answers false instead of dividing.
bool PrinterPageInches(double& width, double& height) {
    const auto device = OpenPrinter(nullptr);
    if (!device) return false;
    const int dotsPerInch = PrinterResolution(*device);
    if (dotsPerInch <= 0) return false;
    const QSize printable = PrinterPrintableSize(*device);
    width = static_cast<double>(printable.width()) / dotsPerInch;
    height = static_cast<double>(printable.height()) / dotsPerInch;
    return true;
}

bool ShowPrinterDialog(QWidget* owner) {
    PrintSetupDialog dialog(owner);
    return forms::ExecAbove(dialog) == QDialog::Accepted;
}

// printer.cpp calls this when opening a device, so it must run before any geometry is read and
// cached.
void ApplyPrinterSetup(QPrinter& printer) {
    printer.setPageSize(Setup().paper);
    printer.setPageOrientation(Setup().orientation);
}

}  // namespace win
