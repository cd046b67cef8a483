// "Spelling": the word not in the dictionary, the suggestions and the answer that the spelling check
// acts on. Qt-side header.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace writer {

// The dialog's answers.
inline constexpr int kSpellChange = 1;
inline constexpr int kSpellCancel = 2;
inline constexpr int kSpellIgnore = 5;
inline constexpr int kSpellAdd = 6;
inline constexpr int kSpellIgnoreAll = 8;

class TfrmDic : public QDialog {
  public:
    TfrmDic();

    // Shows the dialog modally and answers one of the results above.
    int ShowModal();

    QLineEdit* txtWrong;
    QLineEdit* txtRight;
    QListWidget* lstSuggestions;
    QPushButton* cmdIgnore;
    QPushButton* cmdIgnoreAll;
    QPushButton* cmdChange;
    QPushButton* cmdAdd;
    QPushButton* cmdCancel;
};

// The single spelling dialog, made on first use and kept for the life of the program (not owned).
TfrmDic& frmDic();

}  // namespace writer
