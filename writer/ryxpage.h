// The page-setup dialog: the printer's paper, paper source and orientation, which change at once,
// and the plan's four margins in inches, which the caller gets only on Ok. A miniature of the page
// follows every change.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "writer/globals.h"

namespace writer {

class TfrmRYXPS : public QDialog {
  public:
    TfrmRYXPS();

    // Runs the dialog on the four margins; answers whether Ok accepted them (then they are replaced).
    bool PageSetup(float& left, float& right, float& top, float& bottom);

    // The paper's printable size in inches for the current orientation.
    QSizeF PaperInches() const;

    QComboBox* cbSize;
    QComboBox* cbSource;
    QRadioButton* rdoPortrait;
    QRadioButton* rdoLandscape;
    QLineEdit* txtLeftMargin;
    QLineEdit* txtTopMargin;
    QLineEdit* txtRightMargin;
    QLineEdit* txtBottomMargin;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QPushButton* cmdPrinter;
    QWidget* pnlMiniature;
    QFrame* pnlPaper;
    QFrame* pnlShadow;
    QWidget* pnlMargins;

    void FormShow();
    void cbSizeChange();
    void cbSourceChange();
    void OrientationClick();
    void cmdPrinterClick();
    void cmdOkClick();

  private:
    void FillPrinterLists();
    void DrawMiniature();
    void RestorePrinter();

    Margins WorkMargins;
    Margins passedMargins_;
    bool PageSetupAccepted = false;
    struct {
        int paper = 0;
        int source = 0;
        int orientation = 1;
    } SavedPrinterSettings;
};

// The single page-setup dialog, made on first use and kept for the life of the program (not owned).
TfrmRYXPS& frmRYXPS();

}  // namespace writer
