/*
 * Shows five sunken panels on the status bar and fills them from the lock keys' toggle states and
 * the clock. A one-second timer and an application-wide filter on lock-key releases run only
 * between the panel's show and hide.
 */
#include "platform/forms/status_panel.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>

#include "platform/win/keyboard.h"

namespace forms {
namespace {

constexpr int kTickMilliseconds = 1000;

QLabel* Panel(QStatusBar& bar, const char* name, const char* widest) {
    auto* label = new QLabel(&bar);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // The minimum width is the widest text plus 8 pixels for the frame and margins. Permanent
    // widgets stack on the right in the order they are added.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString::fromLatin1(widest)) + 8);
    bar.addPermanentWidget(label);
    return label;
}

bool Toggled(int virtualKey) {
    // The value's low bit is taken as the key's toggled state.
    return (win::GetKeyState(virtualKey) & 0x01) != 0;
}

}  // namespace

StatusPanel::StatusPanel(QWidget* parent)
    : QStatusBar(parent),
      capsLock(Panel(*this, "capsLock", "CAPS")),
      numLock(Panel(*this, "numLock", "NUM")),
      scrollLock(Panel(*this, "scrollLock", "SCRL")),
      date(Panel(*this, "date", "28/12/2026")),
      time(Panel(*this, "time", "23:59")) {
    clock_.setInterval(kTickMilliseconds);
    connect(&clock_, &QTimer::timeout, this, &StatusPanel::Refresh);
}

void StatusPanel::Refresh() {
    // A lock that is off leaves its panel blank rather than hidden, so the other panels do not
    // shift.
    capsLock->setText(Toggled(win::VK_CAPITAL) ? QStringLiteral("CAPS") : QString());
    numLock->setText(Toggled(win::VK_NUMLOCK) ? QStringLiteral("NUM") : QString());
    scrollLock->setText(Toggled(win::VK_SCROLL) ? QStringLiteral("SCRL") : QString());
    const QDateTime now = QDateTime::currentDateTime();
    // The date follows the system locale's short format; the time is always 24-hour.
    date->setText(QLocale::system().toString(now.date(), QLocale::ShortFormat));
    time->setText(now.time().toString(QStringLiteral("HH:mm")));
}

// A lock key shows at once; the clock ticks only while the panel can be seen.
void StatusPanel::showEvent(QShowEvent* event) {
    QStatusBar::showEvent(event);
    Refresh();
    clock_.start();
    // Installed on the application so that lock keys are seen whichever widget has focus.
    qApp->installEventFilter(this);
}

void StatusPanel::hideEvent(QHideEvent* event) {
    clock_.stop();
    qApp->removeEventFilter(this);
    QStatusBar::hideEvent(event);
}

bool StatusPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock)
            QTimer::singleShot(0, this, &StatusPanel::Refresh);
    }
    // The filter never consumes an event.
    return QStatusBar::eventFilter(watched, event);
}

}  // namespace forms
