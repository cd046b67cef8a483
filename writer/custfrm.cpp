/*
 * The Options dialog, with pages for personal details, options and keytexts. ShowModal first runs
 * FormShow, which fills every field from the settings file (the URL from the global WebHome), so a
 * showing never keeps edits that an earlier Cancel dropped. Ok writes every field back, updates
 * WebHome and DefaultMargins, passes each keytext caption to showKeytextItem and then accepts.
 * done runs closed after both Ok and Cancel.
 */
#include "writer/custfrm.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/forms/application_help.h"
#include "platform/forms/dialog_stacking.h"
#include "platform/win/ini_file.h"
#include "platform/win/qt_text.h"
#include "writer/form_parts.h"
#include "writer/globals.h"
#include "writer/margin_edit.h"
#include "writer/startup_settings.h"

namespace writer {

namespace {

constexpr char kRegistration[] = "Registration";
constexpr char kWeb[] = "Web";
constexpr int kPersonalHelp = 41;
constexpr int kKeytextHelp = 40;

// One personal-details row: its caption, its key in the Registration section and the default
// states of its two check boxes.
struct DetailLine {
    const char* caption;
    const char* key;
    bool yourAddress;
    bool sender;
};

// Row order here is the order on the page and the numbering of the check-box keys: row 0 uses "a1"
// and "s1". Only NAME is ticked for Sender by default, and COMPANY and ADDRESS1 to ADDRESS5 for
// Your Address.
constexpr DetailLine kDetailLines[10] = {
    {"&Name", "NAME", false, true},         {"&Company", "COMPANY", true, false},
    {"Address&1", "ADDRESS1", true, false}, {"Address&2", "ADDRESS2", true, false},
    {"Address&3", "ADDRESS3", true, false}, {"Address&4", "ADDRESS4", true, false},
    {"Address&5", "ADDRESS5", true, false}, {"&Phone", "PHONE", false, false},
    {"&Fax", "FAX", false, false},          {"&Email", "EMAIL", false, false},
};

// The limit caps what can be typed: 10 for a margin, 250 for a detail or the URL, 100 for a
// keytext.
QLineEdit* Edit(QWidget* parent, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    return edit;
}

}  // namespace

TfrmCust::TfrmCust()
    : txtMarginL(Edit(this, 10)),
      txtMarginR(Edit(this, 10)),
      txtMarginT(Edit(this, 10)),
      txtMarginB(Edit(this, 10)),
      txtURL(Edit(this, 250)),
      chkTips(new QCheckBox("&Show tips on startup", this)),
      pages(new QTabWidget(this)),
      cmdOk(new QPushButton("Ok", this)),
      cmdCancel(new QPushButton("Cancel", this)),
      cmdHelp(new QPushButton("&Help", this)) {
    setWindowTitle("Options");
    pages->addTab(PersonalPage(), "Personal Details");
    pages->addTab(OptionsPage(), "Options");
    pages->addTab(KeytextPage(), "Keytext");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    // F1 opens the help of the page shown.
    setProperty("helpContext", HelpContext());
    connect(pages, &QTabWidget::currentChanged, this, [this] { setProperty("helpContext", HelpContext()); });
    AddButtonRow(*layout, {cmdOk, cmdCancel, cmdHelp});
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    // Cancel rejects without writing anything.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelpClick(); });
}

QWidget* TfrmCust::PersonalPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel("Your Address", page), 0, 2);
    grid->addWidget(new QLabel("Sender", page), 0, 3);
    // Row 0 holds the check-box headings, so detail line n sits on grid row n+1.
    for (int line = 0; line < 10; ++line) {
        auto* label = new QLabel(kDetailLines[line].caption, page);
        details[line] = Edit(page, 250);
        label->setBuddy(details[line]);
        a[line] = new QCheckBox(page);
        a[line]->setObjectName(QString("a%1").arg(line + 1));
        s[line] = new QCheckBox(page);
        s[line]->setObjectName(QString("s%1").arg(line + 1));
        grid->addWidget(label, line + 1, 0);
        grid->addWidget(details[line], line + 1, 1);
        grid->addWidget(a[line], line + 1, 2);
        grid->addWidget(s[line], line + 1, 3);
    }
    return page;
}

QWidget* TfrmCust::OptionsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    QGroupBox* margins =
        MarginGroup(page, "Default Margins (Inches)", txtMarginL, txtMarginT, txtMarginR, txtMarginB);
    for (QLineEdit* edit : {txtMarginL, txtMarginR, txtMarginT, txtMarginB}) SetUpMarginEdit(*edit);
    auto* internet = new QGroupBox("Internet", page);
    auto* internetForm = new QFormLayout(internet);
    internetForm->addRow("&Kelvor URL", txtURL);
    auto* tips = new QGroupBox("Tips", page);
    auto* tipsLayout = new QVBoxLayout(tips);
    tipsLayout->addWidget(chkTips);
    for (QWidget* group :
         {static_cast<QWidget*>(margins), static_cast<QWidget*>(internet), static_cast<QWidget*>(tips)})
        layout->addWidget(group);
    return page;
}

QWidget* TfrmCust::KeytextPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    for (int index = 0; index < 10; ++index) {
        keytexts[index] = Edit(page, 100);
        // The mnemonic is (index+1)%10, so index 0 is "Keytext &1" and index 9 is "Keytext &0", in
        // the order of the keys on the keyboard.
        form->addRow(QString("Keytext &%1").arg((index + 1) % 10), keytexts[index]);
    }
    return page;
}

int TfrmCust::ShowModal() {
    // The fields are reloaded at every showing, before the dialog runs.
    FormShow();
    return forms::ExecAbove(*this);
}

void TfrmCust::FormShow() {
    const win::IniFile settings(kSettingsFile);
    for (int line = 0; line < 10; ++line) {
        const DetailLine& detail = kDetailLines[line];
        // A missing key shows an empty field.
        details[line]->setText(win::FromAnsi(settings.ReadString(kRegistration, detail.key, "")));
        // A check box with no stored value takes its default from the table row.
        a[line]->setChecked(
            settings.ReadBool(kWriterSection, "a" + std::to_string(line + 1), detail.yourAddress));
        s[line]->setChecked(settings.ReadBool(kWriterSection, "s" + std::to_string(line + 1), detail.sender));
    }
    // A margin with no stored value shows "1".
    txtMarginL->setText(win::FromAnsi(settings.ReadString(kWriterSection, "MarginL", "1")));
    txtMarginR->setText(win::FromAnsi(settings.ReadString(kWriterSection, "MarginR", "1")));
    txtMarginT->setText(win::FromAnsi(settings.ReadString(kWriterSection, "MarginT", "1")));
    txtMarginB->setText(win::FromAnsi(settings.ReadString(kWriterSection, "MarginB", "1")));
    for (int index = 0; index < 10; ++index)
        keytexts[index]->setText(win::FromAnsi(settings.ReadString(kWriterSection, KeytextKey(index), "")));
    // Tips show as on only when the stored value is exactly 1, so a missing value reads as off.
    chkTips->setChecked(settings.ReadInteger(kWriterSection, "tips", 0) == 1);
    // The URL comes from the global WebHome, which Ok writes under "Home" in the Web section.
    txtURL->setText(win::FromAnsi(WebHome));
}

void TfrmCust::cmdOkClick() {
    // Every field is written to the file before the in-memory state is updated.
    win::IniFile settings(kSettingsFile);
    for (int line = 0; line < 10; ++line) {
        settings.WriteString(kRegistration, kDetailLines[line].key, win::ToAnsi(details[line]->text()));
        settings.WriteBool(kWriterSection, "a" + std::to_string(line + 1), a[line]->isChecked());
        settings.WriteBool(kWriterSection, "s" + std::to_string(line + 1), s[line]->isChecked());
    }
    settings.WriteString(kWriterSection, "MarginL", win::ToAnsi(txtMarginL->text()));
    settings.WriteString(kWriterSection, "MarginR", win::ToAnsi(txtMarginR->text()));
    settings.WriteString(kWriterSection, "MarginT", win::ToAnsi(txtMarginT->text()));
    settings.WriteString(kWriterSection, "MarginB", win::ToAnsi(txtMarginB->text()));
    // WebHome takes the new address first and then writes it, so reading it and the file agree.
    WebHome = win::ToAnsi(txtURL->text());
    settings.WriteString(kWeb, "Home", WebHome);
    settings.WriteInteger(kWriterSection, "tips", chkTips->isChecked() ? 1 : 0);
    for (int index = 0; index < 10; ++index)
        settings.WriteString(kWriterSection, KeytextKey(index), win::ToAnsi(keytexts[index]->text()));

    // The default margins are parsed from the texts just as written, in the order left, right,
    // top, bottom.
    DefaultMargins = {MarginFromText(txtMarginL->text()), MarginFromText(txtMarginR->text()),
                      MarginFromText(txtMarginT->text()), MarginFromText(txtMarginB->text())};
    for (int index = 0; index < 10; ++index) {
        // The trimmed text decides the menu item: a keytext of only spaces is still written as
        // typed, but its item is hidden.
        const QString caption = keytexts[index]->text().trimmed();
        if (showKeytextItem) showKeytextItem(index, caption, !caption.isEmpty());
    }
    // accept() comes last, and through done it then runs closed.
    accept();
}

int TfrmCust::HelpContext() const {
    // Only the Keytext page, index 2, has its own help context; the Personal Details and Options
    // pages share one.
    return pages->currentIndex() == 2 ? kKeytextHelp : kPersonalHelp;
}

void TfrmCust::cmdHelpClick() {
    forms::ApplicationHelpContext(nullptr, HelpContext());
}

// The base class runs first, so closed sees the dialog already closed, whether by Ok, Cancel, Esc
// or the close box.
void TfrmCust::done(int result) {
    QDialog::done(result);
    if (closed) closed();
}

TfrmCust& frmCust() {
    // The dialog has no parent and is never deleted, so the settings read at each showing are the
    // only state it carries between showings.
    static TfrmCust* form = new TfrmCust;
    return *form;
}

}  // namespace writer
