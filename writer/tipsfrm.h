// "A quick guide to editing": the editing short-cuts, shown after a plan is opened until the user
// asks not to see it again. Qt-side header.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

namespace writer {

class TfrmTips : public QDialog {
  public:
    TfrmTips();

    QCheckBox* chkDontShow;
    QPushButton* cmdOk;
    QPushButton* cmdHelp;

    void cmdOkClick();
    void cmdHelpClick();
};

}  // namespace writer
