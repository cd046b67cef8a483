// The splash window as the program shows it while it starts.
#include "writer/splashfrm.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "platform/forms/first_paint.h"

namespace writer {
namespace {

QImage OnScreen(QWidget& window) {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Shown, it is on the screen painted whole before the program goes on to make its editor, which
// keeps the event loop from running for a while.
TEST(Splash, IsPaintedOnTheScreenOnceShown) {
    const std::unique_ptr<QWidget> splash = MakeSplash();
    forms::ShowAndAwaitFirstPaint(*splash);
    const QImage repainted = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(OnScreen(*splash), repainted);

    EXPECT_EQ(splash->size(), QSize(300, 264));
    EXPECT_TRUE(splash->windowFlags().testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    const QList<QLabel*> labels = splash->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    for (const QLabel* label : labels) EXPECT_EQ(label->text(), "Business Plan 3.1");
}

}  // namespace
}  // namespace writer
