// The new-plan dialog "Create a new plan": the new plan's name and what it starts from.
#pragma once

#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "writer/modal_result.h"

namespace writer {

class TfrmNew : public ResultDialog {
  public:
    TfrmNew();

    // Shows the dialog modally; answers 1 for OK, 2 for Cancel.
    int ShowModal();

    QLineEdit* txtNewPlanName;
    QRadioButton* rdoOriginal;
    QRadioButton* rdoAnother;
    QListWidget* lstAnotherPlan;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    // The typed name without the blanks around it, as the catalogue keeps it.
    QString NewPlanName() const { return txtNewPlanName->text().trimmed(); }

    void FormShow();
    void rdoOriginalClick();
    void rdoAnotherClick();
    void cmdOKClick();
    void cmdCancelClick();
    void cmdHelpClick();

  protected:
    void Cancelled() override { cmdCancelClick(); }

  private:
    std::vector<std::string> ListedNames() const;
};

// The single new-plan dialog, made on first use and kept for the life of the program (not owned).
TfrmNew& frmNew();

}  // namespace writer
