// Test help for the message dialog: act on the form from inside its modal loop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/message_form.h"

namespace forms::testing {

// An object that lives until the running test ends: what a test arms for a dialog that never came
// goes with it, instead of acting in a later test on the ended test's locals.
inline QObject* ForThisTest() {
    class EndOfTest : public ::testing::EmptyTestEventListener {
      public:
        QObject* Current() {
            if (!current_) current_ = new QObject;
            return current_;
        }
        void OnTestEnd(const ::testing::TestInfo&) override {
            delete current_;
            current_ = nullptr;
        }

      private:
        QObject* current_ = nullptr;
    };
    // gtest owns its listeners.
    static auto* const endOfTest = [] {
        auto* listener = new EndOfTest;
        ::testing::UnitTest::GetInstance()->listeners().Append(listener);
        return listener;
    }();
    return endOfTest->Current();
}

// Runs action the next time form opens in this test, from inside its modal loop. A dialog that the
// action leaves open is closed after a while, and the test fails.
inline void WhenOpened(TfrmDialog& form, std::function<void(TfrmDialog&)> action) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&form, &TfrmDialog::Opened, ForThisTest(), [connection, &form, action] {
        QObject::disconnect(*connection);
        auto finished = std::make_shared<bool>(false);
        QObject::connect(
            &form, &QDialog::finished, &form, [finished] { *finished = true; }, Qt::SingleShotConnection);
        action(form);
        QTimer::singleShot(3000, &form, [&form, finished] {
            if (*finished) return;
            ADD_FAILURE() << "the dialog stayed open";
            form.close();
        });
    });
}

// One showing of a window: it ends when the window is hidden, so that a later showing of the same
// window is not taken for this one.
class Showing : public QObject {
  public:
    explicit Showing(QWidget& window) : QObject(&window) { window.installEventFilter(this); }
    bool Ended() const { return ended_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && !ended_) {
            ended_ = true;
            deleteLater();
        }
        return false;
    }

  private:
    bool ended_ = false;
};

// Runs action on window, the modal dialog in front. If this showing of the window has not ended a
// while after the action, the window is closed and the test fails: a dialog that an action leaves
// open would otherwise keep the test in its loop for ever.
inline void ActOnModal(QWidget& window, const std::function<void()>& action) {
    auto* showing = new Showing(window);
    action();
    QTimer::singleShot(3000, showing, [&window, showing] {
        if (showing->Ended()) return;
        ADD_FAILURE() << "the dialog stayed open";
        window.hide();
    });
}

// The stacking rule as the window manager sees it: dialog is a window kept above opener's window
// (transient for it, and staying on top when it does) and it has the focus.
inline void ExpectAboveWithFocus(QWidget& dialog, const QWidget& opener, const char* what) {
    ASSERT_NE(dialog.windowHandle(), nullptr) << what;
    EXPECT_EQ(dialog.windowHandle()->transientParent(), opener.window()->windowHandle()) << what;
    if (opener.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << what;
    }
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, 2000)) << what << " does not have the focus";
}

// A key as the user types it: it goes to the control that has the focus.
inline void PressKey(TfrmDialog& form, int key) {
    QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

// What a layout test reads off the open form.
struct Layout {
    int formWidth = 0;
    int clientHeight = 0;
    std::vector<QPoint> buttons;  // the shown buttons' positions, in placing order
};

inline Layout ReadLayout(const TfrmDialog& form) {
    Layout layout{form.FormWidth(), form.ClientHeight(), {}};
    for (DialogButtons button : TfrmDialog::PlacingOrder())
        if (form.Button(button)->isVisible()) layout.buttons.push_back(form.Button(button)->pos());
    return layout;
}

// GDI's rule for a line of the label: its characters' whole-pixel advances together.
inline int LineWidth(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QChar c : text) width += metrics.horizontalAdvance(c);
    return width;
}

// A question and the layout it must get.
struct LayoutCase {
    const char* name;
    std::string text;
    DialogButtons buttons;
    int formWidth;
    int clientHeight;
    std::vector<QPoint> buttonsAt;
};

// The one-line questions that both programs lay out alike: the form 275 wide for up to two buttons,
// 100 a button and 8 for more; the buttons 28 above the client area's bottom.
inline std::vector<LayoutCase> OneLineLayoutCases() {
    constexpr DialogButtons yesNoCancel = DialogButtons::Yes | DialogButtons::No | DialogButtons::Cancel;
    return {
        {"OK", "Saved.", DialogButtons::OK, 275, 71, {{93, 43}}},
        {"Yes/No/Cancel", "Save it?", yesNoCancel, 308, 71, {{32, 43}, {109, 43}, {186, 43}}},
        {"Yes/No/Cancel/Help",
         "Save it?",
         yesNoCancel | DialogButtons::Help,
         408,
         71,
         {{37, 43}, {119, 43}, {201, 43}, {283, 43}}},
        {"OK/Cancel", "Go on?", DialogButtons::OK | DialogButtons::Cancel, 275, 71, {{47, 43}, {139, 43}}},
        {"no buttons", "Busy", DialogButtons{}, 275, 71, {}},
    };
}

// A one-line question with OK whose text is wider than the 275-pixel form leaves room for: the form
// widens to the text and labelMargin.
inline LayoutCase LongLineCase(const QFont& font, std::string text, int labelMargin) {
    const int formWidth = LineWidth(font, QString::fromStdString(text)) + labelMargin;
    EXPECT_GT(formWidth, 275) << "the text is too short to widen the form";
    const int step = static_cast<int>(std::nearbyint(formWidth / 2.0));
    return {"long line widens", std::move(text), DialogButtons::OK, formWidth, 71, {{step - 45, 43}}};
}

// Asks each case's question through show(text, buttons), closes the dialog and compares its layout.
template <class Show>
void ExpectLayouts(TfrmDialog& form, Show show, const std::vector<LayoutCase>& cases) {
    for (const LayoutCase& c : cases) {
        Layout layout;
        WhenOpened(form, [&](TfrmDialog& open) {
            layout = ReadLayout(open);
            open.close();
        });
        show(c.text, c.buttons);
        EXPECT_EQ(layout.formWidth, c.formWidth) << c.name;
        EXPECT_EQ(layout.clientHeight, c.clientHeight) << c.name;
        EXPECT_EQ(layout.buttons, c.buttonsAt) << c.name;
    }
}

}  // namespace forms::testing
