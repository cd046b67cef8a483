// "Printing": the small window that says which printer the plan goes to and which page is being
// printed. Qt-side header.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace writer {

class Tprintdl : public QDialog {
  public:
    Tprintdl();

    QLabel* lblPrinter;
    QLabel* lblPort;
    QLabel* lblPage;
    QPushButton* cmdCancel;  // always disabled: a started print runs to its end
};

// The single progress window, made on first use and kept for the life of the program (not owned).
Tprintdl& printdl();

}  // namespace writer
