// The About box and the splash form shown while the program starts.
#pragma once

#include <QDialog>
#include <QWidget>

class QPushButton;

namespace sheet {

class TfrmAbout : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdHelp = nullptr;
};

// The program's single About box, made on first use (not owned by the caller).
TfrmAbout& frmAbout();

class TfrmSplash : public QWidget {
    Q_OBJECT

  public:
    TfrmSplash();
};

}  // namespace sheet
