/*
 * A pop-up date picker over a calendar grid, with its own month and year header. The constructor
 * builds the widgets and sends every child's keys through eventFilter. ShowCalendarFor remembers
 * the target edit, places the picker beside it and starts on the edit's date. calChange keeps the
 * labels and the shown page on the selected date. A pick (double click, OK or Return) closes the
 * picker and writes the date text into the remembered edit, while Cancel or Esc only closes it.
 */
#include "writer/calfrm.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/forms/dialog_stacking.h"
#include "platform/win/qt_text.h"

namespace writer {

// The C locale keeps the month name English whatever the system locale is, and "d" leaves single
// days unpadded, as in "5 March 1998".
std::string DateText(const QDate& date) {
    return win::ToAnsi(QLocale::c().toString(date, "d MMMM yyyy"));
}

// Qt::Popup makes a click outside the window close it, just as Cancel does.
TfrmCal::TfrmCal()
    : QWidget(nullptr, Qt::Popup),
      cal(new QCalendarWidget(this)),
      lblMonth(new QLabel(this)),
      lblYear(new QLabel(this)),
      btnPrevMonth(new QPushButton("<", this)),
      btnNextMonth(new QPushButton(">", this)),
      btnPrevYear(new QPushButton("<<", this)),
      btnNextYear(new QPushButton(">>", this)),
      Button1(new QPushButton("OK", this)),
      Button2(new QPushButton("Cancel", this)) {
    setWindowTitle("Calendar");
    setObjectName("frmCal");
    cal->setObjectName("cal");
    // English names; the locale resets the first day of the week, so that comes after it.
    cal->setLocale(QLocale::c());
    cal->setFirstDayOfWeek(Qt::Sunday);
    // The grid's own navigation bar is hidden because the header of labels and buttons built below
    // replaces it.
    cal->setNavigationBarVisible(false);
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    btnPrevMonth->setToolTip("Previous Month");
    btnNextMonth->setToolTip("Next Month");
    btnPrevYear->setToolTip("Previous Year");
    btnNextYear->setToolTip("Next Year");
    auto* layout = new QVBoxLayout(this);
    auto* header = new QGridLayout;
    header->addWidget(btnPrevYear, 0, 0);
    header->addWidget(btnPrevMonth, 0, 1);
    header->addWidget(lblMonth, 0, 2, Qt::AlignCenter);
    header->addWidget(lblYear, 0, 3, Qt::AlignCenter);
    header->addWidget(btnNextMonth, 0, 4);
    header->addWidget(btnNextYear, 0, 5);
    layout->addLayout(header);
    layout->addWidget(cal);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    // Both signals run calChange, so the labels follow a change of page as well as a change of
    // day.
    connect(cal, &QCalendarWidget::currentPageChanged, this, [this] { calChange(); });
    connect(cal, &QCalendarWidget::selectionChanged, this, [this] { calChange(); });
    connect(cal, &QCalendarWidget::activated, this, [this] { calDblClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { calDblClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // These buttons move the selected day rather than only the page, and calChange then turns the
    // page; addMonths clamps the day, so 31 March 1998 goes back to 28 February 1998.
    connect(btnPrevMonth, &QPushButton::clicked, this,
            [this] { cal->setSelectedDate(cal->selectedDate().addMonths(-1)); });
    connect(btnNextMonth, &QPushButton::clicked, this,
            [this] { cal->setSelectedDate(cal->selectedDate().addMonths(1)); });
    connect(btnPrevYear, &QPushButton::clicked, this,
            [this] { cal->setSelectedDate(cal->selectedDate().addYears(-1)); });
    connect(btnNextYear, &QPushButton::clicked, this,
            [this] { cal->setSelectedDate(cal->selectedDate().addYears(1)); });
    // This must come after every child exists; findChildren also finds the calendar's inner
    // widgets, so keys are seen before the grid acts on them.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void TfrmCal::ShowCalendarFor(QLineEdit& edit) {
    // The edit is held through a QPointer, so an edit deleted while the picker is open reads as
    // null when a pick comes.
    edit_ = &edit;
    // The size is settled first because the screen checks below use width() and height().
    adjustSize();
    QPoint at = edit.mapToGlobal(QPoint(edit.width(), 0));
    if (const QScreen* screen = edit.screen()) {
        const QRect area = screen->availableGeometry();
        // When the picker would pass the bottom of the screen, its bottom is lined up with the
        // edit's bottom instead: an edit at y 900 and 20 high, with a picker 250 high and a bottom
        // at 1000, gives y 670.
        if (at.y() + height() > area.bottom()) at.setY(at.y() + edit.height() - height());
        if (at.x() + width() > area.right()) at.setX(at.x() - width() + 1);
    }
    move(at);
    // An edit at the screen's edge would still leave part of the picker off the screen.
    forms::KeepInsideScreen(*this);
    // The system short format is tried first, then the picker's own format, so reopening on an
    // edit that holds an earlier pick starts on that date.
    QDate start = QLocale::system().toDate(edit.text(), QLocale::ShortFormat);
    if (!start.isValid()) start = QLocale::c().toDate(edit.text(), "d MMMM yyyy");
    if (!start.isValid()) start = QDate::currentDate();
    cal->setSelectedDate(start);
    cal->setCurrentPage(start.year(), start.month());
    // setSelectedDate emits nothing when the date is already selected (today on the first
    // showing), so the labels are filled here directly.
    calChange();
    show();
    cal->setFocus();
}

void TfrmCal::calChange() {
    const QDate date = cal->selectedDate();
    lblMonth->setText(QLocale::c().monthName(date.month()));
    lblYear->setText(QString::number(date.year()));
    // setCurrentPage runs calChange again through currentPageChanged, but the page then matches
    // and the second call stops here.
    if (cal->yearShown() != date.year() || cal->monthShown() != date.month())
        cal->setCurrentPage(date.year(), date.month());
}

void TfrmCal::calDblClick() {
    const QDate date = cal->selectedDate();
    // The date and the guarded edit are taken before close(), and nothing is written if the edit
    // has gone.
    QPointer<QLineEdit> edit = edit_;
    close();
    if (edit.isNull()) return;
    // Clearing first makes textChanged fire for the date even when the edit already holds the same
    // text.
    edit->setText("");
    edit->setText(win::FromAnsi(DateText(date)));
}

// Cancel leaves the edit untouched.
void TfrmCal::Button2Click() {
    close();
}

// The grid's own keys move the day; at the month's first and last day they change the month.
void TfrmCal::calKeyDown(QKeyEvent* event) {
    const QDate date = cal->selectedDate();
    const int key = event->key();
    // On 1 March 1998, Left gives 28 February and Up gives 22 February; on 31 March, Down gives 7
    // April. Other keys return with the event left as it was, for the grid to handle.
    if ((key == Qt::Key_Left || key == Qt::Key_Up) && date.day() == 1)
        cal->setSelectedDate(date.addDays(key == Qt::Key_Left ? -1 : -7));
    else if ((key == Qt::Key_Right || key == Qt::Key_Down) && date.day() == date.daysInMonth())
        cal->setSelectedDate(date.addDays(key == Qt::Key_Right ? 1 : 7));
    else
        return;
    event->accept();
}

// Only keys that reach the form itself come here; keys on its children are handled in eventFilter.
void TfrmCal::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return calDblClick();
    if (event->key() == Qt::Key_Escape) return Button2Click();
    QWidget::keyPressEvent(event);
}

// Return or Enter on any child makes a pick and Esc cancels, both before the child sees the key.
bool TfrmCal::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            calDblClick();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Button2Click();
            return true;
        }
        if (watched != Button1 && watched != Button2) {
            // Key events arrive accepted, so the event is ignored first and isAccepted then tells
            // only whether calKeyDown moved the day; the OK and Cancel buttons keep their arrow
            // keys.
            key->ignore();
            calKeyDown(key);
            if (key->isAccepted()) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TfrmCal& frmCal() {
    // The form has no parent and is never deleted; the static pointer is made once, on the first
    // call.
    static TfrmCal* form = new TfrmCal;
    return *form;
}

}  // namespace writer
