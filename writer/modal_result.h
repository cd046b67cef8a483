// The plan dialogs end with OK or Cancel. Esc and the close box always mean Cancel: an earlier OK
// must never be repeated by them, since OK writes the catalogue and opens (or creates) a plan.
#pragma once

#include <QCloseEvent>
#include <QDialog>

namespace writer {

inline constexpr int kResultOK = 1;
inline constexpr int kResultCancel = 2;

class ResultDialog : public QDialog {
  public:
    using QDialog::QDialog;

    // Closes with the result, which the dialog's exec() answers.
    void CloseWith(int result) { done(result); }

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (isVisible()) Cancelled();
    }
    void reject() override { Cancelled(); }
    // What Esc and the close box do: the dialog's own Cancel.
    virtual void Cancelled() { CloseWith(kResultCancel); }
};

}  // namespace writer
