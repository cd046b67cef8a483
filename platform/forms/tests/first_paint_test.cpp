#include "platform/forms/first_paint.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>

#include "platform/forms/tests/first_frame_probe.h"

namespace forms {
namespace {

// A small form of the kinds of pieces the programs' windows are made of. None takes the focus, so
// the form looks the same before and after the window is activated.
std::unique_ptr<QWidget> MakeForm() {
    auto form = std::make_unique<QWidget>();
    form->resize(320, 200);
    auto* column = new QVBoxLayout(form.get());
    column->addWidget(new QLabel("Kelvor Business Plan", form.get()));
    column->addWidget(new QLineEdit("58000", form.get()));
    auto* box = new QComboBox(form.get());
    box->addItems({"Arial", "Courier New"});
    column->addWidget(box);
    column->addWidget(new QCheckBox("&Dont show this again", form.get()));
    column->addWidget(new QPushButton("Ok", form.get()));
    for (QWidget* piece : form->findChildren<QWidget*>()) piece->setFocusPolicy(Qt::NoFocus);
    return form;
}

QImage OnScreen(QWidget& window) {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Shown either way, the window's image is painted whole before the display first exposes it, so
// the map is followed at once by a painted frame; through the wait, the window is on the screen
// painted when the wait ends, and not sooner (painting its image is not its first paint there).
TEST(FirstPaint, TheWindowIsPaintedWholeBeforeItIsFirstExposed) {
    struct Way {
        const char* name;
        std::function<void(QWidget&)> show;
        bool awaited;
    };
    const Way ways[] = {
        {"painted before its map, then shown and awaited",
         [](QWidget& window) {
             PaintImageBeforeMap(window);
             ShowAndAwaitFirstPaint(window);
         },
         true},
        {"painted before its map, then shown",
         [](QWidget& window) {
             PaintImageBeforeMap(window);
             window.show();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
         },
         false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::unique_ptr<QWidget> form = MakeForm();
        testing::FirstFrameProbe probe(*form);
        way.show(*form);
        ASSERT_FALSE(probe.atExpose.isNull());
        EXPECT_EQ(probe.atExpose, probe.repainted);
        if (!way.awaited) continue;
        EXPECT_TRUE(form->windowHandle()->isExposed());
        EXPECT_EQ(OnScreen(*form), form->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

}  // namespace
}  // namespace forms
