/*
 * Builds the Print Setup dialog from the session's settings and writes the choices back on OK. The
 * constructor lists the printers from AvailablePrinters, selects the one OpenPrinter(nullptr)
 * names, and fills the paper sources and orientation from the session. NameChange runs for the
 * first printer and again on each change of printer: it refreshes the detail labels and refills
 * the paper list. Accept reads papers_ by the Size list's index, which holds only because
 * NameChange fills papers_ and cmbSize together.
 */
#include "platform/win/print_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/win/codepage.h"
#include "platform/win/printer_setup.h"

namespace win {

namespace {

// Adds a selectable, still-empty value label under the caption and returns it, so NameChange can
// set its text later.
QLabel* Detail(QFormLayout* form, const QString& caption) {
    auto* value = new QLabel;
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, value);
    return value;
}

// Source names arrive as the system's 8-bit text; AnsiToWide turns them into UTF-16 for Qt.
QString FromAnsiText(const std::string& text) {
    return QString::fromStdU16String(AnsiToWide(text));
}

}  // namespace

PrintSetupDialog::PrintSetupDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle("Print Setup");
    setObjectName("PrintSetup");

    auto* printer = new QGroupBox("Printer");
    auto* printerForm = new QFormLayout(printer);
    cmbName = new QComboBox;
    cmbName->setObjectName("cmbName");
    auto* nameLabel = new QLabel("&Name:");
    nameLabel->setBuddy(cmbName);
    printerForm->addRow(nameLabel, cmbName);
    lblStatus = Detail(printerForm, "Status:");
    lblType = Detail(printerForm, "Type:");
    lblWhere = Detail(printerForm, "Where:");
    lblComment = Detail(printerForm, "Comment:");
    lblWhere->setObjectName("lblWhere");
    lblType->setObjectName("lblType");

    auto* paper = new QGroupBox("Paper");
    auto* paperForm = new QFormLayout(paper);
    cmbSize = new QComboBox;
    cmbSize->setObjectName("cmbSize");
    cmbSource = new QComboBox;
    cmbSource->setObjectName("cmbSource");
    auto* sizeLabel = new QLabel("Si&ze:");
    sizeLabel->setBuddy(cmbSize);
    auto* sourceLabel = new QLabel("&Source:");
    sourceLabel->setBuddy(cmbSource);
    paperForm->addRow(sizeLabel, cmbSize);
    paperForm->addRow(sourceLabel, cmbSource);

    auto* orientation = new QGroupBox("Orientation");
    auto* orientationColumn = new QVBoxLayout(orientation);
    rdoPortrait = new QRadioButton("P&ortrait");
    rdoLandscape = new QRadioButton("L&andscape");
    orientationColumn->addWidget(rdoPortrait);
    orientationColumn->addWidget(rdoLandscape);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(printer, 0, 0, 1, 2);
    grid->addWidget(paper, 1, 0);
    grid->addWidget(orientation, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);

    // The printer printing goes to now is the one shown; its name is the one OpenPrinter gives.
    printers_ = AvailablePrinters();
    const auto current = OpenPrinter(nullptr);
    for (const PrinterDescription& description : printers_) cmbName->addItem(description.name);
    // When the current printer's name is not in the list, findText gives -1 and std::max falls
    // back to the first entry.
    cmbName->setCurrentIndex(std::max(0, cmbName->findText(current ? current->name : QString())));
    for (const std::string& source : PrinterSourceNames()) cmbSource->addItem(FromAnsiText(source));
    cmbSource->setCurrentIndex(PrinterSourceIndex());
    (PrinterOrientation() == kOrientationLandscape ? rdoLandscape : rdoPortrait)->setChecked(true);
    // Called by hand before the signal is connected, so the index set above fills the labels and
    // papers exactly once. papers_ is still empty then, so the paper kept is CurrentPaper().
    NameChange();
    connect(cmbName, &QComboBox::currentIndexChanged, this, [this] { NameChange(); });
}

void PrintSetupDialog::NameChange() {
    const int index = cmbName->currentIndex();
    if (index < 0 || index >= printers_.size()) return;
    const PrinterDescription& printer = printers_[index];
    lblStatus->setText(printer.status);
    lblType->setText(printer.type);
    lblWhere->setText(printer.where);
    lblComment->setText(printer.comment);
    // The paper stays the one chosen when the printer offers it too.
    const QPageSize chosen =
        papers_.isEmpty() || cmbSize->currentIndex() < 0 ? CurrentPaper() : papers_[cmbSize->currentIndex()];
    // `chosen` must be taken before this line, because the Size list's index still refers to the
    // previous printer's papers.
    papers_ = PrinterPapers(printer.name);
    cmbSize->clear();
    // Stays 0 when the new printer offers no equivalent paper, which selects its first size. When
    // several papers are equivalent, the last one wins.
    int selected = 0;
    for (qsizetype i = 0; i < papers_.size(); ++i) {
        cmbSize->addItem(PaperText(papers_[i]));
        if (papers_[i].isEquivalentTo(chosen)) selected = static_cast<int>(i);
    }
    cmbSize->setCurrentIndex(selected);
}

void PrintSetupDialog::Accept() {
    const int index = cmbName->currentIndex();
    if (index >= 0 && index < printers_.size()) ChoosePrinter(printers_[index].name);
    // The orientation is saved only together with a paper. If the Size list is empty, neither the
    // paper nor the orientation changes.
    if (cmbSize->currentIndex() >= 0) {
        SetPaperAndOrientation(papers_[cmbSize->currentIndex()],
                               rdoLandscape->isChecked() ? kOrientationLandscape : kOrientationPortrait);
    }
    // The source index is passed on as it stands, with no range check.
    SetPrinterSource(cmbSource->currentIndex());
    accept();
}

}  // namespace win
