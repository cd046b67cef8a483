// Find and replace, spelling, printing and the print preview, driven through the editor's menus and
// dialogs with the real control library, hunspell and the PDF printer.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/message_form.h"
#include "platform/forms/tests/dialog_probe.h"
#include "platform/ole/control_site.h"
#include "platform/spell/vsspell.h"
#include "platform/win/caret.h"
#include "platform/win/qt_text.h"
#include "platform/win/window_widget.h"
#include "writer/dicfrm.h"
#include "writer/editfrm.h"
#include "writer/kelvordl.h"
#include "writer/planfrm.h"
#include "writer/ryxpage.h"
#include "writer/ryxprev.h"
#include "writer/tests/writer_fixture.h"

namespace writer {
namespace {

using forms::testing::WhenOpened;
using testing::WhenModal;

constexpr char kHeader[] = "00000000000100000000000000100000000000000100000000000000100034120000";

// A plan of a title page, a contents page and one section page, with a red note in hidden text.
QByteArray ThreePagePlan() {
    return QByteArray(
               "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\pard\\RYXpt99\\RYXnt99{"
               "\\RYXht1000\\cf1 ") +
           kHeader +
           "}Titlepage alpha\\par\\page Contents beta\\par\\page\\pard\\RYXpt3\\RYXnt3 Section gamma "
           "{\\v\\cf1 Secretnote}\\par Closing delta\\par}";
}

class PrintSearchTest : public testing::WriterTest {
  protected:
    void SetUp() override {
        WriterTest::SetUp();
        InstallDataWithAlpha();
        PlanModified = false;
        ShowTips = false;
        ASSERT_TRUE(RegisterRichTextControl(AppDir));
    }
    void TearDown() override {
        PlanModified = false;
        editor_.reset();
    }

    // Writes the plan file and opens it through the "Open a plan" dialog.
    void Open(const QByteArray& plan) {
        WriteFile("userdata/3.kv3", plan);
        editor_ = std::make_unique<TfrmEdit>(AppDir);
        editor_->show();
        WhenModal(frmPlan(), [] { frmPlan().cmdOK->click(); });
        editor_->findChild<QAction*>("Open2")->trigger();
    }
    QAction* Item(const char* name) const { return editor_->findChild<QAction*>(name); }
    std::string Text() { return editor_->Plan().GetText("Text"); }
    // Answers the next message dialog with OK and keeps its text.
    void ExpectMessage(std::string& text) {
        WhenOpened(frmDialog(), [&text](forms::TfrmDialog& form) {
            text = form.dlgLabel->Text().toStdString();
            form.cmdOk->click();
        });
    }
    QStringList PrintedJobs() const {
        return QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).entryList({"*.pdf"}, QDir::Files);
    }
    // The text of page (from 1) of the only job printed.
    QString PrintedPage(int page) const {
        const QStringList jobs = PrintedJobs();
        if (jobs.size() != 1) return "jobs: " + jobs.join(",");
        QProcess process;
        process.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page),
                                    QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).filePath(jobs[0]), "-"});
        process.waitForFinished();
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

    std::unique_ptr<TfrmEdit> editor_;
};

TEST_F(PrintSearchTest, ReplaceAllReplacesEveryMatchInAnyCaseAndPutsTheCaretBack) {
    Open(QByteArray("{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99{\\RYXht1000 ") + kHeader +
         "}alpha beta Alpha gamma alphabet\\par}");
    editor_->Plan().Set("SelStart", 7);
    Item("mnuReplace")->trigger();
    forms::TFindDialog& dialog = *editor_->Search().dlgReplace;
    ASSERT_TRUE(dialog.isVisible());
    // Typed as a user does: the search text, then Tab to the replacement.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.findText->setFocus();
    QTest::keyClicks(dialog.findText, "alpha");
    QTest::keyClick(dialog.findText, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog.replaceText);
    QTest::keyClicks(dialog.replaceText, "omega");
    dialog.replaceAll->click();
    EXPECT_EQ(Text().substr(0, 33), "omega beta omega gamma omegabet\r\n");
    EXPECT_EQ(editor_->Plan().Get("SelStart"), 7);
    EXPECT_FALSE(dialog.isVisible());

    // Nothing left to replace: said once, and the text stays.
    std::string message;
    ExpectMessage(message);
    Item("mnuReplace")->trigger();
    dialog.replaceAll->click();
    EXPECT_EQ(message, "No matches found");
}

TEST_F(PrintSearchTest, OneUndoAfterReplaceAllRestoresEveryMatch) {
    Open(QByteArray("{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99{\\RYXht1000 ") + kHeader +
         "}alpha one alpha\\par two {\\b alpha} three\\par\\par alpha alpha\\par}");
    const std::string opened = Text();
    // An edit of the user's own before the command stays when the command is undone.
    editor_->Plan().Set("SelStart", 0);
    editor_->Plan().SetText("SelText", "My ");
    const std::string edited = Text();
    Item("mnuReplace")->trigger();
    forms::TFindDialog& dialog = *editor_->Search().dlgReplace;
    QTest::keyClicks(dialog.findText, "alpha");
    QTest::keyClicks(dialog.replaceText, "be");
    dialog.replaceAll->click();
    ASSERT_EQ(Text().find("alpha"), std::string::npos);
    Item("mnuUndo")->trigger();
    EXPECT_EQ(Text(), edited);
    Item("mnuUndo")->trigger();
    EXPECT_EQ(Text(), opened);
}

// Replace All holds painting off while it goes through the plan and lays the plan out once at the
// end: the window and the saved file show what the same replacements made one at a time with
// painting on show, the view brought back to the caret from the last match far below.
TEST_F(PrintSearchTest, ReplaceAllShowsAndSavesWhatReplacingOneByOneWithPaintingOnDoes) {
    QByteArray plan =
        QByteArray("{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99{\\RYXht1000 ") + kHeader + "}Title\\par";
    for (int par = 0; par < 90; ++par) {
        plan += "\\pard\\RYXnt99 Part " + QByteArray::number(par) + " of the plan";
        for (int word = 0; word < 36; ++word) {
            if ((word == 5 && par % 4 != 1) || (word == 27 && par % 3 == 0)) plan += " forecast";
            plan += word % 2 == 0 ? " sales" : " and customers";
        }
        plan += ".\\par";
    }
    plan += "}";
    const long caret = 15000;
    const std::string replacement = "projection of the coming years for the business";
    struct Outcome {
        QImage shown;
        long scroll;
        long start;
        QByteArray saved;
    };
    const auto run = [&](bool oneByOne) {
        Open(plan);
        win::SetCaretBlinkTime(100000);
        editor_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
        PlanControl& control = editor_->Plan();
        QWidget* view = win::WidgetFromWindow(editor_->Ryx321->ControlWindow());
        control.Set("SelStart", caret);
        QTest::qWait(300);
        if (oneByOne) {
            control.Set("SelStart", 0);
            std::int32_t found = control.FindPhrase("forecast", true, false);
            while (found != kPhraseNotFound) {
                control.Set("SelStart", found);
                control.Set("SelLength", 8);
                control.SetText("SelText", replacement);
                QApplication::processEvents();
                control.Set("SelLength", 0);
                control.Set("SelStart", found + static_cast<long>(replacement.size()));
                found = control.FindPhrase("forecast", true, false);
            }
            control.Set("SelStart", caret);
        } else {
            Item("mnuReplace")->trigger();
            forms::TFindDialog& dialog = *editor_->Search().dlgReplace;
            dialog.findText->setText("forecast");
            dialog.replaceText->setText(QString::fromStdString(replacement));
            dialog.replaceAll->click();
        }
        // Back in the plan, the caret showing.
        editor_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
        view->setFocus();
        QTest::qWait(500);
        Outcome outcome{view->grab().toImage().convertToFormat(QImage::Format_RGB32),
                        control.Get("ScrollVert"),
                        control.Get("SelStart"),
                        {}};
        Item("mnuSave")->trigger();
        QFile file(Native("userdata/3.kv3"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        outcome.saved = file.readAll();
        editor_.reset();
        return outcome;
    };
    const Outcome oneByOne = run(true);
    const Outcome replaced = run(false);
    EXPECT_FALSE(oneByOne.saved.contains("forecast"));
    EXPECT_TRUE(oneByOne.saved.contains("Part 89 of the plan"));
    EXPECT_EQ(replaced.saved, oneByOne.saved);
    EXPECT_EQ(replaced.start, caret);
    EXPECT_EQ(replaced.start, oneByOne.start);
    EXPECT_GT(replaced.scroll, 0);
    EXPECT_EQ(replaced.scroll, oneByOne.scroll);
    EXPECT_EQ(replaced.shown, oneByOne.shown);
}

TEST_F(PrintSearchTest, FindNextSelectsEachMatchInTurnAndSaysWhenThereAreNoMore) {
    Open(QByteArray("{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99{\\RYXht1000 ") + kHeader +
         "}plan one plan two\\par}");
    editor_->Plan().Set("SelStart", 0);
    Item("mnuFind")->trigger();
    forms::TFindDialog& dialog = *editor_->Search().dlgFind;
    QTest::keyClicks(dialog.findText, "plan");
    // From the start of a match the search goes on to the next one.
    dialog.findNext->click();
    EXPECT_EQ(editor_->Plan().Get("SelStart"), 9);
    EXPECT_EQ(editor_->Plan().Get("SelLength"), 4);
    std::string message;
    ExpectMessage(message);
    dialog.findNext->click();
    EXPECT_EQ(message, "No more matches");
    EXPECT_EQ(editor_->Plan().Get("SelStart"), 9);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PrintSearchTest, SpellingChangesOneWordAndAddsAnotherThatTheNextCheckAccepts) {
    Open(QByteArray("{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99{\\RYXht1000 ") + kHeader +
         "}Our bussiness sells Kelvorware today\\par}");
    std::vector<std::string> asked;
    // First "bussiness": take the first suggestion; then "Kelvorware": add it to the custom list.
    WhenModal(frmDic(), [&asked] {
        asked.push_back(frmDic().txtWrong->text().toStdString());
        frmDic().txtRight->setText("business");
        WhenModal(frmDic(), [&asked] {
            asked.push_back(frmDic().txtWrong->text().toStdString());
            frmDic().cmdAdd->click();
        });
        frmDic().cmdChange->click();
    });
    std::string message;
    ExpectMessage(message);
    Item("SpellCheck1")->trigger();
    EXPECT_EQ(asked, (std::vector<std::string>{"bussiness", "Kelvorware"}));
    EXPECT_EQ(message, "The spelling check is complete");
    EXPECT_EQ(Text().substr(0, 35), "Our business sells Kelvorware today");
    EXPECT_EQ(editor_->Plan().Get("WriteProtect"), 0);

    // The word added is known from now on: the next check only says it is complete.
    message.clear();
    ExpectMessage(message);
    Item("SpellCheck1")->trigger();
    EXPECT_EQ(message, "The spelling check is complete");
}

TEST_F(PrintSearchTest, CancelInTheSpellingDialogEndsTheCheckWithTheWordSelected) {
    Open(QByteArray("{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99{\\RYXht1000 ") + kHeader +
         "}Good wurds here\\par}");
    WhenModal(frmDic(), [] { frmDic().cmdCancel->click(); });
    Item("SpellCheck1")->trigger();
    EXPECT_EQ(editor_->Plan().GetText("SelText"), "wurds");
    EXPECT_EQ(editor_->Plan().Get("WriteProtect"), 0);
}

TEST_F(PrintSearchTest, SpellingPassesOverTheHiddenNotes) {
    Open(QByteArray(
             "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\pard\\RYXpt99\\RYXnt99{\\RYXht1000 ") +
         kHeader + "}Good {\\v\\cf1 notte } wurds\\par}");
    std::vector<std::string> asked;
    WhenModal(frmDic(), [&asked] {
        asked.push_back(frmDic().txtWrong->text().toStdString());
        frmDic().cmdCancel->click();
    });
    Item("SpellCheck1")->trigger();
    EXPECT_EQ(asked, std::vector<std::string>{"wurds"});
    // The note is shown again, and the word found stays selected.
    EXPECT_NE(Text().find("notte"), std::string::npos);
    EXPECT_EQ(editor_->Plan().GetText("SelText"), "wurds");
}

// The British dictionary takes longer to load than the rest of the start-up: it is loaded when the
// first check needs it, and once. A copy found through DICPATH shows every open of its files.
TEST_F(PrintSearchTest, TheDictionaryIsReadOnceAheadOfTheFirstCheck) {
    const QString folder = Native("dictionaries");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString name : {"en_GB.aff", "en_GB.dic"})
        ASSERT_TRUE(QFile::copy(
            QString::fromUtf8(spell::kHunspellFolder.data(), spell::kHunspellFolder.size()) + "/" + name,
            folder + "/" + name));
    struct DictionaryPath {
        explicit DictionaryPath(const QString& folder) {
            setenv("DICPATH", folder.toLocal8Bit().constData(), 1);
        }
        ~DictionaryPath() { unsetenv("DICPATH"); }
    } path(folder);
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.toLocal8Bit().constData(), IN_OPEN), 0);
    const auto opens = [watch] {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && std::string(event->name) == "en_GB.dic") ++count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    };

    Open(QByteArray("{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99{\\RYXht1000 ") + kHeader +
         "}Good wurds here\\par}");
    // The editor is up and the plan open; the dictionary is being read, or has been, beside them.
    int opened = opens();
    EXPECT_LE(opened, 1);
    std::vector<std::string> asked;
    for (int check = 0; check < 2; ++check) {
        WhenModal(frmDic(), [&asked] {
            asked.push_back(frmDic().txtWrong->text().toStdString());
            frmDic().cmdCancel->click();
        });
        Item("SpellCheck1")->trigger();
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"wurds", "wurds"}));
    EXPECT_EQ(opened + opens(), 1);
    close(watch);
}

TEST_F(PrintSearchTest, APrintedPlanCarriesPageNumbersFromTheThirdPageAndNoNotes) {
    Open(ThreePagePlan());
    Item("PrintPlan1")->trigger();
    ASSERT_EQ(PrintedJobs().size(), 1) << PrintedJobs().join(",").toStdString();
    const QString first = PrintedPage(1);
    const QString second = PrintedPage(2);
    const QString third = PrintedPage(3);
    EXPECT_TRUE(first.contains("Titlepage alpha")) << first.toStdString();
    EXPECT_FALSE(first.contains("Page")) << first.toStdString();
    EXPECT_TRUE(second.contains("Contents beta")) << second.toStdString();
    EXPECT_FALSE(second.contains("Page")) << second.toStdString();
    EXPECT_TRUE(third.contains("Section gamma")) << third.toStdString();
    EXPECT_TRUE(third.contains("Closing delta"));
    EXPECT_TRUE(third.contains("Page 1")) << third.toStdString();
    EXPECT_LT(third.indexOf("Closing delta"), third.indexOf("Page 1"));
    for (const QString& page : {first, second, third}) EXPECT_FALSE(page.contains("Secretnote"));
    // Every word of the plan is printed once and in order, and nothing else but the one footer.
    EXPECT_EQ((first + second + third).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts),
              QStringList({"Titlepage", "alpha", "Contents", "beta", "Section", "gamma", "Closing", "delta",
                           "Page", "1"}));
    // The note is back on screen afterwards.
    EXPECT_NE(Text().find("Secretnote"), std::string::npos);
}

TEST_F(PrintSearchTest, CtrlPInThePlanPrintsItOnce) {
    Open(ThreePagePlan());
    editor_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
    QWidget* plan = editor_->Ryx321->focusProxy();
    QTest::keyPress(plan, Qt::Key_Control, Qt::ControlModifier);
    QTest::qWait(60);
    QTest::keyPress(plan, Qt::Key_P, Qt::ControlModifier);
    QTest::qWait(60);
    QTest::keyRelease(plan, Qt::Key_P, Qt::ControlModifier);
    QTest::keyRelease(plan, Qt::Key_Control);
    QTest::qWait(60);
    ASSERT_EQ(PrintedJobs().size(), 1) << PrintedJobs().join(",").toStdString();
    EXPECT_TRUE(PrintedPage(3).contains("Page 1"));
    // The key is the plan's: no letter reaches the text.
    EXPECT_EQ(Text().find("Titlepage alpha"), 0U) << Text();
}

TEST_F(PrintSearchTest, ThePreviewCountsAsManyPagesAsThePrintedPdf) {
    Open(ThreePagePlan());
    Item("PrintPlan1")->trigger();
    ASSERT_EQ(PrintedJobs().size(), 1);
    QProcess info;
    info.start("pdfinfo", {QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).filePath(PrintedJobs()[0])});
    info.waitForFinished();
    const QString pages = QString::fromLocal8Bit(info.readAllStandardOutput())
                              .section("Pages:", 1, 1)
                              .section('\n', 0, 0)
                              .trimmed();
    ASSERT_FALSE(pages.isEmpty());
    std::string panel;
    WhenModal(frmRYXPrev(), [&panel] {
        panel = frmRYXPrev().pnlPage->text().toStdString();
        frmRYXPrev().cmdClose->trigger();
    });
    Item("Preview1")->trigger();
    EXPECT_EQ(panel, "Page 1 of " + pages.toStdString());
}

// The lines of text of a page image: for each band of rows holding ink, its top and height and the
// left and right of its ink, measured from the top left of the page's first ink.
std::vector<QRect> InkLines(const QImage& page) {
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    std::vector<QRect> lines;
    int top = -1;
    int left = grey.width();
    int right = -1;
    for (int y = 0; y <= grey.height(); ++y) {
        int rowLeft = grey.width();
        int rowRight = -1;
        for (int x = 0; y < grey.height() && x < grey.width(); ++x) {
            if (grey.constScanLine(y)[x] >= 128) continue;
            rowLeft = std::min(rowLeft, x);
            rowRight = x;
        }
        if (rowRight >= 0) {
            if (top < 0) top = y;
            left = std::min(left, rowLeft);
            right = std::max(right, rowRight);
        } else if (top >= 0) {
            lines.emplace_back(QPoint(left, top), QPoint(right, y - 1));
            top = -1;
            left = grey.width();
            right = -1;
        }
    }
    if (lines.empty()) return lines;
    const QPoint origin(std::min_element(lines.begin(), lines.end(),
                                         [](const QRect& a, const QRect& b) { return a.left() < b.left(); })
                            ->left(),
                        lines.front().top());
    for (QRect& line : lines) line.translate(-origin);
    return lines;
}

// The preview draws each page as the printer prints it: the same lines, breaking at the same words
// and standing at the same places, measured on the printer as the print is.
TEST_F(PrintSearchTest, PreviewPagesShowTheLinesOfThePrintedPages) {
    QByteArray plan = QByteArray("{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99{\\RYXht1000 ") + kHeader + "}";
    for (int par = 0; par < 60; ++par) {
        plan += "\\pard ";
        for (int word = 0; word < 5 + par % 37; ++word) plan += word % 3 == 0 ? "forecast " : "sales ";
        plan += "end\\par";
    }
    Open(plan + "}");
    Item("PrintPlan1")->trigger();
    ASSERT_EQ(PrintedJobs().size(), 1);
    const QString pdf = QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).filePath(PrintedJobs()[0]);
    for (int page : {1, 2}) {
        QImage previewed;
        WhenModal(frmRYXPrev(), [&previewed, page] {
            if (page == 2) frmRYXPrev().cmdNext->trigger();
            previewed = frmRYXPrev().imgPrint.copy();
            frmRYXPrev().cmdClose->trigger();
        });
        Item("Preview1")->trigger();
        ASSERT_FALSE(previewed.isNull());
        const QString raster = Native("page");
        QProcess process;
        process.start("pdftoppm", {"-f", QString::number(page), "-l", QString::number(page), "-r",
                                   QString::number(ScreenDpi()), "-gray", "-singlefile", pdf, raster});
        ASSERT_TRUE(process.waitForFinished());
        const QImage printed(raster + ".pgm");
        ASSERT_FALSE(printed.isNull());
        const std::vector<QRect> shown = InkLines(previewed);
        const std::vector<QRect> paper = InkLines(printed);
        ASSERT_GT(shown.size(), 10U);
        ASSERT_EQ(shown.size(), paper.size()) << "page " << page;
        for (std::size_t line = 0; line < shown.size(); ++line) {
            EXPECT_LE((shown[line].topLeft() - paper[line].topLeft()).manhattanLength(), 2)
                << "page " << page << " line " << line;
            EXPECT_LE(std::abs(shown[line].right() - paper[line].right()), 3)
                << "page " << page << " line " << line;
        }
    }
}

TEST_F(PrintSearchTest, ThePreviewPagesThroughThePlanAndPrintsNothing) {
    Open(ThreePagePlan());
    TfrmRYXPrev& preview = frmRYXPrev();
    std::vector<std::string> panels;
    bool firstEnabled = true;
    bool lastEnabled = false;
    WhenModal(preview, [&] {
        panels.push_back(preview.pnlPage->text().toStdString());
        firstEnabled = preview.cmdFirst->isEnabled();
        preview.cmdLast->trigger();
        panels.push_back(preview.pnlPage->text().toStdString());
        lastEnabled = preview.cmdLast->isEnabled();
        preview.cmdClose->trigger();
    });
    Item("Preview1")->trigger();
    EXPECT_EQ(panels, (std::vector<std::string>{"Page 1 of 3", "Page 3 of 3"}));
    EXPECT_FALSE(firstEnabled);
    EXPECT_FALSE(lastEnabled);
    EXPECT_TRUE(PrintedJobs().isEmpty());
    EXPECT_EQ(editor_->Plan().Get("PrinterDC"), 0);
    EXPECT_NE(Text().find("Secretnote"), std::string::npos);
}

TEST_F(PrintSearchTest, PageSetupFromTheMenuMovesTheTextOfTheNextPrint) {
    Open(ThreePagePlan());
    // The left edge of the first word, in points, as pdftotext places it.
    const auto firstWordLeft = [this] {
        const QStringList jobs = PrintedJobs();
        QProcess process;
        process.start("pdftotext",
                      {"-bbox", "-f", "1", "-l", "1",
                       QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).filePath(jobs.last()), "-"});
        process.waitForFinished();
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        const int word = out.indexOf("<word xMin=\"");
        return word < 0 ? -1.0 : out.mid(word + 12, 10).section('"', 0, 0).toDouble();
    };
    Item("PrintPlan1")->trigger();
    const double before = firstWordLeft();
    WhenModal(frmRYXPS(), [] {
        QLineEdit* left = frmRYXPS().txtLeftMargin;
        left->setFocus();
        left->selectAll();
        QTest::keyClicks(left, "2");
        emit left->editingFinished();  // leaving the box, which an inactive offscreen window cannot
        frmRYXPS().cmdOk->click();
    });
    Item("mnuPageSetup")->trigger();
    EXPECT_FLOAT_EQ(MarginL, 2);
    QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).removeRecursively();
    Item("PrintPlan1")->trigger();
    const double after = firstWordLeft();
    EXPECT_NEAR(after - before, 72, 2) << before << " " << after;
}

// The template, the advice, the start documents and the worked examples are the suite's own text:
// a check over all of them, as a plan, stops on none of their words.
TEST_F(PrintSearchTest, TheSpellingCheckStopsOnNoWordOfTheShippedTexts) {
    Open(QByteArray("{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99{\\RYXht1000 ") + kHeader + "}x\\par}");
    PlanControl& plan = editor_->Plan();
    std::string texts;
    const QStringList documents =
        QDir(WRITER_SOURCE_DATA).entryList({"*.adv", "template.kv3", "startup.*"}, QDir::Files);
    ASSERT_GT(documents.size(), 70);
    for (const QString& name : documents) {
        plan.Call("ClearAll");
        plan.SetText("FileName", DataDir + name.toStdString());
        plan.Set("DataType", 2);
        plan.Set("FileLoad", 1);
        texts += plan.GetText("Text") + "\r\n";
    }
    const QDir examples(WRITER_SOURCE_DATA + QString("../help/exmplhlp"));
    const QStringList pages = examples.entryList({"*.html"}, QDir::Files);
    ASSERT_GT(pages.size(), 60);
    for (const QString& name : pages) {
        QFile page(examples.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        QTextDocument document;
        document.setHtml(QString::fromUtf8(page.readAll()));
        texts += win::ToAnsi(document.toPlainText()) + "\r\n";
    }
    plan.Call("ClearAll");
    plan.SetText("SelText", texts);

    std::vector<std::string> asked;
    std::function<void()> answer = [&] {
        asked.push_back(frmDic().txtWrong->text().toStdString());
        WhenModal(frmDic(), answer);
        frmDic().cmdIgnoreAll->click();
    };
    WhenModal(frmDic(), answer);
    std::string message;
    ExpectMessage(message);
    Item("SpellCheck1")->trigger();
    EXPECT_EQ(asked, std::vector<std::string>{});
    EXPECT_EQ(message, "The spelling check is complete");
}

// The contents page lists the chapters with a page number each in one column, right of the longest
// title and within the text, for the margins that Page Setup is given.
TEST_F(PrintSearchTest, TheContentsPageNumbersStayInOneColumnForEveryMargin) {
    QFile planTemplate(WRITER_SOURCE_DATA + QString("template.kv3"));
    ASSERT_TRUE(planTemplate.open(QIODevice::ReadOnly));
    Open(planTemplate.readAll());
    const struct {
        const char* left;
        const char* right;
    } cases[] = {{"0.5", "0.5"}, {"1", "1"}, {"1.25", "1"}, {"1.5", "1.5"}, {"1.5", "0.5"}};
    const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.right);
        WhenModal(frmRYXPS(), [&c] {
            for (auto [edit, text] : {std::pair{frmRYXPS().txtLeftMargin, c.left},
                                      std::pair{frmRYXPS().txtRightMargin, c.right}}) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, text);
                emit edit->editingFinished();  // leaving the box, which an inactive offscreen window cannot
            }
            frmRYXPS().cmdOk->click();
        });
        Item("mnuPageSetup")->trigger();
        ASSERT_FLOAT_EQ(MarginR, QString(c.right).toFloat());
        QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).removeRecursively();
        Item("PrintPlan1")->trigger();
        ASSERT_EQ(PrintedJobs().size(), 1);
        QProcess process;
        process.start("pdftotext",
                      {"-bbox", "-f", "2", "-l", "2",
                       QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).filePath(PrintedJobs()[0]), "-"});
        process.waitForFinished();
        const QString page = QString::fromUtf8(process.readAllStandardOutput());
        // Per line (by its top): where its page number starts and ends, and where the title ends.
        struct Line {
            double numberLeft = 0, numberRight = 0, titleRight = 0;
        };
        std::map<int, Line> lines;
        for (auto match = word.globalMatch(page); match.hasNext();) {
            const auto found = match.next();
            Line& line = lines[qRound(found.captured(2).toDouble())];
            if (found.captured(4) == "[page]") {
                line.numberLeft = found.captured(1).toDouble();
                line.numberRight = found.captured(3).toDouble();
            } else {
                line.titleRight = std::max(line.titleRight, found.captured(3).toDouble());
            }
        }
        std::vector<double> numbers;
        for (const auto& [top, line] : lines) {
            if (line.numberRight == 0) continue;
            numbers.push_back(line.numberRight);
            EXPECT_GT(line.numberLeft - line.titleRight, 12) << top;  // apart, not run together
        }
        ASSERT_GE(numbers.size(), 10u) << page.toStdString();
        const auto [lowest, highest] = std::minmax_element(numbers.begin(), numbers.end());
        EXPECT_NEAR(*lowest, *highest, 1.5);  // two pixels of the screen the text is measured on
        // Within the text: the paper (A4 on the PDF printer, 595 points) less the unprinted quarter
        // inch and the right margin.
        EXPECT_LE(*highest, 595.3 - 18 - QString(c.right).toDouble() * 72 + 1);
    }
}

}  // namespace
}  // namespace writer
