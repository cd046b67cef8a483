// The status panel of a program's main window: the states of the lock keys, the date and the time,
// kept up to date by the panel itself while it is shown. The program only shows or hides it.
#pragma once

#include <QStatusBar>
#include <QTimer>

class QLabel;

namespace forms {

class StatusPanel : public QStatusBar {
  public:
    explicit StatusPanel(QWidget* parent);

    // The panels, children owned by the status panel.
    QLabel* capsLock;
    QLabel* numLock;
    QLabel* scrollLock;
    QLabel* date;
    QLabel* time;

    // Reads the keys and the clock now.
    void Refresh();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTimer clock_;
};

}  // namespace forms
