// The desktop's non-modal find and replace dialogs as a program places them on a form: the search
// text, the replacement, the option flags, and the handlers that a button press runs. Qt-side header.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <functional>

namespace forms {

// Option flags of the two dialogs.
enum FindOption : unsigned {
    frDown = 0x1,
    frWholeWord = 0x2,
    frMatchCase = 0x4,
    frReplace = 0x10,     // set while OnReplace runs for Replace
    frReplaceAll = 0x20,  // set while OnReplace runs for Replace All
    frHideUpDown = 0x4000,
    frHideWholeWord = 0x8000,
};

class TFindDialog : public QDialog {
  public:
    // withReplace makes the replace dialog: a replacement box and the Replace and Replace All buttons.
    TFindDialog(QWidget* owner, bool withReplace);

    QString FindText() const { return findText->text(); }
    QString ReplaceText() const;
    unsigned Options() const;
    void SetOptions(unsigned options);

    // Shows the dialog without blocking, or brings it to the front when it is shown already.
    void Execute();
    void CloseDialog() { hide(); }

    // "Find Next": the search text is not empty (the button is disabled otherwise).
    std::function<void()> OnFind;
    // "Replace" or "Replace All"; Options() tells which.
    std::function<void()> OnReplace;

    QLineEdit* findText;
    QLineEdit* replaceText = nullptr;
    QCheckBox* matchCase;
    QCheckBox* wholeWord;
    QPushButton* findNext;
    QPushButton* replace = nullptr;
    QPushButton* replaceAll = nullptr;
    QPushButton* cancel;

  private:
    void Run(const std::function<void()>& handler, unsigned extra);

    unsigned options_ = frDown;
};

}  // namespace forms
