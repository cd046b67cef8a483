// The new-spreadsheet wizard that File New shows: blank, last saved file or a template chosen by
// industry and business type.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QLabel;

namespace sheet {

class TfrmNewSpread : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmNewSpread(QWidget* parent = nullptr);

    QWidget* pnlFirst = nullptr;
    QWidget* pnlTemplate = nullptr;
    QRadioButton *rdoTemplate = nullptr, *rdoBlank = nullptr, *rdoLast = nullptr;
    QLabel* lblLastSaved = nullptr;
    QPushButton *cmdOk = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;
    QRadioButton *rdoManufacturing = nullptr, *rdoService = nullptr;
    QRadioButton *rdoCompany = nullptr, *rdoPartnership = nullptr, *rdoSoleTrader = nullptr;
    QCheckBox* Launch = nullptr;
    QPushButton *cmdTemplateOk = nullptr, *cmdTemplateCancel = nullptr, *cmdTemplateHelp = nullptr,
                *cmdBack = nullptr;

    void FormShow();
    void cmdOkClick();
    void cmdTemplateOkClick();
    void cmdCancelClick();
    void cmdBackClick();
    void SaveLaunchWizardChoice();

  signals:
    void Opened();  // the form is shown and waits for the user

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;
};

// The program's single wizard, made on first use (not owned by the caller).
TfrmNewSpread& frmNewSpread();

}  // namespace sheet
