// The About box.
#pragma once

#include <QDialog>

class QPushButton;

namespace sheet {

// The product's picture, as the About box and the splash form show it; owned by parent.
QWidget* ProductPicture(QWidget* parent, int height);

class TfrmAbout : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdHelp = nullptr;
};

// The program's single About box, made on first use (not owned by the caller).
TfrmAbout& frmAbout();

}  // namespace sheet
