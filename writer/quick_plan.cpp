// The quick new plan of Ctrl+N: a plan made from the quick-plan file and the new-plan dialog. It
// is a plan of the catalogue under the name typed, with a file of its own: the quick-plan file is
// the installation's starting point and is only ever read.
#include <QApplication>
#include <QTreeWidget>

#include "platform/ole/control_site.h"
#include "platform/win/qt_text.h"
#include "writer/editfrm.h"
#include "writer/globals.h"
#include "writer/kelvordl.h"
#include "writer/newfrm.h"
#include "writer/plan_catalogue.h"
#include "writer/plan_files.h"
#include "writer/planfrm.h"

namespace writer {
namespace {
constexpr int kHeaderTag = 1000;
}

void TfrmEdit::New1Click() {
    if (PanelAll->isHidden()) {
        NewPlanFromDialog();
        plan_->Set("UnDoAction", 0);
        Outline1->update();
        return;
    }
    const DialogResult answer =
        ShowDialog("You already have a plan open.\n\nDo you want to save changes before continuing?",
                   DialogKind::Confirmation, DialogButtons::Yes | DialogButtons::No | DialogButtons::Cancel,
                   0, DialogButtons::Yes);
    if (answer != DialogResult::Yes && answer != DialogResult::No) return;
    if (answer == DialogResult::Yes && !mnuSaveClick()) return;
    PlanModified = false;
    PanelAll->hide();
    DisablePlanToolbar();
    DisablePlanMenus();
    NewPlanFromDialog();
    plan_->Set("UnDoAction", 0);
}

void TfrmEdit::NewPlanFromDialog() {
    // The name typed is checked against the catalogue as it is now.
    frmPlan().FormShow();
    if (frmNew().ShowModal() != kResultOK) return;
    const std::string name = win::ToAnsi(frmNew().NewPlanName());
    if (!NewPlanFileLeft()) return ShowErrorDialog(kCounterFullMessage);
    const std::string fileName =
        WritePlanEntry(name, frmPlan().DetailTexts()) ? TakeNewPlanFile(name) : std::string();
    if (fileName.empty()) return ShowErrorDialog("The plan catalogue could not be written.");
    PlanName = name;
    PlanPath = UserDataDir + fileName;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int top = 0; top < Outline1->topLevelItemCount(); ++top)
        Outline1->topLevelItem(top)->setExpanded(false);
    plan_->Set("WriteProtect", 0);
    plan_->Call("ClearAll");
    if (!LoadFile(*plan_, QuickPlanPath())) {
        plan_->Call("ClearAll");
        QApplication::restoreOverrideCursor();
        return ShowInfoDialog("An error occurred while trying to load the plan.");
    }
    PlanModified = true;
    plan_->SetText("FileName", PlanPath);
    plan_->Set("DataType", kDataTypePlan);
    plan_->Set("SelStart", 0);
    plan_->Set("SelLength", 0);
    plan_->Set("TagReadSelect", 1);
    plan_->FindHTag(kHeaderTag);
    plan_->Set("TagReadSelect", 0);
    plan_->Set("HTag", 0);
    plan_->SetText("SelText", "");
    SetPlanMargins(DefaultMargins);
    LayoutPage();
    FillPlanDetails();
    plan_->Set("SelStart", 0);
    plan_->Set("SelLength", 0);
    plan_->Set("ScrollVert", 0);
    EnablePlanToolbar();
    EnablePlanMenus();
    LayoutPage();
    // The plan's file comes into being at once, as for a plan made in "Open a plan".
    std::string error;
    const bool saved = SavePlan(error);
    setWindowTitle(QString::fromLatin1(PlanCaption(PlanName).c_str()));
    PanelAll->show();
    QApplication::restoreOverrideCursor();
    if (!saved) ReportFirstSaveFailed(error);
    activateWindow();
    Ryx321->setFocus();
}

}  // namespace writer
