/*
 * Tests for WinHelp, which maps a .hlp name to a folder of HTML pages under help/ beside the test
 * program. It shows the page for a context number in one top-level help window. The fixture gives
 * each test its own book folder and catches message boxes through a hook, so error text can be
 * checked without any dialog showing. Helpers find the visible help window by object name, read
 * the page its browser shows and find toolbar buttons by their text. The tests cover page lookup,
 * missing files, HELP_QUIT, the contents tree, history, search and help opened from a modal
 * dialog.
 */
#include "platform/win/help.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "platform/win/message_box.h"

namespace win {
namespace {

// The help window that is showing, if any.
QWidget* HelpWindow() {
    // Only a visible window counts, so a window that exists but is hidden reads as none.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("HelpWindow") && widget->isVisible()) return widget;
    return nullptr;
}

QUrl ShownPage() {
    QWidget* window = HelpWindow();
    // Expects the window to hold a QTextBrowser named HelpPage. With no window the result is an
    // empty URL.
    return window ? window->findChild<QTextBrowser*>(QStringLiteral("HelpPage"))->source() : QUrl();
}

QToolButton* ButtonOf(QWidget* window, const QString& text) {
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

// Help pages beside the test program, under a book name of this test's own.
class HelpBook : public ::testing::Test {
  protected:
    void SetUp() override {
        // A book of each test's own: the window keeps a book's contents once it has read them.
        static int tests = 0;
        // The process id keeps names apart between runs that share the folder, and the counter
        // keeps them apart between tests in one run. For example, the second test of process 4711
        // gets Book4711x2.
        book_ = QStringLiteral("Book%1x%2").arg(QCoreApplication::applicationPid()).arg(++tests);
        dir_ = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/help/") + book_);
        ASSERT_TRUE(dir_.mkpath(QStringLiteral(".")));
        // Each box is recorded as "caption: text" and answered with IDOK, so nothing waits for a
        // user. The hook in place before is kept so TearDown can put it back.
        previous_ = SetMessageBoxHook([this](std::string_view caption, std::string_view text, UINT) {
            messages_.push_back(std::string(caption) + ": " + std::string(text));
            return IDOK;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(previous_);
        // The window is deleted, not just closed, so the next test starts with no help window to
        // find.
        delete HelpWindow();
        dir_.removeRecursively();
    }
    void AddFile(const QString& name, const QByteArray& text) {
        QFile page(dir_.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(text);
    }
    void AddPage(const QString& name, const QByteArray& body = "Topic") {
        AddFile(name, "<html><body>" + body + "</body></html>");
    }
    // The help file name is the book name plus .hlp, and WinHelp is expected to find the folder of
    // that name.
    std::string HelpFile() const { return book_.toStdString() + ".hlp"; }

    QString book_;
    QDir dir_;
    std::vector<std::string> messages_;
    MessageBoxHook previous_;
};

TEST_F(HelpBook, OpensTheContextsPageInTheHelpWindow) {
    AddPage(QStringLiteral("12.html"));
    AddPage(QStringLiteral("index.html"));
    struct Case {
        std::string helpFile;
        UINT command;
        ULONG_PTR data;
        QString page;
    };
    const std::string upper = book_.toUpper().toStdString();
    // The same book is reached three ways: the bare name, an upper-cased name behind an unrelated
    // drive path, and a relative path. Context 12 shows 12.html and HELP_CONTENTS shows
    // index.html.
    const Case cases[] = {
        {HelpFile(), HELP_CONTEXT, 12, "12.html"},
        {"C:\\KELVOR\\" + upper + ".HLP", HELP_CONTEXT, 12, "12.html"},  // folder and case do not matter
        {"data/" + HelpFile(), HELP_CONTENTS, 0, "index.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinHelp(nullptr, c.helpFile.c_str(), c.command, c.data), TRUE) << c.helpFile;
        EXPECT_EQ(ShownPage(), QUrl::fromLocalFile(dir_.filePath(c.page))) << c.helpFile;
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(HelpBook, SaysWhenTheHelpFileCannotBeFound) {
    AddPage(QStringLiteral("12.html"));
    struct Case {
        const char* name;
        std::string helpFile;
        ULONG_PTR context;
    };
    // A missing page, a missing book, an empty name and a name pointing at the parent folder all
    // give FALSE and exactly one message of the same form. None of them opens a window.
    const Case cases[] = {
        {"no such page", HelpFile(), 13},
        {"no such book", "nosuchbook.hlp", 12},
        {"no name", "", 12},
        {"parent folder", "..", 12},
    };
    for (const Case& c : cases) {
        messages_.clear();
        EXPECT_EQ(WinHelp(nullptr, c.helpFile.c_str(), HELP_CONTEXT, c.context), FALSE) << c.name;
        ASSERT_EQ(messages_.size(), 1u) << c.name;
        EXPECT_EQ(messages_[0], "Help: Cannot find the help file " + c.helpFile + ".") << c.name;
    }
    EXPECT_EQ(HelpWindow(), nullptr);
}

TEST_F(HelpBook, QuitClosesTheBooksWindowAndUnknownCommandsOpenNothing) {
    // HELP_QUIT with no window open still returns TRUE. Command 0x0B is not handled, returns FALSE
    // and shows no message.
    EXPECT_EQ(WinHelp(nullptr, "any.hlp", HELP_QUIT, 0), TRUE);
    EXPECT_EQ(WinHelp(nullptr, "any.hlp", 0x0B, 0), FALSE);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(HelpWindow(), nullptr);

    AddPage(QStringLiteral("12.html"), "Save keeps the plan.");
    ASSERT_EQ(WinHelp(nullptr, HelpFile().c_str(), HELP_CONTEXT, 12), TRUE);
    ASSERT_NE(HelpWindow(), nullptr);
    // Another book's quit leaves this one open; its own closes it, and help opens again after.
    EXPECT_EQ(WinHelp(nullptr, "other.hlp", HELP_QUIT, 0), TRUE);
    EXPECT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(WinHelp(nullptr, HelpFile().c_str(), HELP_QUIT, 0), TRUE);
    EXPECT_EQ(HelpWindow(), nullptr);
    ASSERT_EQ(WinHelp(nullptr, HelpFile().c_str(), HELP_CONTEXT, 12), TRUE);
    EXPECT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(messages_.empty());
}

// The window lists the book's contents, follows them, goes back and forward, and finds the pages
// that hold every word searched for.
TEST_F(HelpBook, TheWindowHasContentsHistoryAndSearch) {
    // The first line of contents.txt is the window title. Each later line holds a level, a context
    // number and a title, separated by tabs, and the level-1 entry is expected to nest under the
    // level-0 entry before it.
    AddFile(QStringLiteral("contents.txt"), "Test Book\n0\t12\tSaving a plan\n1\t13\tSaving as text\n");
    AddPage(QStringLiteral("index.html"));
    AddPage(QStringLiteral("12.html"), "Save keeps the plan.");
    AddPage(QStringLiteral("13.html"), "Export writes the plan as plain text.");
    ASSERT_EQ(WinHelp(nullptr, HelpFile().c_str(), HELP_CONTEXT, 12), TRUE);
    QWidget* window = HelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Test Book");
    auto* contents = window->findChild<QTreeWidget*>(QStringLiteral("HelpContents"));
    ASSERT_EQ(contents->topLevelItemCount(), 1);
    QTreeWidgetItem* sub = contents->topLevelItem(0)->child(0);
    ASSERT_NE(sub, nullptr);
    // Opening context 12 selects its entry in the tree.
    EXPECT_EQ(contents->currentItem(), contents->topLevelItem(0));

    contents->expandAll();
    // expandAll makes the child row visible, so its rectangle can be clicked.
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(sub).center());
    EXPECT_EQ(ShownPage(), QUrl::fromLocalFile(dir_.filePath(QStringLiteral("13.html"))));
    EXPECT_EQ(contents->currentItem(), sub);
    ButtonOf(window, QStringLiteral("&Back"))->click();
    EXPECT_EQ(ShownPage(), QUrl::fromLocalFile(dir_.filePath(QStringLiteral("12.html"))));
    ButtonOf(window, QStringLiteral("&Forward"))->click();
    EXPECT_EQ(ShownPage(), QUrl::fromLocalFile(dir_.filePath(QStringLiteral("13.html"))));

    auto* search = window->findChild<QLineEdit*>(QStringLiteral("HelpSearchText"));
    auto* results = window->findChild<QListWidget*>(QStringLiteral("HelpResults"));
    struct Case {
        const char* words;
        QStringList titles;
    };
    // Search ignores case and needs every word. "PLAN" matches both pages, "plain plan" only the
    // page for context 13, and a miss lists a single "No topics found" row.
    for (const Case& c : {Case{"PLAN", {"Saving a plan", "Saving as text"}},
                          Case{"plain plan", {"Saving as text"}}, Case{"giraffe", {"No topics found"}}}) {
        // Each case types into an empty field, and Return starts the search.
        search->clear();
        QTest::keyClicks(search, QString::fromLatin1(c.words));
        QTest::keyClick(search, Qt::Key_Return);
        QStringList titles;
        for (int row = 0; row < results->count(); ++row) titles << results->item(row)->text();
        EXPECT_EQ(titles, c.titles) << c.words;
    }
}

// Help asked for from a dialog that waits for an answer opens as the dialog's own window, so that
// it is not blocked by the dialog.
TEST_F(HelpBook, HelpFromAModalDialogIsUsable) {
    AddPage(QStringLiteral("12.html"));
    QDialog dialog;
    QWidget* shown = nullptr;
    // The timer fires inside dialog.exec(), so WinHelp runs while the dialog is modal. The reject
    // call then ends exec.
    QTimer::singleShot(0, &dialog, [&] {
        WinHelp(nullptr, HelpFile().c_str(), HELP_CONTEXT, 12);
        shown = HelpWindow();
        dialog.reject();
    });
    dialog.exec();
    ASSERT_NE(shown, nullptr);
    // The help window is parented to the dialog, yet it is still a window of its own.
    EXPECT_EQ(shown->parentWidget(), &dialog);
    EXPECT_TRUE(shown->isWindow());
}

}  // namespace
}  // namespace win
