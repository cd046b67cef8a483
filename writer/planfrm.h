// The plan dialog "Open a plan": choose, create or delete a plan of the catalogue and review its
// details. OK hands the choice to the caller through PlanName, PlanPath and NewPlanFlag.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "writer/modal_result.h"
#include "writer/plan_catalogue.h"

namespace writer {

class TfrmPlan : public ResultDialog {
  public:
    TfrmPlan();

    // Shows the dialog modally; answers 1 for OK, 2 for Cancel.
    int ShowModal();

    // The edit box of a detail key (kPlanDetailKeys).
    QLineEdit* DetailBox(std::string_view key) const;
    // The eleven boxes' texts, keyed as the catalogue keys them.
    std::vector<PlanDetail> DetailTexts() const;

    QComboBox* cmbPlanName;
    QPushButton* cmdNew;
    QPushButton* cmdDelete;
    QGroupBox* Panel2;
    QPushButton* ExplorerButton1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    void FormShow();
    void cmbPlanNameChange();
    void cmdNewClick();
    void cmdDeleteClick();
    void cmdOKClick();
    void cmdCancelClick();
    void ExplorerButton1Click();
    void cmdHelpClick();

  private:
    void ApplyEnabling();
    void SelectFirst();
    void FillFromRegistration();
    std::vector<std::string> ListedNames() const;

    std::vector<QLineEdit*> details_;  // in the order of kPlanDetailKeys
};

// The single plan dialog, made on first use and kept for the life of the program (not owned).
TfrmPlan& frmPlan();

}  // namespace writer
