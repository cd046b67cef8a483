/*
 * Runs the new-spreadsheet wizard as one dialog with two pages, and only one page is visible at a
 * time. The first page offers a blank sheet, the last saved file or a new template; the second
 * page picks the industry and business type and whether to launch the assumption wizard. Ok on the
 * first page either closes the dialog or swaps to the template page, Back swaps to the first page
 * again, and done() always leaves the first page in place. Each closing path through the buttons,
 * Enter or Esc sets ChoiceCode, then calls SaveLaunchWizardChoice, then accepts or rejects. Each
 * showing resets the first page from the settings and emits Opened once the dialog is waiting; one
 * shared instance comes from frmNewSpread().
 */
#include "sheet/newspread.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/forms/application_help.h"
#include "sheet/assumption_wizard.h"
#include "sheet/help_key.h"
#include "sheet/main.h"

namespace sheet {

namespace {

// Help context shared by the help key binding and both Help buttons.
constexpr int kHelpContext = 5;

// autoDefault is off, so no button becomes the dialog's default and Enter reaches keyPressEvent
// instead of pressing a focused button.
QPushButton* Button(QWidget* page, QLayout* row, const char* caption) {
    auto* button = new QPushButton(caption, page);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

}  // namespace

TfrmNewSpread::TfrmNewSpread(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setWindowTitle("New Template");
    // The help key gives the same context that the Help buttons open.
    BindHelpKey(*this, [] { return kHelpContext; });
    auto* pages = new QVBoxLayout(this);
    // A dialog frame: each page sets the size, and no resizing edge is drawn under the buttons.
    pages->setSizeConstraint(QLayout::SetFixedSize);

    pnlFirst = new QWidget(this);
    auto* first = new QVBoxLayout(pnlFirst);
    first->addWidget(new QLabel("Kelvor Business Plan 4.0 Spreadsheet", pnlFirst));
    first->addWidget(new QLabel("New Spreadsheet Wizard", pnlFirst));
    rdoTemplate = new QRadioButton("Open a &new template", pnlFirst);
    rdoBlank = new QRadioButton("&Blank", pnlFirst);
    rdoLast = new QRadioButton("&Last saved file:", pnlFirst);
    lblLastSaved = new QLabel(pnlFirst);
    // The explicit initializer_list type lets the three radio buttons and the label share one
    // loop.
    for (QWidget* w : std::initializer_list<QWidget*>{rdoTemplate, rdoBlank, rdoLast, lblLastSaved})
        first->addWidget(w);
    auto* firstButtons = new QHBoxLayout;
    cmdOk = Button(pnlFirst, firstButtons, "&Ok");
    cmdCancel = Button(pnlFirst, firstButtons, "&Cancel");
    cmdHelp = Button(pnlFirst, firstButtons, "&Help");
    first->addLayout(firstButtons);

    pnlTemplate = new QWidget(this);
    auto* second = new QVBoxLayout(pnlTemplate);
    auto* industry = new QGroupBox("Select your industry type:", pnlTemplate);
    auto* industryColumn = new QVBoxLayout(industry);
    rdoManufacturing = new QRadioButton("&Manufacturing Industry", industry);
    rdoService = new QRadioButton("&Service Industry", industry);
    industryColumn->addWidget(rdoManufacturing);
    industryColumn->addWidget(rdoService);
    auto* business = new QGroupBox("Select your business type:", pnlTemplate);
    auto* businessColumn = new QVBoxLayout(business);
    rdoCompany = new QRadioButton("Comp&any", business);
    rdoPartnership = new QRadioButton("&Partnership", business);
    rdoSoleTrader = new QRadioButton("Sole &Trader", business);
    for (QRadioButton* r : {rdoCompany, rdoPartnership, rdoSoleTrader}) businessColumn->addWidget(r);
    // These are design defaults. FormShow never resets the two groups, so a later showing keeps
    // the previous template choice.
    rdoManufacturing->setChecked(true);
    rdoCompany->setChecked(true);
    second->addWidget(industry);
    second->addWidget(business);
    second->addWidget(
        new QLabel("The assumption wizard will guide you through the spreadsheet", pnlTemplate));
    // Its tick is loaded from settings in FormShow and written back on each close by
    // SaveLaunchWizardChoice.
    Launch = new QCheckBox("&Launch assuption wizard", pnlTemplate);
    second->addWidget(Launch);
    auto* secondButtons = new QHBoxLayout;
    cmdTemplateOk = Button(pnlTemplate, secondButtons, "&OK");
    cmdTemplateCancel = Button(pnlTemplate, secondButtons, "&Cancel");
    cmdTemplateHelp = Button(pnlTemplate, secondButtons, "&Help");
    cmdBack = Button(pnlTemplate, secondButtons, "&Back");
    second->addLayout(secondButtons);

    pages->addWidget(pnlFirst);
    pages->addWidget(pnlTemplate);
    // The template page stays hidden until "new template" is confirmed with Ok.
    pnlTemplate->hide();

    connect(cmdOk, &QPushButton::clicked, this, &TfrmNewSpread::cmdOkClick);
    connect(cmdTemplateOk, &QPushButton::clicked, this, &TfrmNewSpread::cmdTemplateOkClick);
    connect(cmdCancel, &QPushButton::clicked, this, &TfrmNewSpread::cmdCancelClick);
    // Both Cancel buttons share one handler, so either page cancels the same way.
    connect(cmdTemplateCancel, &QPushButton::clicked, this, &TfrmNewSpread::cmdCancelClick);
    connect(cmdBack, &QPushButton::clicked, this, &TfrmNewSpread::cmdBackClick);
    for (QPushButton* help : {cmdHelp, cmdTemplateHelp})
        connect(help, &QPushButton::clicked, this,
                [this] { forms::ApplicationHelpContext(nullptr, kHelpContext); });
}

// FormShow runs on every show. The zero-delay timer emits Opened only after the show has finished
// and the event loop is running again, that is, once the dialog is up and waiting.
void TfrmNewSpread::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
    QTimer::singleShot(0, this, [this] { emit Opened(); });
}

// Puts the dialog in its start state. The wizard box is ticked only when the LaunchWizard key
// holds exactly "1"; with no frmMain or no settings it stays unticked.
void TfrmNewSpread::FormShow() {
    pnlTemplate->hide();
    pnlFirst->show();
    Launch->setChecked(frmMain && frmMain->MainSettings &&
                       IniRead(*frmMain->MainSettings, "LaunchWizard", "LaunchWizard") == "1");
    rdoTemplate->setChecked(true);
    // "Last saved" can be chosen only when a file name is known. The label is always greyed and
    // shows only the file name part.
    rdoLast->setEnabled(!LastSavedFile.empty());
    lblLastSaved->setText(QString::fromStdString(FileNamePart(LastSavedFile)));
    lblLastSaved->setEnabled(false);
    rdoTemplate->setFocus();
}

// LaunchWizardFlag is 1 only for a template choice with the box ticked. The box itself is still
// written to settings, so cancelling with it ticked stores "1" for the next showing.
void TfrmNewSpread::SaveLaunchWizardChoice() {
    const bool noWizard =
        ChoiceCode == choice::Cancelled || ChoiceCode == choice::LastSaved || ChoiceCode == choice::Blank;
    LaunchWizardFlag = !noWizard && Launch->isChecked() ? 1 : 0;
    if (frmMain && frmMain->MainSettings)
        IniWrite(*frmMain->MainSettings, "LaunchWizard", "LaunchWizard", Launch->isChecked() ? "1" : "0");
}

// Blank and last saved close the dialog at once. "New template" only swaps pages, and ChoiceCode
// is set later by the template page's OK. With no button checked, nothing happens.
void TfrmNewSpread::cmdOkClick() {
    if (rdoBlank->isChecked()) {
        ChoiceCode = choice::Blank;
        if (frmMain) frmMain->Panel2->hide();
        SaveLaunchWizardChoice();
        QCoreApplication::processEvents();
        accept();
    } else if (rdoTemplate->isChecked()) {
        pnlFirst->hide();
        pnlTemplate->show();
    } else if (rdoLast->isChecked()) {
        ChoiceCode = choice::LastSaved;
        SaveLaunchWizardChoice();
        accept();
    }
}

// Company is the fall-through case, chosen whenever neither sole trader nor partnership is
// checked. For example, service with partnership gives PartServ.
void TfrmNewSpread::cmdTemplateOkClick() {
    const bool manufacturing = rdoManufacturing->isChecked();
    if (rdoSoleTrader->isChecked())
        ChoiceCode = manufacturing ? choice::SoleMan : choice::SoleServ;
    else if (rdoPartnership->isChecked())
        ChoiceCode = manufacturing ? choice::PartMan : choice::PartServ;
    else
        ChoiceCode = manufacturing ? choice::ComMan : choice::ComServ;
    SaveLaunchWizardChoice();
    accept();
}

// Cancel saves the box state too, but it leaves LaunchWizardFlag at 0.
void TfrmNewSpread::cmdCancelClick() {
    ChoiceCode = choice::Cancelled;
    SaveLaunchWizardChoice();
    reject();
}

// Goes back without touching ChoiceCode or the template choices.
void TfrmNewSpread::cmdBackClick() {
    pnlTemplate->hide();
    pnlFirst->show();
}

// Esc goes through cmdCancelClick so that ChoiceCode and the wizard setting are stored. QDialog's
// own Esc would reject without either.
void TfrmNewSpread::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // On the first page with "new template" chosen, Enter swaps pages instead of closing.
            if (pnlTemplate->isVisible())
                cmdTemplateOkClick();
            else
                cmdOkClick();
            return;
        case Qt::Key_Escape:
            cmdCancelClick();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// After any close, by accept or reject, the first page is left as the visible one.
void TfrmNewSpread::done(int result) {
    QDialog::done(result);
    pnlTemplate->hide();
    pnlFirst->show();
}

// Created on the first call with no parent and never deleted. Later calls return the same dialog,
// so its template choices persist between uses.
TfrmNewSpread& frmNewSpread() {
    static TfrmNewSpread* wizard = new TfrmNewSpread;
    return *wizard;
}

}  // namespace sheet
