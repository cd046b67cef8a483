// The stacking rule of every dialog: above the window it is opened from, whatever that window's
// stay-on-top state, and with the focus.
#include "platform/forms/dialog_stacking.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QTimer>

#include "platform/forms/message_form.h"
#include "platform/forms/tests/dialog_probe.h"

namespace forms {
namespace {

using testing::ExpectAboveWithFocus;
using testing::WhenOpened;

// Runs action from inside opener's modal loop, then closes opener.
void InsideOf(QDialog& opener, const std::function<void()>& action) {
    QTimer::singleShot(0, &opener, [&opener, action] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
        action();
        opener.reject();
    });
    ExecAbove(opener);
}

// One message form opened first from a stay-on-top window and then from an ordinary one: each time
// it is kept above its opener, and it stays on top only while its opener does.
TEST(DialogStacking, AMessageFormOpensAboveItsOpenerWhateverItsStayOnTopState) {
    TfrmDialog form(DialogVariant::Writer);
    for (const bool onTop : {true, false, true}) {
        SCOPED_TRACE(onTop ? "opened from a window on top" : "opened from an ordinary window");
        QDialog opener(nullptr, onTop ? Qt::Dialog | Qt::WindowStaysOnTopHint : Qt::Dialog);
        bool opened = false;
        InsideOf(opener, [&] {
            WhenOpened(form, [&](TfrmDialog& open) {
                opened = true;
                ExpectAboveWithFocus(open, opener, "the message form");
                EXPECT_EQ(open.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
                open.cmdOk->click();
            });
            form.HideButtonsAndIcons();
            form.PlaceButtons(DialogButtons::OK, 43);
            form.Execute();
        });
        EXPECT_TRUE(opened);
    }
}

// A dialog opened from inside a dialog that is itself kept above a window on top is on top too.
TEST(DialogStacking, TheRuleCarriesThroughADialogOpenedFromADialog) {
    QDialog first(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    QDialog second;
    QDialog third;
    InsideOf(first, [&] {
        InsideOf(second, [&] {
            ExpectAboveWithFocus(second, first, "the second dialog");
            InsideOf(third, [&] { ExpectAboveWithFocus(third, second, "the third dialog"); });
        });
    });
    EXPECT_TRUE(third.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Opened from no window, the first keeps its own stay-on-top; the others are ordinary again.
    InsideOf(second, [&] { EXPECT_FALSE(second.windowFlags().testFlag(Qt::WindowStaysOnTopHint)); });
    InsideOf(first, [&] { EXPECT_TRUE(first.windowFlags().testFlag(Qt::WindowStaysOnTopHint)); });
}

}  // namespace
}  // namespace forms
