/*
 * A modal spelling dialog. Its fields and suggestion list are filled by the caller, and each of
 * its five buttons ends it with its own answer code through done. Clicking a suggestion copies it
 * into "Change To", and a double click also answers Change. ShowModal turns a rejection into the
 * Cancel answer, so callers only ever see the five codes.
 */
#include "writer/dicfrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/forms/dialog_stacking.h"

namespace writer {
namespace {

constexpr int kSpellingHelpContext = 44;

}  // namespace

TfrmDic::TfrmDic()
    : txtWrong(new QLineEdit(this)),
      txtRight(new QLineEdit(this)),
      lstSuggestions(new QListWidget(this)),
      cmdIgnore(new QPushButton("&Ignore", this)),
      cmdIgnoreAll(new QPushButton("I&gnore All", this)),
      cmdChange(new QPushButton("&Change", this)),
      cmdAdd(new QPushButton("&Add", this)),
      cmdCancel(new QPushButton("Cancel", this)) {
    setObjectName("TfrmDic");
    setWindowTitle("Spelling");
    // The help property carries the spelling topic's context for F1.
    setProperty("helpContext", kSpellingHelpContext);
    setModal(true);
    txtWrong->setObjectName("txtWrong");
    txtRight->setObjectName("txtRight");
    lstSuggestions->setObjectName("lstSuggestions");
    // As the default button, Change answers when Return is pressed in a field.
    cmdChange->setDefault(true);

    auto* fields = new QGridLayout();
    const auto label = [this](const char* caption, QWidget* buddy) {
        auto* text = new QLabel(caption, this);
        text->setBuddy(buddy);
        return text;
    };
    fields->addWidget(label("&Not in Dictionary:", txtWrong), 0, 0);
    fields->addWidget(txtWrong, 1, 0);
    fields->addWidget(label("&Change To:", txtRight), 2, 0);
    fields->addWidget(txtRight, 3, 0);
    fields->addWidget(label("&Suggestions:", lstSuggestions), 4, 0);
    fields->addWidget(lstSuggestions, 5, 0);
    auto* buttons = new QVBoxLayout();
    for (QPushButton* button : {cmdIgnore, cmdIgnoreAll, cmdChange, cmdAdd, cmdCancel})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addLayout(fields, 0, 0);
    layout->addLayout(buttons, 0, 1);

    // Every answer code is nonzero, so none of them can be mistaken for QDialog::Rejected; Change
    // shares the value 1 with QDialog::Accepted.
    connect(cmdChange, &QPushButton::clicked, this, [this] { done(kSpellChange); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(kSpellCancel); });
    connect(cmdIgnore, &QPushButton::clicked, this, [this] { done(kSpellIgnore); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { done(kSpellAdd); });
    connect(cmdIgnoreAll, &QPushButton::clicked, this, [this] { done(kSpellIgnoreAll); });
    // A single click only fills "Change To", so the text can still be edited before an answer.
    connect(lstSuggestions, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { txtRight->setText(item->text()); });
    // A double click fills the field and answers Change at once.
    connect(lstSuggestions, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        txtRight->setText(item->text());
        done(kSpellChange);
    });
}

int TfrmDic::ShowModal() {
    // Esc and the close box answer Cancel.
    const int result = forms::ExecAbove(*this);
    // Rejected is 0 and is mapped to Cancel; every other result passes through unchanged, so
    // Ignore All gives 8.
    return result == QDialog::Rejected ? kSpellCancel : result;
}

TfrmDic& frmDic() {
    // The dialog has no parent and is never deleted, so its fields keep their last contents until
    // the caller sets them again.
    static TfrmDic* form = new TfrmDic();
    return *form;
}

}  // namespace writer
