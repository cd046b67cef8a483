#include "platform/forms/window_lock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace forms {
namespace {

// Whether the screen shows what the window holds now: its picture on the screen against the
// window drawn afresh.
bool ScreenIsUpToDate(QWidget& window) {
    const QImage screen =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return screen == window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A change whose repaint comes due while the window is locked (as a dialog closing over it does)
// is on the screen as soon as the window is unlocked, with no input event to wake it.
TEST(WindowLock, UnlockingShowsWhatChangedWhileLocked) {
    QWidget window;
    auto* label = new QLabel(QStringLiteral("before"), &window);
    (new QVBoxLayout(&window))->addWidget(label);
    window.resize(300, 100);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(ScreenIsUpToDate(window));

    label->setText(QStringLiteral("while the workbook opens"));
    LockWindowUpdates(window);
    QApplication::processEvents();
    label->setText(QStringLiteral("after"));
    QApplication::processEvents();
    UnlockWindowUpdates(window);
    QApplication::processEvents();
    EXPECT_TRUE(ScreenIsUpToDate(window));
}

}  // namespace
}  // namespace forms
