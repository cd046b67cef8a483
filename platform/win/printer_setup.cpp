#include "platform/win/printer_setup.h"

#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "platform/forms/dialog_stacking.h"
#include "platform/win/codepage.h"
#include "platform/win/printer.h"

namespace win {

namespace {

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
    for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A5,
                                     QPageSize::A3, QPageSize::B5, QPageSize::Executive}) {
        papers.append(QPageSize(id));
    }
    return papers;
}

QList<QPageSize> Papers() {
    if (auto device = OpenPrinter(nullptr); device && !device->pdf) {
        const QList<QPageSize> sizes = QPrinterInfo::printerInfo(device->name).supportedPageSizes();
        if (!sizes.isEmpty()) return sizes;
    }
    return PdfPapers();
}

// "A4 210x297mm": the paper's name and its size in the unit it is defined in.
std::string PaperName(const QPageSize& paper) {
    const QPageSize::Unit unit = paper.definitionUnits();
    const QSizeF size = paper.definitionSize();
    const QString units = unit == QPageSize::Inch ? "in" : "mm";
    const QString name =
        QString("%1 %2x%3%4").arg(paper.name()).arg(size.width()).arg(size.height()).arg(units);
    return WideToAnsi(name.toStdU16String());
}

}  // namespace

std::vector<std::string> PrinterPaperNames() {
    std::vector<std::string> names;
    for (const QPageSize& paper : Papers()) names.push_back(PaperName(paper));
    return names;
}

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
    const auto device = OpenPrinter(nullptr);
    if (!device) return false;
    // The set-up of the printer, not a print job: no page range or copies, and OK rather than Print.
    QPrintDialog dialog(device->printer.get(), owner);
    dialog.setWindowTitle("Print Setup");
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText("OK");
    if (forms::ExecAbove(dialog) != QDialog::Accepted) return false;
    const QPageLayout layout = device->printer->pageLayout();
    Setup().paper = layout.pageSize();
    Setup().orientation = layout.orientation();
    return true;
}

void ApplyPrinterSetup(QPrinter& printer) {
    printer.setPageSize(Setup().paper);
    printer.setPageOrientation(Setup().orientation);
}

}  // namespace win
