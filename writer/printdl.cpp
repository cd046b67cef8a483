/*
 * Builds the single "Printing" progress window: centred labels read "Printing" and "on the", then
 * the printer, port and page labels that the print command fills in, above a Cancel button that
 * stays disabled.
 */
#include "writer/printdl.h"

#include <QVBoxLayout>

namespace writer {

Tprintdl::Tprintdl()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      lblPrinter(new QLabel(this)),
      lblPort(new QLabel(this)),
      lblPage(new QLabel(this)),
      cmdCancel(new QPushButton("Cancel", this)) {
    setObjectName("Tprintdl");
    setWindowTitle("Printing");
    setProperty("helpContext", 0);
    lblPrinter->setObjectName("lblPrinter");
    lblPort->setObjectName("lblPort");
    lblPage->setObjectName("lblPage");
    cmdCancel->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    for (QLabel* label :
         {new QLabel("Printing", this), new QLabel("on the", this), lblPrinter, lblPort, lblPage}) {
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
    }
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
}

Tprintdl& printdl() {
    static Tprintdl* form = new Tprintdl();
    return *form;
}

}  // namespace writer
