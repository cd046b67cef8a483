// Page setup and print setup: the workbook's print settings and the printer to use.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QSpinBox>

#include "platform/workbook/dialogs/dialog_form.h"
#include "platform/workbook/dialogs/dialogs.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {

// Builds the form from the book's print settings and returns false on cancel. The print area is
// applied first, and orientation, scale and grid lines are written only once the area has been
// accepted. SetPrintScale takes pages high before pages wide.
bool RunPageSetupDialog(TF1Book& book) {
    PrintSettings& print = book.Book().print;
    DialogForm form(&book, "Page Setup", "pageSetupDialog");
    auto* orientation = form.Add("&Orientation:", new QComboBox, "orientation");
    orientation->addItems({"Portrait", "Landscape"});
    orientation->setCurrentIndex(print.landscape ? 1 : 0);
    auto* scale = form.Add("&Scale (%):", new QSpinBox, "scale");
    scale->setRange(10, 400);
    scale->setValue(print.scalePercent);
    auto* fit = form.Add(QString(), new QCheckBox("&Fit to pages"), "fit");
    fit->setChecked(print.fitToPages);
    auto* wide = form.Add("Pages &wide:", new QSpinBox, "pagesWide");
    wide->setRange(1, 100);
    wide->setValue(print.pagesWide);
    auto* high = form.Add("Pages &high:", new QSpinBox, "pagesHigh");
    high->setRange(1, 100);
    high->setValue(print.pagesHigh);
    auto* grid = form.Add(QString(), new QCheckBox("Print &grid lines"), "gridLines");
    grid->setChecked(print.gridLines);
    auto* area =
        form.Add("Print &area:", new QLineEdit(QString::fromStdString(book.PrintArea())), "printArea");
    // A print area that does not read keeps the dialog open with the reason.
    for (;;) {
        // Cancelling on any pass returns false and skips every setter below, including
        // orientation, scale and grid lines.
        if (form.exec() != QDialog::Accepted) return false;
        // RunReportingErrors is used as a success flag here. A false result shows the form again
        // with the values the user typed still in place.
        if (book.RunReportingErrors([&] { book.SetPrintArea(area->text().toStdString()); })) break;
    }
    book.SetPrintLandscape(orientation->currentIndex() == 1);
    book.SetPrintScale(scale->value(), fit->isChecked(), high->value(), wide->value());
    book.SetPrintGridLines(grid->isChecked());
    return true;
}

namespace {

// The first entry carries an empty name as its data, standing for the default printer. Each
// available printer uses its name as both label and data. A stored name that is not in the list,
// for example a printer since removed, falls back to index 0.
QComboBox* AddPrinterBox(DialogForm& form, const TF1Book& book) {
    auto* printer = form.Add("&Printer:", new QComboBox, "printer");
    printer->addItem("(Default printer)", QString());
    for (const QString& name : QPrinterInfo::availablePrinterNames()) printer->addItem(name, name);
    const int current = printer->findData(QString::fromStdString(book.PrinterName()));
    printer->setCurrentIndex(current < 0 ? 0 : current);
    return printer;
}

}  // namespace

// Saves only the printer and the orientation; scale, fit and grid lines stay as they are.
bool RunPrintSetupDialog(TF1Book& book) {
    DialogForm form(&book, "Print Setup", "printSetupDialog");
    auto* printer = AddPrinterBox(form, book);
    auto* orientation = form.Add("&Orientation:", new QComboBox, "orientation");
    orientation->addItems({"Portrait", "Landscape"});
    orientation->setCurrentIndex(book.PrintLandscape() ? 1 : 0);
    if (form.exec() != QDialog::Accepted) return false;
    // The item's data is saved, not its label, so choosing "(Default printer)" stores an empty
    // name.
    book.SetPrinterName(printer->currentData().toString().toStdString());
    book.SetPrintLandscape(orientation->currentIndex() == 1);
    return true;
}

// The same printer choice as Print Setup, without orientation.
bool RunPrintDialog(TF1Book& book) {
    DialogForm form(&book, "Print", "printDialog");
    auto* printer = AddPrinterBox(form, book);
    if (form.exec() != QDialog::Accepted) return false;
    book.SetPrinterName(printer->currentData().toString().toStdString());
    return true;
}

}  // namespace workbook
