/*
 * Builds the frameless tips dialog: a title, a two-column grid of short-cut keys and their
 * meanings, a note on blue and red text, then the check box and the Ok and Help buttons. Ok writes
 * tips=0 to the writer section of the settings file only when the box is checked, and then accepts
 * the dialog. Help opens the application's help at the same context number that is stored in the
 * dialog's helpContext property.
 */
#include "writer/tipsfrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/forms/application_help.h"
#include "platform/win/ini_file.h"
#include "writer/globals.h"

namespace writer {
namespace {

// This one value is both the dialog's helpContext property and the number the Help button passes,
// so the two cannot drift apart.
constexpr int kTipsHelpContext = 5;

// The short-cuts, key and meaning; an empty key leaves a gap between groups.
constexpr struct {
    const char* keys;
    const char* meaning;
} kShortcuts[] = {{"Ctrl+B", "Bold"},
                  {"Ctrl+I", "Italic"},
                  {"Ctrl+U", "Underline"},
                  {"Ctrl+L", "Align left"},
                  {"Ctrl+E", "Centre"},
                  {"Ctrl+R", "Align right"},
                  {"Ctrl+J", "Justify"},
                  {"", ""},
                  {"F7 / F8", "First and last section"},
                  {"F5 / F6", "Previous and next section"},
                  {"F11 / F12", "Previous and next blue text"}};

constexpr char kConventions[] =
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
    // Keys in a column of their own, so that a long key never runs into its meaning.
    auto* keys = new QGridLayout;
    keys->setHorizontalSpacing(16);
    keys->setVerticalSpacing(0);
    int row = 0;
    // Each entry takes one row, so the blank entry becomes a row of two empty labels; with no
    // vertical spacing, that row is the only gap between the groups.
    for (const auto& shortcut : kShortcuts) {
        keys->addWidget(new QLabel(shortcut.keys, this), row, 0);
        keys->addWidget(new QLabel(shortcut.meaning, this), row++, 1);
    }
    // Column 1 takes all extra width, so the key column stays as wide as its widest key, for
    // example "F11 / F12".
    keys->setColumnStretch(1, 1);
    layout->addLayout(keys);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(kConventions, this));
    layout->addWidget(chkDontShow);
    layout->addWidget(cmdOk);
    layout->addWidget(cmdHelp);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelpClick(); });
}

void TfrmTips::cmdOkClick() {
    // When the box is unchecked nothing is written, so the existing setting is left as it is.
    if (chkDontShow->isChecked()) win::IniFile(kSettingsFile).WriteInteger(kWriterSection, "tips", 0);
    accept();
}

void TfrmTips::cmdHelpClick() {
    forms::ApplicationHelpContext(nullptr, kTipsHelpContext);
}

}  // namespace writer
