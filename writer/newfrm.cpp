#include "writer/newfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/forms/application_help.h"
#include "platform/forms/dialog_stacking.h"
#include "platform/win/qt_text.h"
#include "writer/form_parts.h"
#include "writer/globals.h"
#include "writer/kelvordl.h"
#include "writer/plan_catalogue.h"
#include "writer/plan_files.h"
#include "writer/planfrm.h"

namespace writer {

namespace {
constexpr int kHelpContext = 6;
}

TfrmNew::TfrmNew()
    : txtNewPlanName(new QLineEdit(this)),
      rdoOriginal(new QRadioButton("O&riginal Plan", this)),
      rdoAnother(new QRadioButton("&Another Plan", this)),
      lstAnotherPlan(new QListWidget(this)),
      cmdOK(new QPushButton("&OK", this)),
      cmdCancel(new QPushButton("&Cancel", this)),
      cmdHelp(new QPushButton("&Help", this)) {
    setWindowTitle("Create a new plan");
    setProperty("helpContext", kHelpContext);
    txtNewPlanName->setObjectName("txtNewPlanName");
    // Longer names would only widen the plan dialog's list beyond the screen.
    txtNewPlanName->setMaxLength(kMaxPlanNameLength);
    lstAnotherPlan->setObjectName("lstAnotherPlan");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Type the name of the new plan below:", this));
    layout->addWidget(txtNewPlanName);
    auto* question =
        new QLabel("Do you want to base this plan on the original plan or on one already created?", this);
    question->setWordWrap(true);
    layout->addWidget(question);
    layout->addWidget(rdoOriginal);
    layout->addWidget(rdoAnother);
    layout->addWidget(lstAnotherPlan);
    AddButtonRow(*layout, {cmdOK, cmdCancel, cmdHelp});
    connect(rdoOriginal, &QRadioButton::clicked, this, [this] { rdoOriginalClick(); });
    connect(rdoAnother, &QRadioButton::clicked, this, [this] { rdoAnotherClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelpClick(); });
}

int TfrmNew::ShowModal() {
    FormShow();
    return forms::ExecAbove(*this);
}

void TfrmNew::FormShow() {
    txtNewPlanName->clear();
    lstAnotherPlan->clear();
    const QComboBox& plans = *frmPlan().cmbPlanName;
    for (int i = 0; i < plans.count(); ++i) lstAnotherPlan->addItem(plans.itemText(i));
    rdoAnother->setEnabled(lstAnotherPlan->count() > 0);
    rdoOriginal->setChecked(true);
    lstAnotherPlan->setEnabled(false);
    if (lstAnotherPlan->count() > 0) lstAnotherPlan->setCurrentRow(0);
    // The dialog is reused: the name is typed first, whatever had the focus when it last closed.
    txtNewPlanName->setFocus();
}

void TfrmNew::rdoOriginalClick() {
    lstAnotherPlan->setEnabled(false);
}
void TfrmNew::rdoAnotherClick() {
    lstAnotherPlan->setEnabled(true);
}

std::vector<std::string> TfrmNew::ListedNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < lstAnotherPlan->count(); ++i)
        names.push_back(win::ToAnsi(lstAnotherPlan->item(i)->text()));
    return names;
}

void TfrmNew::cmdOKClick() {
    const std::string message = CheckNewPlanName(win::ToAnsi(NewPlanName()), ListedNames());
    if (!message.empty()) return ShowInfoDialog(message);
    if (rdoOriginal->isChecked()) {
        NewPlanSource = TemplatePath();
    } else {
        const QListWidgetItem* item = lstAnotherPlan->currentItem();
        const std::string fileName = item ? PlanFileName(win::ToAnsi(item->text())) : std::string();
        // An entry without a file starts from the template; one whose file lies outside the
        // user-data folder is not read.
        if (!fileName.empty() && !IsPlanFileName(fileName)) return ShowErrorDialog(kOutsidePlanFile);
        NewPlanSource = fileName.empty() ? TemplatePath() : UserDataDir + fileName;
    }
    CloseWith(kResultOK);
}

// A name added by an earlier New stays in the plan dialog's list, still new: cancelling this one
// leaves it so, and OK creates it.
void TfrmNew::cmdCancelClick() {
    CloseWith(kResultCancel);
}

void TfrmNew::cmdHelpClick() {
    forms::ApplicationHelpContext(nullptr, kHelpContext);
}

TfrmNew& frmNew() {
    static TfrmNew* form = new TfrmNew;
    return *form;
}

}  // namespace writer
