/*
 * Checks the Qt-backed MessageBox, which shows a QMessageBox in a modal loop and returns a Win32
 * button code. MessageBox blocks, so each test first calls WhenBoxShows to queue a timer that
 * polls for the box once its loop runs. The action then reads the box's fields, presses keys or
 * clicks a button, and a click ends the loop so MessageBox returns. The tests cover the box width,
 * answers, Windows-1252 text, icons, default buttons, modality and Esc handling. They also cover a
 * hook installed with SetMessageBoxHook that answers instead of showing anything.
 */
#include "platform/win/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

namespace win {
namespace {

// Acts on the message box once it is up, from inside its modal loop.
void WhenBoxShows(std::function<void(QMessageBox&)> action) {
    // The closure sits in a shared_ptr so it can reschedule itself by copying *poll; capturing
    // poll makes a reference cycle, which is cleared once the action has run.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, action] {
        // Until MessageBox's exec has started, the active modal widget is null or not a
        // QMessageBox, so polling goes on.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            // Retries every millisecond until the box is both created and visible.
            QTimer::singleShot(1, *poll);
            return;
        }
        // Runs inside the box's modal loop; a click made here ends that loop and lets MessageBox
        // return its answer.
        action(*box);
        *poll = nullptr;  // break the cycle
    };
    // A zero delay fires on the first turn of the event loop, which is MessageBox's own modal
    // loop, because the test thread is blocked inside the call.
    QTimer::singleShot(0, *poll);
}

// Mnemonic markers are removed first, so "&Yes" matches "Yes"; returns nullptr when no button has
// the text.
QAbstractButton* ButtonWithText(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (QString(button->text()).remove(u'&') == text) return button;
    return nullptr;
}

void PressKey(QMessageBox& box, int key) {
    // The key goes to the focused button when there is one, otherwise to the box itself.
    QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers at once, so the caller can test visibility right after.
    QCoreApplication::sendEvent(target, &press);
}

// A short text under the program's long title: the box is wide enough for the frame to show the
// title whole.
TEST(MessageBox, AShortTextLeavesRoomForTheWholeCaption) {
    const char* caption = "Kelvor Business Plan 4.0 Spreadsheet";
    int width = 0;
    WhenBoxShows([&width](QMessageBox& box) {
        width = box.width();
        ButtonWithText(box, "OK")->click();
    });
    // Returns only after the click queued above.
    MessageBox(nullptr, "Done.", caption, MB_OK | MB_ICONERROR);
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The box must be wider than the caption measured in the bold application font by more than
    // 100 pixels.
    EXPECT_GT(width, QFontMetrics(bold).horizontalAdvance(caption) + 100);
}

TEST(MessageBox, AnswersWithTheButtonPressed) {
    struct Case {
        UINT type;
        const char* press;
        int expected;
    };
    // Abort/Retry/Ignore appears twice so that two of its three answers are checked.
    const Case cases[] = {
        {MB_OK, "OK", IDOK},
        {MB_OKCANCEL, "Cancel", IDCANCEL},
        {MB_YESNO, "No", IDNO},
        {MB_YESNOCANCEL, "Yes", IDYES},
        {MB_RETRYCANCEL, "Retry", IDRETRY},
        {MB_ABORTRETRYIGNORE, "Abort", IDABORT},
        {MB_ABORTRETRYIGNORE, "Ignore", IDIGNORE},
    };
    for (const Case& c : cases) {
        // Capturing c by reference holds because MessageBox returns before the loop moves to the
        // next case.
        WhenBoxShows([&](QMessageBox& box) { ButtonWithText(box, QString::fromLatin1(c.press))->click(); });
        EXPECT_EQ(MessageBox(nullptr, "Text", "Caption", c.type), c.expected) << c.press;
    }
}

TEST(MessageBox, ShowsWindows1252TextIconAndDefaultButton) {
    struct Case {
        UINT type;
        QMessageBox::Icon icon;
        const char* defaultButton;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONSTOP, QMessageBox::Critical, "OK"},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QMessageBox::Question, "No"},
        {MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3 | MB_TASKMODAL, QMessageBox::Warning, "Cancel"},
        {MB_ABORTRETRYIGNORE | MB_ICONINFORMATION | MB_DEFBUTTON2, QMessageBox::Information, "Retry"},
        // A default beyond the set falls back to the first button.
        {MB_OKCANCEL | MB_DEFBUTTON4, QMessageBox::NoIcon, "OK"},
    };
    for (const Case& c : cases) {
        QString text, caption, defaultButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool modal = false;
        WhenBoxShows([&](QMessageBox& box) {
            text = box.text();
            caption = box.windowTitle();
            icon = box.icon();
            // Every case must be application modal, including the one that asks for MB_TASKMODAL.
            modal = box.windowModality() == Qt::ApplicationModal;
            defaultButton = QString(box.defaultButton()->text()).remove(u'&');
            // Clicking the default button is what ends each case.
            box.defaultButton()->click();
        });
        // The bytes are Windows-1252, so the expectations below carry their Unicode equivalents.
        MessageBox(nullptr, "Caf\xe9 \x80 5", "R\xe9sum\xe9", c.type);
        EXPECT_EQ(text, QStringLiteral("Café € 5"));
        EXPECT_EQ(caption, QStringLiteral("Résumé"));
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(defaultButton, QString::fromLatin1(c.defaultButton));
        EXPECT_TRUE(modal);
    }
}

// Esc and the close box end a box only where it has Cancel, or OK alone; elsewhere it waits for a button.
TEST(MessageBox, EscapeAnswersCancelOrOKOrIsIgnored) {
    struct Case {
        UINT type;
        bool escapes;
        int expected;  // the answer to Esc, or to the button pressed after it
    };
    // Where Esc is ignored, the box stays up and the test then clicks No or Ignore, whose code
    // becomes the expected answer.
    const Case cases[] = {
        {MB_OK, true, IDOK},
        {MB_OKCANCEL, true, IDCANCEL},
        {MB_YESNOCANCEL, true, IDCANCEL},
        {MB_RETRYCANCEL, true, IDCANCEL},
        {MB_YESNO, false, IDNO},
        {MB_ABORTRETRYIGNORE, false, IDIGNORE},
    };
    for (const Case& c : cases) {
        bool openAfterEsc = false;
        bool openAfterClose = false;
        WhenBoxShows([&](QMessageBox& box) {
            PressKey(box, Qt::Key_Escape);
            openAfterEsc = box.isVisible();
            // If Esc already ended the box, its answer is in and nothing else may touch it.
            if (!openAfterEsc) return;
            // The close box must be refused just as Esc was.
            box.close();
            openAfterClose = box.isVisible();
            ButtonWithText(box, c.expected == IDNO ? "No" : "Ignore")->click();
        });
        EXPECT_EQ(MessageBox(nullptr, "Text", "Caption", c.type), c.expected) << c.type;
        EXPECT_EQ(openAfterEsc, !c.escapes) << c.type;
        EXPECT_EQ(openAfterClose, !c.escapes) << c.type;
    }
}

TEST(MessageBox, HookAnswersWithoutShowingAndUnknownSetsFail) {
    std::string seenCaption, seenText;
    UINT seenType = 0;
    // The previous hook is kept so that it can be put back at the end.
    const MessageBoxHook previous =
        SetMessageBoxHook([&](std::string_view caption, std::string_view text, UINT type) {
            seenCaption = caption;
            seenText = text;
            seenType = type;
            return IDNO;
        });
    // A null caption reaches the hook as "Error".
    EXPECT_EQ(MessageBox(nullptr, "Save?", nullptr, MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seenCaption, "Error");
    EXPECT_EQ(seenText, "Save?");
    EXPECT_EQ(seenType, MB_YESNO | MB_ICONQUESTION);

    // Cleared so that a call that reached the hook would show up.
    seenType = 0;
    // A button-set value that MessageBox does not know returns 0.
    EXPECT_EQ(MessageBox(nullptr, "Text", "Caption", 0x0007), 0);
    EXPECT_EQ(seenType, 0u) << "an unknown set is refused before anything is shown";
    // Restored so that later tests show real boxes again.
    SetMessageBoxHook(previous);
}

}  // namespace
}  // namespace win
