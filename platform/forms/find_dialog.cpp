/*
 * A modeless find or replace box whose buttons call the handlers OnFind and OnReplace. options_
 * holds the flags set through SetOptions; Options() replaces the case and whole-word bits with the
 * check boxes' states. Run sets frReplace or frReplaceAll only while a handler runs, so the
 * handler can tell which button was pressed. The replace field and buttons exist only when asked
 * for at construction and stay null otherwise, which the tab order, enabling and ReplaceText all
 * allow for.
 */
#include "platform/forms/find_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <initializer_list>

#include "platform/forms/dialog_stacking.h"

namespace forms {

TFindDialog::TFindDialog(QWidget* owner, bool withReplace)
    : QDialog(owner),
      findText(new QLineEdit(this)),
      matchCase(new QCheckBox("Match &case", this)),
      wholeWord(new QCheckBox("Match &whole word only", this)),
      findNext(new QPushButton("&Find Next", this)),
      cancel(new QPushButton("Cancel", this)) {
    setObjectName(withReplace ? "dlgReplace" : "dlgFind");
    setWindowTitle(withReplace ? "Replace" : "Find");
    setModal(false);
    findText->setObjectName("findText");
    findNext->setObjectName("findNext");
    findNext->setDefault(true);
    // The text starts empty; the textChanged connection enables the button once there is text.
    findNext->setEnabled(false);

    auto* fields = new QGridLayout();
    auto* findLabel = new QLabel("Fi&nd what:", this);
    findLabel->setBuddy(findText);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(findText, 0, 1);
    if (withReplace) {
        replaceText = new QLineEdit(this);
        replaceText->setObjectName("replaceText");
        auto* replaceLabel = new QLabel("Re&place with:", this);
        replaceLabel->setBuddy(replaceText);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(replaceText, 1, 1);
    }
    fields->addWidget(wholeWord, 2, 0, 1, 2);
    fields->addWidget(matchCase, 3, 0, 1, 2);

    auto* buttons = new QVBoxLayout();
    buttons->addWidget(findNext);
    if (withReplace) {
        replace = new QPushButton("&Replace", this);
        replace->setObjectName("replace");
        replaceAll = new QPushButton("Replace &All", this);
        replaceAll->setObjectName("replaceAll");
        buttons->addWidget(replace);
        buttons->addWidget(replaceAll);
        connect(replace, &QPushButton::clicked, this, [this] { Run(OnReplace, frReplace); });
        connect(replaceAll, &QPushButton::clicked, this, [this] { Run(OnReplace, frReplaceAll); });
    }
    buttons->addWidget(cancel);
    buttons->addStretch();
    // Tab goes down the fields, then down the buttons, as the boxes are laid out.
    QWidget* previous = findText;
    // Without replace, the replace entries are null and are skipped, and previous moves only onto
    // real widgets.
    for (QWidget* next : std::initializer_list<QWidget*>{replaceText, wholeWord, matchCase, findNext, replace,
                                                         replaceAll, cancel}) {
        if (next == nullptr) continue;
        setTabOrder(previous, next);
        previous = next;
    }

    auto* layout = new QGridLayout(this);
    layout->addLayout(fields, 0, 0);
    layout->addLayout(buttons, 0, 1);

    connect(findText, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Every find and replace button is enabled exactly when the text is not empty; null
        // replace buttons are skipped.
        for (QPushButton* button : {findNext, replace, replaceAll})
            if (button != nullptr) button->setEnabled(!text.isEmpty());
    });
    connect(findNext, &QPushButton::clicked, this, [this] { Run(OnFind, 0); });
    connect(cancel, &QPushButton::clicked, this, [this] { hide(); });
    // Both boxes start unchecked, since frDown carries neither match bit.
    SetOptions(frDown);
}

QString TFindDialog::ReplaceText() const {
    return replaceText != nullptr ? replaceText->text() : QString();
}

unsigned TFindDialog::Options() const {
    // Every other flag of options_ is kept, such as the direction or a replace flag during a run.
    unsigned options = options_ & ~(frMatchCase | frWholeWord);
    if (matchCase->isChecked()) options |= frMatchCase;
    if (wholeWord->isChecked()) options |= frWholeWord;
    return options;
}

void TFindDialog::SetOptions(unsigned options) {
    options_ = options;
    matchCase->setChecked((options & frMatchCase) != 0);
    wholeWord->setChecked((options & frWholeWord) != 0);
    // The whole-word box is only hidden: a check already set still adds frWholeWord in Options().
    wholeWord->setVisible((options & frHideWholeWord) == 0);
}

void TFindDialog::Execute() {
    ShowAbove(*this);
    // The focus goes to the text after showing, each time the dialog is opened.
    findText->setFocus();
}

void TFindDialog::Run(const std::function<void()>& handler, unsigned extra) {
    // This guard holds even when a button would be enabled: nothing runs with an empty text.
    if (!handler || findText->text().isEmpty()) return;
    // Any stale replace flag is cleared before extra is added; Find Next passes 0. For example,
    // with frDown set, Replace All runs its handler with frDown|frReplaceAll and leaves frDown.
    options_ = (options_ & ~(frReplace | frReplaceAll)) | extra;
    handler();
    // Afterwards Options() read outside a run carries no replace flag.
    options_ &= ~(frReplace | frReplaceAll);
}

}  // namespace forms
