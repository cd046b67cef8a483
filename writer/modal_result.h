// The plan dialogs keep their last result between showings and close only with a result of OK or
// Cancel: the close box does nothing before the first OK or Cancel and afterwards ends the dialog
// with the earlier result.
#pragma once

#include <QCloseEvent>
#include <QDialog>

namespace writer {

inline constexpr int kResultOK = 1;
inline constexpr int kResultCancel = 2;

class ResultDialog : public QDialog {
  public:
    using QDialog::QDialog;

    int StoredResult() const { return result_; }
    // Stores the result and closes with it.
    void CloseWith(int result) {
        result_ = result;
        done(result);
    }

  protected:
    bool FormCloseQuery() const { return result_ == kResultOK || result_ == kResultCancel; }
    void closeEvent(QCloseEvent* event) override {
        if (!FormCloseQuery()) return event->ignore();
        event->accept();
        done(result_);
    }
    void reject() override {
        if (FormCloseQuery()) done(result_);
    }

  private:
    int result_ = 0;
};

}  // namespace writer
