#include "platform/win/help.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/message_box.h"

namespace win {
namespace {

// Help pages beside the test program, under a book name of this process's own; the desktop's
// browser is stood in for by a text browser that takes every file URL opened.
class HelpBook : public ::testing::Test {
  protected:
    void SetUp() override {
        book_ = QStringLiteral("Book%1").arg(QCoreApplication::applicationPid());
        dir_ = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/help/") + book_);
        ASSERT_TRUE(dir_.mkpath(QStringLiteral(".")));
        FreshBrowser();
        previous_ = SetMessageBoxHook([this](std::string_view caption, std::string_view text, UINT) {
            messages_.push_back(std::string(caption) + ": " + std::string(text));
            return IDOK;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(previous_);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        dir_.removeRecursively();
    }
    // A browser that has shown nothing yet.
    void FreshBrowser() {
        browser_ = std::make_unique<QTextBrowser>();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), browser_.get(), "setSource");
    }
    void AddPage(const QString& name) {
        QFile page(dir_.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Topic</body></html>");
    }

    QString book_;
    QDir dir_;
    std::unique_ptr<QTextBrowser> browser_;
    std::vector<std::string> messages_;
    MessageBoxHook previous_;
};

TEST_F(HelpBook, OpensTheContextsPageInTheBrowser) {
    AddPage(QStringLiteral("12.html"));
    AddPage(QStringLiteral("index.html"));
    struct Case {
        std::string helpFile;
        UINT command;
        ULONG_PTR data;
        QString page;
    };
    const std::string upper = book_.toUpper().toStdString();
    const Case cases[] = {
        {book_.toStdString() + ".hlp", HELP_CONTEXT, 12, "12.html"},
        {"C:\\KELVOR\\" + upper + ".HLP", HELP_CONTEXT, 12, "12.html"},  // folder and case do not matter
        {"data/" + book_.toStdString() + ".hlp", HELP_CONTENTS, 0, "index.html"},
    };
    for (const Case& c : cases) {
        FreshBrowser();
        EXPECT_EQ(WinHelp(nullptr, c.helpFile.c_str(), c.command, c.data), TRUE) << c.helpFile;
        EXPECT_EQ(browser_->source(), QUrl::fromLocalFile(dir_.filePath(c.page))) << c.helpFile;
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(HelpBook, SaysWhenTheHelpFileCannotBeFound) {
    AddPage(QStringLiteral("12.html"));
    const std::string helpFile = book_.toStdString() + ".hlp";
    struct Case {
        const char* name;
        std::string helpFile;
        ULONG_PTR context;
    };
    const Case cases[] = {
        {"no such page", helpFile, 13},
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
    EXPECT_TRUE(browser_->source().isEmpty());
}

TEST_F(HelpBook, QuitAndUnknownCommandsOpenNothing) {
    EXPECT_EQ(WinHelp(nullptr, "any.hlp", HELP_QUIT, 0), TRUE);
    EXPECT_EQ(WinHelp(nullptr, "any.hlp", 0x0B, 0), FALSE);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(browser_->source().isEmpty());
}

}  // namespace
}  // namespace win
