// The date picker "Calendar": a small window beside an edit box whose pick writes the date into it
// as day, month name and year ("5 March 1998"). Qt-side header.
#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <string>

namespace writer {

// The date text of a pick: "5 March 1998".
std::string DateText(const QDate& date);

class TfrmCal : public QWidget {
  public:
    TfrmCal();

    // Shows the picker beside edit, starting on the date the edit holds (today when it holds none).
    void ShowCalendarFor(QLineEdit& edit);

    QCalendarWidget* cal;
    QLabel* lblMonth;
    QLabel* lblYear;
    QPushButton* btnPrevMonth;
    QPushButton* btnNextMonth;
    QPushButton* btnPrevYear;
    QPushButton* btnNextYear;
    QPushButton* Button1;  // "OK"
    QPushButton* Button2;  // "Cancel"

    void calChange();
    void calDblClick();
    void Button2Click();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void calKeyDown(QKeyEvent* event);

    QPointer<QLineEdit> edit_;
};

// The single date picker, made on first use and kept for the life of the program (not owned).
TfrmCal& frmCal();

}  // namespace writer
