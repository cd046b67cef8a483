/*
 * Runs the "Open a plan" dialog over the plan catalogue: the combo box lists the catalogue's
 * names, and one line edit per key of kPlanDetailKeys shows the selected plan's details. FormShow
 * reloads the list and selects the first name. Each selection reads that plan's details into the
 * boxes and updates which controls are enabled. New adds the name typed in the new-plan dialog and
 * fills the boxes from the registration settings. Delete hands the name to DeletePlan, and OK
 * writes the boxes to the catalogue and sets PlanName and PlanPath before closing.
 */
#include "writer/planfrm.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include "platform/forms/application_help.h"
#include "platform/forms/dialog_stacking.h"
#include "platform/win/ini_file.h"
#include "platform/win/qt_text.h"
#include "writer/calfrm.h"
#include "writer/form_parts.h"
#include "writer/globals.h"
#include "writer/kelvordl.h"
#include "writer/newfrm.h"

namespace writer {

namespace {

constexpr int kHelpContext = 7;

// The boxes' captions, by detail key; the address lines share one caption.
const char* DetailCaption(std::string_view key) {
    // Keys without a caption, such as the second and third address lines, get an empty label.
    if (key == "coname") return "Company Name:";
    if (key == "coaddr1") return "Address:";
    if (key == "cotel") return "Tel:";
    if (key == "cofax") return "Fax:";
    if (key == "comd") return "Managing Director (or Senior Partner):";
    if (key == "coauthor") return "Person writing the plan:";
    if (key == "codate") return "Date of plan:";
    return "";
}

}  // namespace

TfrmPlan::TfrmPlan()
    : cmbPlanName(new QComboBox(this)),
      cmdNew(new QPushButton("&New...", this)),
      cmdDelete(new QPushButton("&Delete", this)),
      Panel2(new QGroupBox(this)),
      ExplorerButton1(new QPushButton("...", this)),
      cmdOK(new QPushButton("&OK", this)),
      cmdCancel(new QPushButton("&Cancel", this)),
      cmdHelp(new QPushButton("&Help", this)) {
    setWindowTitle("Open a plan");
    setProperty("helpContext", kHelpContext);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    cmbPlanName->setObjectName("cmbPlanName");
    // A long name in the catalogue must not push the buttons beside the list off the screen.
    cmbPlanName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The list's minimum width is half the longest allowed plan name, in characters.
    cmbPlanName->setMinimumContentsLength(kMaxPlanNameLength / 2);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(cmbPlanName, 1);
    top->addWidget(cmdNew);
    top->addWidget(cmdDelete);
    layout->addLayout(top);
    auto* form = new QFormLayout(Panel2);
    // The boxes are made in key order, so details_ and the form rows both follow kPlanDetailKeys;
    // each box's object name is its key, which DetailBox and DetailTexts rely on.
    for (const char* key : kPlanDetailKeys) {
        auto* box = new QLineEdit(Panel2);
        box->setObjectName(key);
        details_.push_back(box);
        // Only the date box has the "..." button beside it, which opens the calendar.
        if (std::string_view(key) == "codate") {
            auto* row = new QHBoxLayout;
            row->addWidget(box, 1);
            ExplorerButton1->setParent(Panel2);
            row->addWidget(ExplorerButton1);
            form->addRow(DetailCaption(key), row);
        } else {
            form->addRow(DetailCaption(key), box);
        }
    }
    layout->addWidget(Panel2);
    AddButtonRow(*layout, {cmdOK, cmdCancel, cmdHelp});
    // Nor do the other buttons take Enter when they have the focus: it opens the selected plan.
    for (QPushButton* button : {cmdNew, cmdDelete, ExplorerButton1}) button->setAutoDefault(false);
    // activated fires only on the user's choice, not on setCurrentIndex, which is why SelectFirst
    // calls cmbPlanNameChange itself.
    connect(cmbPlanName, &QComboBox::activated, this, [this] { cmbPlanNameChange(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNewClick(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDeleteClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });
    connect(ExplorerButton1, &QPushButton::clicked, this, [this] { ExplorerButton1Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelpClick(); });
}

int TfrmPlan::ShowModal() {
    FormShow();
    forms::CentreOnScreen(*this);
    return forms::ExecAbove(*this);
}

QLineEdit* TfrmPlan::DetailBox(std::string_view key) const {
    for (QLineEdit* box : details_)
        if (box->objectName() == QLatin1String(key.data(), static_cast<qsizetype>(key.size()))) return box;
    return nullptr;
}

std::vector<PlanDetail> TfrmPlan::DetailTexts() const {
    std::vector<PlanDetail> texts;
    for (QLineEdit* box : details_)
        texts.push_back({box->objectName().toStdString(), win::ToAnsi(box->text())});
    return texts;
}

std::vector<std::string> TfrmPlan::ListedNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < cmbPlanName->count(); ++i) names.push_back(win::ToAnsi(cmbPlanName->itemText(i)));
    return names;
}

void TfrmPlan::ApplyEnabling() {
    const bool selected = cmbPlanName->currentIndex() >= 0;
    cmdOK->setEnabled(selected);
    cmdDelete->setEnabled(selected);
    // OK and Delete need a selected name; the details panel needs at least one name in the list.
    Panel2->setEnabled(cmbPlanName->count() > 0);
}

void TfrmPlan::SelectFirst() {
    // An empty list leaves no selection (-1), so OK and Delete are disabled.
    cmbPlanName->setCurrentIndex(cmbPlanName->count() > 0 ? 0 : -1);
    cmbPlanNameChange();
}

void TfrmPlan::FormShow() {
    cmbPlanName->clear();
    for (const std::string& name : CataloguePlanNames()) cmbPlanName->addItem(win::FromAnsi(name));
    SelectFirst();
    // Showing the dialog again forgets any New from its last showing.
    NewPlanFlag = false;
}

void TfrmPlan::cmbPlanNameChange() {
    const std::vector<PlanDetail> details = ReadPlanDetails(win::ToAnsi(cmbPlanName->currentText()));
    // Each detail key read must be one of kPlanDetailKeys, since DetailBox answers nullptr for any
    // other.
    for (const PlanDetail& detail : details) DetailBox(detail.key)->setText(win::FromAnsi(detail.value));
    ApplyEnabling();
}

void TfrmPlan::FillFromRegistration() {
    const win::IniFile settings("kelvor.ini");
    const auto fill = [&](const char* box, const char* key) {
        // Each box takes the value under its key in the [Registration] section of kelvor.ini, or
        // empty when the key is absent; the managing director's box is not touched.
        DetailBox(box)->setText(win::FromAnsi(settings.ReadString("Registration", key, "")));
    };
    fill("coname", "company");
    fill("coaddr1", "address1");
    fill("coaddr2", "address2");
    fill("coaddr3", "address3");
    fill("cotel", "phone");
    fill("cofax", "fax");
    fill("coauthor", "name");
    // The C locale gives English month names whatever the system's language, as day, full month
    // name and four-digit year.
    DetailBox("codate")->setText(QLocale::c().toString(QDate::currentDate(), "d MMMM yyyy"));
}

void TfrmPlan::cmdNewClick() {
    if (frmNew().ShowModal() == kResultOK) {
        NewPlanFlag = true;
        // The new name is appended and selected without a change signal, so the boxes keep their
        // texts until FillFromRegistration overwrites them.
        cmbPlanName->addItem(frmNew().NewPlanName());
        cmbPlanName->setCurrentIndex(cmbPlanName->count() - 1);
        FillFromRegistration();
        ApplyEnabling();
    }
}

void TfrmPlan::cmdDeleteClick() {
    if (ShowDialog("Deleted documents cannot be recovered.\nContinue?", DialogKind::Confirmation,
                   DialogButtons::Yes | DialogButtons::No, 0, DialogButtons::No) != DialogResult::Yes) {
        return;
    }
    const std::string name = win::ToAnsi(cmbPlanName->currentText());
    // The name leaves the list before DeletePlan is called, so the names passed to it are only the
    // ones that remain.
    cmbPlanName->removeItem(cmbPlanName->currentIndex());
    DeletePlan(name, ListedNames());
    SelectFirst();
}

void TfrmPlan::cmdOKClick() {
    const std::string name = win::ToAnsi(cmbPlanName->currentText());
    // A name picked from the catalogue after a New is that plan, not a new one over it.
    if (NewPlanFlag && IsCataloguePlan(name)) NewPlanFlag = false;
    // Each failed check shows an error and leaves the dialog open with PlanName and PlanPath
    // unchanged; for a new plan the entry is written before its file is taken.
    if (!NewPlanFlag && !IsPlanFileName(PlanFileName(name))) return ShowErrorDialog(kOutsidePlanFile);
    // A catalogue that cannot be written would leave the plan without an entry, or hand the next
    // new plan a file that this one already has.
    if (NewPlanFlag && !NewPlanFileLeft()) return ShowErrorDialog(kCounterFullMessage);
    if (!WritePlanEntry(name, DetailTexts())) {
        return ShowErrorDialog("The plan catalogue could not be written.");
    }
    std::string fileName;
    if (NewPlanFlag) {
        fileName = TakeNewPlanFile(name);
        if (fileName.empty()) return ShowErrorDialog("The plan catalogue could not be written.");
    } else {
        fileName = PlanFileName(name);
    }
    PlanName = name;
    // PlanPath is the user-data folder plus the plan's file name, whether newly taken or found in
    // the catalogue.
    PlanPath = UserDataDir + fileName;
    CloseWith(kResultOK);
}

void TfrmPlan::cmdCancelClick() {
    CloseWith(kResultCancel);
}

void TfrmPlan::ExplorerButton1Click() {
    QLineEdit& date = *DetailBox("codate");
    // The box is emptied and then handed to the calendar to fill.
    date.clear();
    frmCal().ShowCalendarFor(date);
}

void TfrmPlan::cmdHelpClick() {
    forms::ApplicationHelpContext(nullptr, kHelpContext);
}

TfrmPlan& frmPlan() {
    static TfrmPlan* form = new TfrmPlan;
    return *form;
}

}  // namespace writer
