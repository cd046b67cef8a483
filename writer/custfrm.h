// The Options dialog: the user's personal details, default margins, home page, tips and the ten
// keytexts, read from the settings file at every showing and written back on Ok.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <functional>

namespace writer {

class TfrmCust : public QDialog {
  public:
    TfrmCust();

    // Shows the dialog modally.
    int ShowModal();

    // The keytext edits in the order keytext1 ... keytext9, keytext0.
    std::array<QLineEdit*, 10> keytexts{};
    std::array<QLineEdit*, 10> details{};  // NAME ... EMAIL
    std::array<QCheckBox*, 10> a{};        // "Your Address"
    std::array<QCheckBox*, 10> s{};        // "Sender"
    QLineEdit* txtMarginL;
    QLineEdit* txtMarginR;
    QLineEdit* txtMarginT;
    QLineEdit* txtMarginB;
    QLineEdit* txtURL;
    QCheckBox* chkTips;
    QTabWidget* pages;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    // The editor's keytext menu item number index (0 for keytext1 ... 9 for keytext0): shown with
    // the caption, or hidden with its caption kept.
    std::function<void(int index, const QString& caption, bool shown)> showKeytextItem;
    // Runs whenever the dialog closes (the editor repaints its ruler).
    std::function<void()> closed;

    void FormShow();
    void cmdOkClick();
    void cmdHelpClick();
    int HelpContext() const;

  protected:
    void done(int result) override;

  private:
    QWidget* PersonalPage();
    QWidget* OptionsPage();
    QWidget* KeytextPage();
};

// The single Options dialog, made on first use and kept for the life of the program (not owned).
TfrmCust& frmCust();

}  // namespace writer
