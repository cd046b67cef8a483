// The printer set-up dialog ("Print Setup"): which printer the program prints on, with what it is
// and where its output goes, and the paper, paper source and orientation. Nothing of a print job
// (pages, copies, order) belongs here. Qt-side header, for this folder only.
#pragma once

#include <QDialog>
#include <QList>
#include <QPageSize>

#include "platform/win/printer.h"

class QComboBox;
class QLabel;
class QRadioButton;

namespace win {

class PrintSetupDialog : public QDialog {
  public:
    // Shows the session's printer, paper and orientation; accepting makes the choices the session's.
    explicit PrintSetupDialog(QWidget* owner);

    QComboBox* cmbName;
    QLabel* lblStatus;
    QLabel* lblType;
    QLabel* lblWhere;
    QLabel* lblComment;
    QComboBox* cmbSize;
    QComboBox* cmbSource;
    QRadioButton* rdoPortrait;
    QRadioButton* rdoLandscape;

  private:
    // Describes the printer chosen in the Name list and fills the paper sizes it offers.
    void NameChange();
    void Accept();

    QList<PrinterDescription> printers_;
    QList<QPageSize> papers_;
};

}  // namespace win
