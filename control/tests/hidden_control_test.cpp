// A control on a panel that is hidden when the control is made: it draws nowhere until the panel is
// shown, and then the screen shows all of it, as a repaint of the whole control draws it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include "control/tests/host/sited_control.h"
#include "platform/ole/control_site.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/window_widget.h"

namespace {

// The control's pixels as the screen shows them.
QImage OnScreen(QWidget* view) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 50) QApplication::processEvents(QEventLoop::AllEvents, 5);
    const QPoint at = view->mapTo(view->window(), QPoint(0, 0));
    return QApplication::primaryScreen()
        ->grabWindow(view->window()->winId(), at.x(), at.y(), view->width(), view->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST(HiddenControl, ShowingItsPanelShowsWhatAFullRepaintDraws) {
    QWidget form;
    form.resize(360, 280);
    auto* panel = new QWidget(&form);
    panel->setGeometry(0, 0, 360, 280);
    panel->hide();
    form.show();
    SitedControl control({.width = 320, .height = 240, .show = false, .parent = panel});
    ole::ControlSite& site = control.Site();
    ASSERT_EQ(
        site.PutText(site.IdOfName("SelText"), "A control that waited behind a panel\r\nuntil it was shown"),
        ole::S_OK);
    const win::HWND window = control.Window();
    // Painted while hidden, as a host may ask: the paint lands nowhere and the update region is spent.
    win::UpdateWindow(window);
    QApplication::processEvents();
    EXPECT_EQ(win::WindowSurface(window)->size(), QSize(1, 1));

    panel->show();
    QWidget* view = win::WidgetFromWindow(window);
    const QImage shown = OnScreen(view);
    win::RECT client{};
    win::GetClientRect(window, &client);
    EXPECT_EQ(win::WindowSurface(window)->size(), QSize(client.right, client.bottom));
    win::InvalidateRect(window, nullptr, win::TRUE);
    win::UpdateWindow(window);
    EXPECT_EQ(shown, OnScreen(view));
}

}  // namespace
