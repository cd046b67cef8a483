/*
 * Builds the About dialog and the product picture it shares with the splash form. frmAbout creates
 * one dialog on its first call and returns that same one afterwards. The dialog's OK button
 * accepts it, and its Help button opens help without closing the box.
 */
#include "sheet/aboutfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/application_help.h"
#include "sheet/help_key.h"

namespace sheet {

QWidget* ProductPicture(QWidget* parent, int height) {
    auto* picture = new QLabel("Kelvor", parent);
    QFont font = picture->font();
    // The point size is a quarter of the requested height: the About box's 64 gives 16 points.
    font.setPointSize(height / 4);
    font.setBold(true);
    picture->setFont(font);
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About");
    // This is the same help context number that the Help button passes.
    BindHelpKey(*this, [] { return 4; });
    auto* column = new QVBoxLayout(this);
    column->addWidget(ProductPicture(this, 64));
    column->addWidget(new QLabel("Business Plan 4.0", this));
    column->addWidget(new QLabel("V4.015- 32", this));
    auto* row = new QHBoxLayout;
    cmdOk = new QPushButton("&OK", this);
    cmdHelp = new QPushButton("&Help", this);
    cmdOk->setDefault(true);
    // Without this, Help would become the default button while it has focus, and Enter would open
    // help instead of closing the box.
    cmdHelp->setAutoDefault(false);
    row->addWidget(cmdOk);
    row->addWidget(cmdHelp);
    column->addLayout(row);
    // Enter presses the default OK and Esc rejects: both close the box.
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    // The help call gets no owner window and leaves the dialog open.
    connect(cmdHelp, &QPushButton::clicked, this, [] { forms::ApplicationHelpContext(nullptr, 4); });
}

TfrmAbout& frmAbout() {
    // The dialog has no parent and is never deleted, so it lasts for the rest of the program.
    static TfrmAbout* about = new TfrmAbout;
    return *about;
}

}  // namespace sheet
