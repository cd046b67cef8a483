#include "writer/tipsfrm.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/forms/application_help.h"
#include "platform/win/ini_file.h"
#include "writer/globals.h"

namespace writer {
namespace {

constexpr int kTipsHelpContext = 5;

constexpr char kGuide[] =
    "Ctrl+B\tBold\nCtrl+I\tItalic\nCtrl+U\tUnderline\nCtrl+L\tAlign left\nCtrl+E\tCentre\n"
    "Ctrl+R\tAlign right\nCtrl+J\tJustify\n\n"
    "F7 / F8\tFirst and last section\nF5 / F6\tPrevious and next section\n"
    "F11 / F12\tPrevious and next blue text\n\n"
    "Blue text is for you to replace: double-click a choice such as [a/b/c] to keep one of them,\n"
    "and [DATE] to insert the date. Red notes are guidance and are not printed.";

}  // namespace

TfrmTips::TfrmTips()
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      chkDontShow(new QCheckBox("&Dont show this again", this)),
      cmdOk(new QPushButton("Ok", this)),
      cmdHelp(new QPushButton("&Help", this)) {
    setObjectName("TfrmTips");
    setWindowTitle("A quick guide to editing");
    setProperty("helpContext", kTipsHelpContext);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("A quick guide to editing", this));
    layout->addWidget(new QLabel(kGuide, this));
    layout->addWidget(chkDontShow);
    layout->addWidget(cmdOk);
    layout->addWidget(cmdHelp);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelpClick(); });
}

void TfrmTips::cmdOkClick() {
    if (chkDontShow->isChecked()) win::IniFile(kSettingsFile).WriteInteger(kWriterSection, "tips", 0);
    accept();
}

void TfrmTips::cmdHelpClick() {
    forms::ApplicationHelpContext(nullptr, kTipsHelpContext);
}

}  // namespace writer
