/*
 * Tests for the writer's message dialog, run through ShowDialog and the frmDialog() form it shows.
 * Each test first queues an action with WhenOpened, then calls ShowDialog, so the action runs
 * while the dialog is up and answers it. The tests check four things: where the label and buttons
 * are laid out, which result each button, key or close gives, how Help behaves, and the icon and
 * caption for each kind. The info and error shortcuts are checked too.
 */
#include "writer/kelvordl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <cmath>
#include <string>

#include "platform/forms/application_help.h"
#include "platform/forms/tests/dialog_probe.h"
#include "platform/win/message_box.h"

namespace writer {
namespace {

using forms::testing::Layout;
using forms::testing::PressKey;
using forms::testing::ReadLayout;
using forms::testing::WhenOpened;

// The button set shared by the confirmation cases below.
constexpr DialogButtons kYesNoCancel = DialogButtons::Yes | DialogButtons::No | DialogButtons::Cancel;

TEST(WriterDialog, LaysOutWidthsAndButtonsToThePixel) {
    // Takes the shared one-line layout cases and adds two more. One is a three-line text, whose
    // expected height is 3 * 13 + 58 = 97. The other is a line too long for the form, measured
    // with the label's own font.
    std::vector<forms::testing::LayoutCase> cases = forms::testing::OneLineLayoutCases();
    cases.insert(cases.end(),
                 {
                     {"three lines", "one\ntwo\nthree", DialogButtons::OK, 275, 3 * 13 + 58, {{93, 69}}},
                     forms::testing::LongLineCase(
                         frmDialog().dlgLabel->font(),
                         "The plan file could not be written to the folder that you chose for it.", 122),
                 });
    forms::testing::ExpectLayouts(
        frmDialog(),
        [](std::string_view text, DialogButtons buttons) {
            // The help context is 0 and the default button is OK, so only the text and the buttons
            // change the layout.
            ShowDialog(text, DialogKind::Confirmation, buttons, 0, DialogButtons::OK);
        },
        cases);
}

// The label fills the form but for its margins, and each line is centred in it.
TEST(WriterDialog, GivesTheLabelTheFormsWidthLessItsMargins) {
    struct Case {
        const char* text;
        DialogButtons buttons;
        QRect label;
    };
    // The label always starts at (52, 8). Its width is the form width less 122: 275 with OK alone,
    // and 308 with Yes, No and Cancel. Its height is 13 per line, so three lines give 39.
    const Case cases[] = {
        {"Saved.", DialogButtons::OK, {52, 8, 275 - 122, 13}},
        {"one\ntwo\nthree", DialogButtons::OK, {52, 8, 275 - 122, 39}},
        {"Save it?", kYesNoCancel, {52, 8, 308 - 122, 13}},
    };
    for (const Case& c : cases) {
        // Closes the dialog at once, because only the geometry it was given matters here.
        WhenOpened(frmDialog(), [](forms::TfrmDialog& form) { form.close(); });
        ShowDialog(c.text, DialogKind::Information, c.buttons, 0, DialogButtons::OK);
        EXPECT_EQ(frmDialog().dlgLabel->geometry(), c.label) << c.text;
    }
}

TEST(WriterDialog, AnswersWithTheButtonPressedOrNoneWhenClosedOtherwise) {
    // Every button is shown, so each one in the cases below can be pressed.
    constexpr DialogButtons kAll =
        kYesNoCancel | DialogButtons::OK | DialogButtons::Abort | DialogButtons::Retry | DialogButtons::All;
    struct Case {
        const char* name;
        std::function<void(forms::TfrmDialog&)> answer;
        DialogResult expected;
    };
    // Esc and the close box both answer None, even though Cancel is among the buttons. Clicking
    // Cancel itself answers Cancel.
    const Case cases[] = {
        {"OK", [](forms::TfrmDialog& f) { f.cmdOk->click(); }, DialogResult::OK},
        {"Cancel", [](forms::TfrmDialog& f) { f.cmdCancel->click(); }, DialogResult::Cancel},
        {"Abort", [](forms::TfrmDialog& f) { f.cmdAbort->click(); }, DialogResult::Abort},
        {"Retry", [](forms::TfrmDialog& f) { f.cmdRetry->click(); }, DialogResult::Retry},
        {"Yes", [](forms::TfrmDialog& f) { f.cmdYes->click(); }, DialogResult::Yes},
        {"No", [](forms::TfrmDialog& f) { f.cmdNo->click(); }, DialogResult::No},
        {"All", [](forms::TfrmDialog& f) { f.cmdAll->click(); }, DialogResult::All},
        {"Esc", [](forms::TfrmDialog& f) { PressKey(f, Qt::Key_Escape); }, DialogResult::None},
        {"close box", [](forms::TfrmDialog& f) { f.close(); }, DialogResult::None},
        {"Enter on the default", [](forms::TfrmDialog& f) { PressKey(f, Qt::Key_Return); }, DialogResult::No},
        // The underlined letters; OK and Cancel have Enter and Esc.
        {"y", [](forms::TfrmDialog& f) { QTest::keyClick(f.focusWidget(), 'y'); }, DialogResult::Yes},
        {"n", [](forms::TfrmDialog& f) { QTest::keyClick(f.focusWidget(), 'n'); }, DialogResult::No},
        {"r", [](forms::TfrmDialog& f) { QTest::keyClick(f.focusWidget(), 'r'); }, DialogResult::Retry},
        {"a", [](forms::TfrmDialog& f) { QTest::keyClick(f.focusWidget(), 'a'); }, DialogResult::Abort},
        {"l", [](forms::TfrmDialog& f) { QTest::keyClick(f.focusWidget(), 'l'); }, DialogResult::All},
    };
    for (const Case& c : cases) {
        WhenOpened(frmDialog(), c.answer);
        // No is passed as the default, so Enter answers No.
        EXPECT_EQ(ShowDialog("Which?", DialogKind::Warning, kAll, 0, DialogButtons::No), c.expected)
            << c.name;
    }
}

// Help opens the help window at the dialog's context when its page is there and says that the help
// file cannot be found when not; either way the dialog stays up and answers the button pressed after.
TEST(WriterDialog, HelpOpensTheHelpAndLeavesTheDialogOpen) {
    // The folder name carries the process id, so runs started at the same time do not share help
    // pages.
    const QString book = QStringLiteral("WriterHelp%1").arg(QCoreApplication::applicationPid());
    QDir pages(QCoreApplication::applicationDirPath() + QStringLiteral("/help/") + book);
    ASSERT_TRUE(pages.mkpath(QStringLiteral(".")));
    // The page is named after help context 12, the context passed to ShowDialog below.
    QFile page(pages.filePath(QStringLiteral("12.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>Saving a plan</body></html>");
    page.close();
    std::vector<std::string> messages;
    // Records each message box's text and answers it with OK, so a missing help file does not
    // leave a real box waiting. The previous hook is kept so it can be put back at the end.
    const auto previous = win::SetMessageBoxHook([&](std::string_view, std::string_view text, win::UINT) {
        messages.emplace_back(text);
        return win::IDOK;
    });
    struct Case {
        std::string helpFile;
        bool found;
    };
    // The first help file is named after the folder made above and should find 12.html. The second
    // names no folder, so it should raise the "cannot be found" message.
    for (const Case& c : {Case{book.toStdString() + ".hlp", true}, Case{"nosuchhelp.hlp", false}}) {
        forms::SetApplicationHelpFile(c.helpFile);
        messages.clear();
        bool openAfterHelp = false;
        QUrl shown;
        // Help is clicked while the dialog is up. The test checks that the dialog is still visible
        // afterwards. It then closes any visible window named HelpWindow, records the page that
        // window showed, and answers the dialog with No.
        WhenOpened(frmDialog(), [&](forms::TfrmDialog& form) {
            form.cmdHelp->click();
            openAfterHelp = form.isVisible();
            for (QWidget* help : QApplication::topLevelWidgets()) {
                if (help->objectName() != QLatin1String("HelpWindow") || !help->isVisible()) continue;
                shown = help->findChild<QTextBrowser*>(QStringLiteral("HelpPage"))->source();
                help->close();
            }
            form.cmdNo->click();
        });
        EXPECT_EQ(ShowDialog("Save it?", DialogKind::Confirmation, kYesNoCancel | DialogButtons::Help, 12,
                             DialogButtons::Yes),
                  DialogResult::No);
        EXPECT_TRUE(openAfterHelp);
        // Found: the help window showed 12.html from the help folder, and no message box appeared.
        // Not found: no help page was shown, and there was exactly one message, which names the
        // missing file.
        if (c.found) {
            EXPECT_EQ(shown, QUrl::fromLocalFile(pages.filePath(QStringLiteral("12.html"))));
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_TRUE(shown.isEmpty());
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find("nosuchhelp.hlp"), std::string::npos) << messages[0];
        }
    }
    // Restored only after both cases, so the hook covers each Help press.
    win::SetMessageBoxHook(previous);
    pages.removeRecursively();
}

TEST(WriterDialog, ShowsTheKindsIconAndCaption) {
    struct Case {
        DialogKind kind;
        const char* caption;
        // A pointer to the form's icon member, applied to frmDialog() for each case.
        QToolButton* forms::TfrmDialog::*icon;
    };
    const Case cases[] = {
        {DialogKind::Warning, "Warning", &forms::TfrmDialog::expWarn},
        {DialogKind::Error, "Error", &forms::TfrmDialog::expError},
        {DialogKind::Information, "Information", &forms::TfrmDialog::expInfo},
        {DialogKind::Confirmation, "Confirmation", &forms::TfrmDialog::expConf},
    };
    for (const Case& c : cases) {
        std::vector<QToolButton*> shown;
        QString caption;
        WhenOpened(frmDialog(), [&](forms::TfrmDialog& form) {
            caption = form.windowTitle();
            for (QToolButton* icon : {form.expInfo, form.expConf, form.expError, form.expWarn})
                if (icon->isVisible()) shown.push_back(icon);
            form.cmdOk->click();
        });
        ShowDialog("Text", c.kind, DialogButtons::OK, 0, DialogButtons::OK);
        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        // Only the icon for the kind should be visible.
        EXPECT_EQ(shown, std::vector<QToolButton*>{frmDialog().*c.icon}) << c.caption;
    }
    // An unknown kind shows no icon and keeps the previous caption.
    QString caption = "none";
    // This check depends on the loop above ending with Confirmation. The value 7 matches none of
    // the four kinds, so the caption left over from that last case is expected to stay.
    WhenOpened(frmDialog(), [&](forms::TfrmDialog& form) {
        caption = form.windowTitle();
        EXPECT_FALSE(form.expConf->isVisible());
        form.cmdOk->click();
    });
    ShowDialog("Text", static_cast<DialogKind>(7), DialogButtons::OK, 0, DialogButtons::OK);
    EXPECT_EQ(caption, QStringLiteral("Confirmation"));
}

TEST(WriterDialog, InfoAndErrorDialogsOfferOK) {
    // ShowInfoDialog and ShowErrorDialog take only the text, and each is expected to give the
    // caption of its kind.
    for (const auto& [show, caption] :
         {std::pair{&ShowInfoDialog, "Information"}, {&ShowErrorDialog, "Error"}}) {
        Layout layout;
        QString shownCaption;
        WhenOpened(frmDialog(), [&](forms::TfrmDialog& form) {
            layout = ReadLayout(form);
            shownCaption = form.windowTitle();
            EXPECT_TRUE(form.cmdOk->isDefault());
            PressKey(form, Qt::Key_Return);
        });
        show("Done.");
        EXPECT_EQ(shownCaption, QString::fromLatin1(caption));
        // One OK button at (93, 43). This is the same x as the single button in the three-line
        // case.
        EXPECT_EQ(layout.buttons, std::vector<QPoint>{QPoint(93, 43)});
    }
}

}  // namespace
}  // namespace writer
