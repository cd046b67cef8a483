// The quick new plan of Ctrl+N: a plan made from the quick-plan file and the new-plan dialog,
// without an entry in the catalogue; Save writes it back to the quick-plan file.
#include <QApplication>
#include <QTreeWidget>

#include "platform/ole/control_site.h"
#include "writer/editfrm.h"
#include "writer/kelvordl.h"
#include "writer/newfrm.h"
#include "writer/plan_files.h"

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
    if (frmNew().ShowModal() != kResultOK) return;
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
    PanelAll->show();
    QApplication::restoreOverrideCursor();
    Ryx321->setFocus();
}

}  // namespace writer
