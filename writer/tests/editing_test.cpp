// The editor as a user drives it: keys typed into the plan, clicks on it, menu items and answers to
// the questions, with the real control library and the writer's data files in a temporary folder.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWindow>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/find_dialog.h"
#include "platform/forms/message_form.h"
#include "platform/forms/tests/dialog_probe.h"
#include "platform/ole/control_site.h"
#include "platform/win/caret.h"
#include "platform/win/paint.h"
#include "writer/calfrm.h"
#include "writer/colourfrm.h"
#include "writer/dicfrm.h"
#include "writer/editfrm.h"
#include "writer/kelvordl.h"
#include "writer/newfrm.h"
#include "writer/planfrm.h"
#include "writer/ruler.h"
#include "writer/tests/writer_fixture.h"

namespace writer {
namespace {

using forms::testing::WhenOpened;
using testing::WhenModal;

// Section 1 starts with a blue choice followed by plain text, and holds a date field; section 2
// follows. Large Courier New puts each character of the choice at a known place.
constexpr char kPlan[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Courier New;}}{\\colortbl;\\red0\\green0\\blue255;}"
    "\\pard\\RYXpt99\\RYXnt99\\f0\\fs96{\\RYXht1\\cf1 [a/b/c]}\\cf0  now\\par"
    "\\pard\\RYXnt99\\fs20 Our market {\\RYXht1\\cf1 [DATE]}\\par"
    "\\pard\\RYXpt1\\RYXnt1 Introduction\\par}";

class EditingTest : public testing::WriterTest {
  protected:
    void SetUp() override {
        WriterTest::SetUp();
        for (const QString& name : QDir(WRITER_SOURCE_DATA).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(WRITER_SOURCE_DATA + name, Native("data/" + name)));
        WriteFile("data/kv3.ini",
                  "[titles]\r\nAlpha=Alpha\r\n[Alpha]\r\nconame=Alpha Ltd\r\nfilename=3.kv3\r\n"
                  "[counter]\r\nno=5\r\n");
        WriteFile("userdata/3.kv3", kPlan);
        PlanModified = false;
        ShowTips = false;
        ASSERT_TRUE(RegisterRichTextControl(AppDir));
        StartEditor();
    }
    void TearDown() override {
        PlanModified = false;
        editor_.reset();
    }

    void StartEditor() {
        editor_ = std::make_unique<TfrmEdit>(AppDir);
        ShowAtStart(*editor_);
        editor_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
    }
    // Opens Alpha as the user does: Ctrl+O, then OK in "Open a plan".
    void OpenAlpha() {
        WhenModal(frmPlan(), [] { frmPlan().cmdOK->click(); });
        QTest::keyClick(editor_.get(), Qt::Key_O, Qt::ControlModifier);
        Pump();
    }
    // The plan control's own window, where keys and clicks go.
    QWidget* PlanWindow() { return editor_->Ryx321->focusProxy(); }
    void Type(const char* text) {
        QTest::keyClicks(PlanWindow(), text);
        Pump();
    }
    // A key with its modifier held down around it, each step let through as a user's would be.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::Key held = modifiers & Qt::ControlModifier ? Qt::Key_Control
                             : modifiers & Qt::ShiftModifier ? Qt::Key_Shift
                                                             : Qt::Key_unknown;
        if (held != Qt::Key_unknown) QTest::keyPress(PlanWindow(), held, modifiers);
        Pump();
        QTest::keyPress(PlanWindow(), key, modifiers);
        Pump();
        QTest::keyRelease(PlanWindow(), key, modifiers);
        if (held != Qt::Key_unknown) QTest::keyRelease(PlanWindow(), held);
        Pump();
    }
    // Selects "Our", the first word of the plan's second paragraph, with the keys.
    void SelectOur() {
        Key(Qt::Key_Down);
        Key(Qt::Key_Home);
        for (int i = 0; i < 3; ++i) Key(Qt::Key_Right, Qt::ShiftModifier);
        ASSERT_EQ(editor_->Plan().GetText("SelText"), "Our");
    }
    // Lets the posted messages and the control's idle work run.
    static void Pump(int milliseconds = 60) { QTest::qWait(milliseconds); }
    void ReleaseSoon(QPoint at) {
        QTimer::singleShot(100, PlanWindow(),
                           [this, at] { QTest::mouseRelease(PlanWindow(), Qt::LeftButton, {}, at); });
    }

    // A real double click on the plan: press, release, press, release within the platform's
    // double-click interval, entering the program as the display server's events do, so that Qt
    // makes its own double click of the second press. Each comes while the control's own loop for
    // the held button may run.
    void DoubleClick(QPoint at) {
        QWindow* window = editor_->windowHandle();
        const QPointF local = PlanWindow()->mapTo(editor_.get(), at);
        const QPointF global = PlanWindow()->mapToGlobal(at);
        const int gap = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 5;
        const int start = QTest::lastMouseTimestamp + 1000;
        const struct {
            QEvent::Type type;
            Qt::MouseButtons held;
        } steps[] = {{QEvent::MouseButtonPress, Qt::LeftButton},
                     {QEvent::MouseButtonRelease, Qt::NoButton},
                     {QEvent::MouseButtonPress, Qt::LeftButton},
                     {QEvent::MouseButtonRelease, Qt::NoButton}};
        for (int step = 0; step < 4; ++step) {
            QTimer::singleShot(step * gap, editor_.get(), [=] {
                qt_handleMouseEvent(window, local, global, steps[step].held, Qt::LeftButton, steps[step].type,
                                    Qt::NoModifier, start + step * gap);
            });
        }
        QTest::lastMouseTimestamp = start + 4 * gap + 1000;
        Pump(5 * gap + 300);
    }

    std::string PlanText() { return editor_->Plan().GetText("Text"); }
    // The plan's pixels as the screen shows them, the caret included.
    QImage PlanOnScreen() {
        const QPoint at = PlanWindow()->mapTo(editor_.get(), QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(editor_->winId(), at.x(), at.y(), PlanWindow()->width(), PlanWindow()->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QByteArray PlanFile() const {
        QFile file(Native("userdata/3.kv3"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TfrmEdit> editor_;
};

TEST_F(EditingTest, TypedTextIsKeptByAnsweringYesOnExit) {
    OpenAlpha();
    ASSERT_FALSE(editor_->PanelAll->isHidden());
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
    Type("zebra");
    bool asked = false;
    WhenOpened(frmDialog(), [&asked](forms::TfrmDialog& form) {
        asked = form.dlgLabel->Text().contains("This plan has not been saved.");
        form.cmdYes->click();
    });
    editor_->Exit1->trigger();
    Pump();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(editor_->isVisible());

    StartEditor();
    OpenAlpha();
    EXPECT_NE(PlanText().find("zebra"), std::string::npos) << PlanText();
}

TEST_F(EditingTest, EscInOpenAPlanLeavesTheOpenPlansFileAlone) {
    OpenAlpha();
    Type("unsaved");
    const QByteArray before = PlanFile();
    WhenOpened(frmDialog(), [](forms::TfrmDialog& form) { form.cmdNo->click(); });
    WhenModal(frmPlan(), [] { QTest::keyClick(&frmPlan(), Qt::Key_Escape); });
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(PlanFile(), before);
    EXPECT_TRUE(editor_->PanelAll->isHidden());
    EXPECT_FALSE(editor_->mnuSave->isEnabled());
}

// Find, opened before Qt has moved the activation off the "Open a plan" that has just closed, comes up
// active with the typing in its field; once it is closed and the editor active again, the typing goes
// into the plan.
TEST_F(EditingTest, ADialogOpenedRightAfterAnotherClosedIsActiveAndTheTypingFollows) {
    WhenModal(frmPlan(), [] { frmPlan().cmdOK->click(); });
    editor_->findChild<QAction*>("Open2")->trigger();
    editor_->findChild<QAction*>("mnuFind")->trigger();
    forms::TFindDialog& find = *editor_->Search().dlgFind;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&find));
    Pump();
    EXPECT_EQ(QApplication::activeWindow(), &find);
    QTest::keyClicks(QApplication::focusWidget(), "mar");
    EXPECT_EQ(find.findText->text(), "mar");
    // Asked for its own native window, the dialog must not make the editor's parts native windows.
    for (QWidget* part : editor_->findChildren<QWidget*>())
        EXPECT_FALSE(!part->isWindow() && part->testAttribute(Qt::WA_NativeWindow))
            << part->objectName().toStdString();

    find.cancel->click();
    editor_->activateWindow();  // as the window manager does
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
    Pump();
    ASSERT_EQ(QApplication::focusWidget(), PlanWindow());
    const long caret = editor_->Plan().Get("SelStart");
    QTest::keyClicks(QApplication::focusWidget(), "xy");
    for (int waited = 0; waited < 5000 && PlanText().find("xy") == std::string::npos; waited += 20) Pump(20);
    EXPECT_EQ(PlanText().substr(caret, 2), "xy") << PlanText();
}

TEST_F(EditingTest, APlanThatCannotBeReadIsReportedAndItsFileLeftAlone) {
    // A folder where the plan's file should be: nothing can be read from it.
    ASSERT_TRUE(QFile::remove(Native("userdata/3.kv3")));
    ASSERT_TRUE(QDir().mkdir(Native("userdata/3.kv3")));
    QString report;
    WhenOpened(frmDialog(), [&report](forms::TfrmDialog& form) {
        report = form.dlgLabel->Text();
        form.cmdOk->click();
    });
    OpenAlpha();
    EXPECT_TRUE(report.contains("could not be read")) << report.toStdString();
    EXPECT_TRUE(QFileInfo(Native("userdata/3.kv3")).isDir());
    EXPECT_TRUE(editor_->PanelAll->isHidden());
    EXPECT_FALSE(editor_->mnuSave->isEnabled());
}

// Ctrl+S that cannot write the plan says what stands in the way and what to do about it, and the
// changes stay in the open plan. (A read-only folder stops no one who runs as root: the cases are
// ones that stop everyone.)
TEST_F(EditingTest, ASaveThatCannotBeWrittenNamesTheCauseAndWhatToDo) {
    OpenAlpha();
    const QString folder = Native("userdata");
    const QString away = Native("userdata.away");
    const struct {
        const char* name;
        std::function<bool()> block;
        std::function<bool()> unblock;
        const char* cause;
    } cases[] = {
        {"the folder is a file",
         [&] { return QDir().rename(folder, away) && QFile(folder).open(QIODevice::WriteOnly); },
         [&] { return QFile::remove(folder) && QDir().rename(away, folder); }, "but it is a file"},
        {"the folder is gone", [&] { return QDir().rename(folder, away); },
         [&] { return QDir().rename(away, folder); }, "is missing. Create it again"},
        {"a folder stands in the file's place",
         [&] { return QFile::rename(folder + "/3.kv3", away) && QDir().mkdir(folder + "/3.kv3"); },
         [&] { return QDir().rmdir(folder + "/3.kv3") && QFile::rename(away, folder + "/3.kv3"); },
         "A folder of the same name stands where the plan's file belongs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Type("q");
        ASSERT_TRUE(c.block());
        QString report;
        WhenOpened(frmDialog(), [&report](forms::TfrmDialog& form) {
            report = form.dlgLabel->Text();
            form.cmdOk->click();
        });
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(report.startsWith("The plan could not be saved to its file\n" + folder + "/3.kv3.\n"))
            << report.toStdString();
        EXPECT_TRUE(report.contains(c.cause)) << report.toStdString();
        EXPECT_TRUE(report.contains("then save again with Ctrl+S.")) << report.toStdString();
        EXPECT_TRUE(PlanModified);
        ASSERT_TRUE(c.unblock());
    }
    // Once the way is clear, the same key saves everything typed.
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(PlanModified);
    EXPECT_TRUE(PlanFile().contains("qqq")) << PlanFile().toStdString();
}

// The control takes the clipboard keys before the window's short-cuts: the writer's copy and paste
// still run.
TEST_F(EditingTest, CtrlCAndCtrlVCopyAndPasteInThePlan) {
    OpenAlpha();
    SelectOur();
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Our");
    Key(Qt::Key_Home);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_NE(PlanText().find("OurOur market"), std::string::npos) << PlanText();
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Left, Qt::ShiftModifier);
    QGuiApplication::clipboard()->clear();
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_NE(PlanText().find("\nOur market"), std::string::npos) << PlanText();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Our");
}

TEST_F(EditingTest, CtrlBMakesTheSelectionBoldAndSavesNoControlCharacter) {
    OpenAlpha();
    SelectOur();
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(editor_->Plan().Get("FontBold"), -1);
    EXPECT_TRUE(editor_->cmdBold->isChecked());
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(editor_->Plan().Get("FontBold"), 0);
    EXPECT_FALSE(editor_->cmdBold->isChecked());
    Key(Qt::Key_B, Qt::ControlModifier);
    // Ctrl letters without a command of the writer type nothing either.
    Key(Qt::Key_D, Qt::ControlModifier);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(PlanModified);
    const QByteArray saved = PlanFile();
    EXPECT_TRUE(saved.contains("\\b")) << saved.toStdString();
    for (char control : {'\x02', '\x04', '\x13'}) EXPECT_FALSE(saved.contains(control));
    EXPECT_NE(PlanText().find("Our market"), std::string::npos) << PlanText();
}

TEST_F(EditingTest, TypingOverABluePlaceholderGivesBlackUntaggedText) {
    OpenAlpha();
    // Showing section 1 selected the placeholder at its start.
    ASSERT_EQ(editor_->Plan().GetText("SelText"), "[a/b/c]");
    Type("x");
    EXPECT_EQ(PlanText().find("[a/b/c]"), std::string::npos);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(editor_->Plan().GetText("SelText"), "x");
    EXPECT_EQ(editor_->Plan().Get("HTag"), 0);
    EXPECT_EQ(editor_->Plan().Get("FontColor"), 0);
    EXPECT_TRUE(PlanModified);
}

// A real double click on each word of a choice keeps that word alone, in black; on ordinary text
// it selects the word.
TEST_F(EditingTest, ADoubleClickOnAChoiceKeepsTheClickedWordAndOnPlainTextSelectsTheWord) {
    // "[a/b/c]" in 48-point Courier New at the top of the view: 38 pixels a character.
    const std::pair<int, const char*> choices[] = {{1, "a"}, {3, "b"}, {5, "c"}};
    for (const auto& [character, word] : choices) {
        SCOPED_TRACE(word);
        OpenAlpha();
        DoubleClick(QPoint(character * 38 + 20, 25));
        const std::string text = PlanText();
        EXPECT_EQ(text.find("[a/b/c]"), std::string::npos) << text;
        EXPECT_EQ(text.rfind(word, 0), 0u) << text;
        EXPECT_EQ(editor_->Plan().Get("HTag"), 0);
        PlanModified = false;
        editor_ = nullptr;
        StartEditor();
    }
    OpenAlpha();
    // The "r" of "market" in "Our market", the second paragraph, in 10-point Courier New (8 pixels a
    // character, laid out 4 pixels right of the margin).
    std::int32_t x = 0, y = 0;
    ASSERT_TRUE(editor_->Plan().ParagraphXY(1, x, y));
    DoubleClick(QPoint(4 + 6 * 8 + 4, y / 15 - static_cast<int>(editor_->Plan().Get("ScrollVert")) / 15 + 7));
    EXPECT_EQ(editor_->Plan().GetText("SelText"), "market");
}

// A menu opened and closed with Esc leaves the plan as it was: a click on blue text then selects it
// whole, typing replaces it, and undo takes the typing back, a step for each key.
TEST_F(EditingTest, AClickOnBlueTextAfterAMenuWasClosedWithEscSelectsIt) {
    OpenAlpha();
    std::int32_t x = 0, y = 0;
    ASSERT_TRUE(editor_->Plan().ParagraphXY(1, x, y));
    // The "A" of "[DATE]" in "Our market [DATE]".
    const QPoint onDate(4 + 13 * 8 + 4,
                        y / 15 - static_cast<int>(editor_->Plan().Get("ScrollVert")) / 15 + 7);
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // The Edit menu, opened as a click on its title opens it.
        editor_->menuBar()->setActiveAction(editor_->menuBar()->actions().at(1));
        Pump();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        Pump();
        QTest::mouseClick(PlanWindow(), Qt::LeftButton, {}, onDate);
        Pump(300);
        EXPECT_EQ(editor_->Plan().GetText("SelText"), "[DATE]");
        // Somewhere else again, for the next try.
        QTest::mouseClick(PlanWindow(), Qt::LeftButton, {}, QPoint(12, onDate.y()));
        Pump(300);
    }
    QTest::mouseClick(PlanWindow(), Qt::LeftButton, {}, onDate);
    Pump(300);
    Type("55%");
    EXPECT_NE(PlanText().find("Our market 55%"), std::string::npos) << PlanText();
    for (int key = 0; key < 3; ++key) {
        editor_->mnuUndo->trigger();
        Pump();
    }
    EXPECT_NE(PlanText().find("Our market [DATE]"), std::string::npos) << PlanText();
}

TEST_F(EditingTest, ThePickedDateReplacesTheDateField) {
    OpenAlpha();
    Key(Qt::Key_F12);
    ASSERT_EQ(editor_->Plan().GetText("SelText"), "[DATE]");
    editor_->InsertDate2->trigger();
    Pump();
    TfrmCal& picker = frmCal();
    ASSERT_TRUE(picker.isVisible());
    picker.cal->setSelectedDate(QDate(1998, 3, 5));
    EXPECT_EQ(picker.lblMonth->text(), "March");
    QTest::keyClick(picker.cal, Qt::Key_Return);
    Pump();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_NE(PlanText().find("Our market 5 March 1998"), std::string::npos) << PlanText();
}

TEST_F(EditingTest, APaletteColourColoursTheSelection) {
    OpenAlpha();
    QTest::mouseClick(editor_->docFormatting->widgetForAction(editor_->cmdColour), Qt::LeftButton);
    Pump();
    Tfrmtextcolour& palette = frmtextcolour();
    ASSERT_TRUE(palette.isVisible());
    QToolButton* darkRed = palette.Button(9);
    EXPECT_EQ(darkRed->toolTip(), "Dark Red");
    QTest::mouseClick(darkRed, Qt::LeftButton);
    Pump();
    EXPECT_FALSE(palette.isVisible());
    EXPECT_EQ(editor_->Plan().Get("FontColor"), 0x000080);
}

TEST_F(EditingTest, TheNavigatorFollowsTheCaretDown) {
    OpenAlpha();
    ASSERT_EQ(editor_->SelectedSection(), 1);
    Key(Qt::Key_Down);
    EXPECT_EQ(editor_->SelectedSection(), 1);
    Key(Qt::Key_Down);
    EXPECT_EQ(editor_->SelectedSection(), 2);
    Key(Qt::Key_Up);
    EXPECT_EQ(editor_->SelectedSection(), 1);
}

TEST_F(EditingTest, AKeytextReplacesTheSelection) {
    win::IniFile("Kelvor.INI").WriteString("Kv3", "keytext3", "Kelvor Ltd");
    StartEditor();
    OpenAlpha();
    EXPECT_TRUE(editor_->mnuKeytext[2]->isVisible());
    EXPECT_FALSE(editor_->mnuKeytext[0]->isVisible());
    Key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(PlanText().find("[a/b/c]"), std::string::npos);
    EXPECT_EQ(PlanText().rfind("Kelvor Ltd", 0), 0u) << PlanText();
}

// Ctrl+N makes a plan of the catalogue under the typed name with a file of its own; the quick-plan
// file it starts from is never written, so the next Ctrl+N starts from it as installed.
TEST_F(EditingTest, CtrlNMakesAPlanOfTheTypedNameAndLeavesTheQuickPlanFileAlone) {
    const QByteArray quickPlan = "{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99 Quick plan\\par}";
    WriteFile("userdata/Kv.kvs", quickPlan);
    const auto quickNew = [this](const char* name) {
        WhenModal(frmNew(), [name] {
            frmNew().txtNewPlanName->setText(name);
            frmNew().cmdOK->click();
        });
        QTest::keyClick(editor_.get(), Qt::Key_N, Qt::ControlModifier);
        Pump();
    };
    quickNew("Quick");
    EXPECT_FALSE(editor_->PanelAll->isHidden());
    EXPECT_NE(PlanText().find("Quick plan"), std::string::npos) << PlanText();
    EXPECT_EQ(editor_->windowTitle(), "Kelvor Business Plan 3.1 [Quick]");
    // Listed under its name with the counter's file, which holds it from the start.
    EXPECT_EQ(Catalogue().ReadSection("titles"), (std::vector<std::string>{"Alpha", "Quick"}));
    EXPECT_EQ(Catalogue().ReadString("Quick", "filename", ""), "5.kv3");
    EXPECT_EQ(Catalogue().ReadInteger("counter", "no", 0), 6);
    EXPECT_TRUE(QFile::exists(Native("userdata/5.kv3")));
    EXPECT_FALSE(PlanModified);
    Pump(1000);
    EXPECT_FALSE(PlanModified);

    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(PlanModified);
    QFile saved(Native("userdata/5.kv3"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("uick plan"));
    QFile quick(Native("userdata/Kv.kvs"));
    ASSERT_TRUE(quick.open(QIODevice::ReadOnly));
    EXPECT_EQ(quick.readAll(), quickPlan);

    WhenOpened(frmDialog(), [](forms::TfrmDialog& form) { form.cmdNo->click(); });
    quickNew("Second");
    EXPECT_NE(PlanText().find("Quick plan"), std::string::npos) << PlanText();
    EXPECT_EQ(Catalogue().ReadString("Second", "filename", ""), "6.kv3");
}

// The control reports the loaded text as a change some ticks after the load; an opened plan that
// the user has not touched is closed without a question however late that report comes.
TEST_F(EditingTest, AnOpenedPlanLeftAloneClosesWithoutAQuestion) {
    OpenAlpha();
    ASSERT_FALSE(editor_->PanelAll->isHidden());
    Pump(1000);
    EXPECT_FALSE(PlanModified);
    // Alt on its way to the menus and Shift alone change nothing either.
    Key(Qt::Key_Alt);
    Key(Qt::Key_Shift);
    EXPECT_FALSE(PlanModified);
    bool asked = false;
    WhenOpened(frmDialog(), [&asked](forms::TfrmDialog& form) {
        asked = true;
        form.cmdCancel->click();
    });
    editor_->Exit1->trigger();
    Pump();
    EXPECT_FALSE(asked);
    EXPECT_FALSE(editor_->isVisible());
}

// The plan's Windows face names are not in the desktop's font list; the box shows them all the same.
TEST_F(EditingTest, TheFontBoxShowsTheFaceAtTheCaret) {
    OpenAlpha();
    EXPECT_EQ(editor_->cmbFont->currentText(), "Courier New");
    // Moving on within the same face adds no second entry.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(editor_->cmbFont->currentText(), "Courier New");
    int entries = 0;
    for (int index = 0; index < editor_->cmbFont->count(); ++index)
        entries += editor_->cmbFont->itemText(index).compare("Courier New", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(entries, 1);
    // The font dialog names the face in the same case.
    QString shown;
    QTimer::singleShot(0, editor_.get(), [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (auto* box : dialog->findChildren<QComboBox*>())
            if (box->isEditable()) shown = box->currentText();
        dialog->reject();
    });
    editor_->mnuFont->trigger();
    EXPECT_EQ(shown, "Courier New");
}

TEST_F(EditingTest, TheIndentMarkersSnapToTheSixteenthInchAndStopAtTheLimits) {
    OpenAlpha();
    Key(Qt::Key_Down);
    ASSERT_FLOAT_EQ(RulerStep, 6);
    const auto drag = [](IndentMarker* marker, int x) {
        QTest::mousePress(marker, Qt::LeftButton, {}, QPoint(4, 3));
        QTest::mouseMove(marker, marker->mapFromParent(QPoint(x, marker->y() + 3)));
        QTest::mouseRelease(marker, Qt::LeftButton, {}, marker->mapFromParent(QPoint(x, marker->y() + 3)));
        Pump();
    };
    drag(editor_->imgLeftIndent, 20);
    EXPECT_EQ(editor_->Plan().Get("LeftIndent"), 270);
    EXPECT_EQ(editor_->imgLeftIndent->x(), 21);
    drag(editor_->imgFirstLineIndent, 50);
    EXPECT_EQ(editor_->Plan().Get("FirstLineIndent"), 720 - 270);
    // Far to the right: the left indent stops at the limit less the first-line indent.
    drag(editor_->imgLeftIndent, 2000);
    const long limit = editor_->Plan().Get("DocWidth") - editor_->Plan().Get("RightIndent") - 1200;
    EXPECT_EQ(editor_->Plan().Get("LeftIndent"), limit - 450);
}

// The check ends where the user left off: typing after it goes behind the word that was asked about,
// not in front of it.
TEST_F(EditingTest, AfterTheSpellingCheckTheCaretIsBackWhereItWas) {
    OpenAlpha();
    Key(Qt::Key_End, Qt::ControlModifier);
    Type(" Zorbwidget now");
    WhenModal(frmDic(), [] { frmDic().cmdIgnore->click(); });
    WhenOpened(frmDialog(), [](forms::TfrmDialog& form) { form.cmdOk->click(); });
    Key(Qt::Key_F9);
    Type("s");
    EXPECT_NE(PlanText().find("Zorbwidget nows"), std::string::npos) << PlanText();
}

}  // namespace
}  // namespace writer

namespace writer {
namespace {

// Holds the caret shown, without blinking, while the screen is looked at.
struct CaretHeldStill {
    CaretHeldStill() { win::SetCaretBlinkTime(3600000); }
    ~CaretHeldStill() { win::SetCaretBlinkTime(530); }
};

// Ctrl+Z takes the typed text out and the caret with it: the screen equals the plan as it shows
// itself once it has placed its caret anew from the cursor (the focus away and back) and painted its
// whole window.
TEST_F(EditingTest, AfterUndoTheCaretIsDrawnWhereTheTextWasTakenOut) {
    OpenAlpha();
    editor_->activateWindow();  // as the window manager does when "Open a plan" closes
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
    PlanWindow()->setFocus();
    const CaretHeldStill still;
    Key(Qt::Key_Down);
    Key(Qt::Key_Home);
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Right);
    Type("58000");
    ASSERT_NE(PlanText().find("Our58000 market"), std::string::npos) << PlanText();
    for (int i = 0; i < 5; ++i) Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(PlanText().find("Our market"), std::string::npos) << PlanText();
    Pump(400);
    const QImage shown = PlanOnScreen();

    editor_->Outline1->setFocus();
    Pump();
    PlanWindow()->setFocus();
    win::InvalidateRect(editor_->Ryx321->ControlWindow(), nullptr, win::TRUE);
    win::UpdateWindow(editor_->Ryx321->ControlWindow());
    Pump(400);
    const QImage full = PlanOnScreen();
    ASSERT_EQ(shown.size(), full.size());
    int differing = 0;
    QRect where;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != full.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
    EXPECT_EQ(differing, 0) << "differing pixels within " << where.x() << "," << where.y() << " "
                            << where.width() << "x" << where.height();
    // The next letter lands where the caret is drawn.
    Type("x");
    EXPECT_NE(PlanText().find("Ourx market"), std::string::npos) << PlanText();
}

}  // namespace
}  // namespace writer

namespace writer {
namespace {

// A double click on the date field opens the picker beside the date, inside the screen, wherever
// the editor's window stands: after the date, and drawn up or to the left where the screen ends.
TEST_F(EditingTest, TheDatePickerOpensBesideTheDateInsideTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        QPoint window;  // where a normal window stands; none: maximised
        bool besideRight;
    } cases[] = {{"maximised", {-1, -1}, true},
                 {"low on the screen", {0, screen.height() - 330}, true},
                 {"at the right of the screen", {screen.width() - 350, 0}, false}};
    for (const auto& placement : cases) {
        SCOPED_TRACE(placement.name);
        if (placement.window.x() >= 0) {
            editor_->showNormal();
            editor_->move(placement.window);
        }
        Pump();
        OpenAlpha();
        std::int32_t x = 0, y = 0;
        ASSERT_TRUE(editor_->Plan().ParagraphXY(1, x, y));
        // "[DATE]" in "Our market [DATE]", 10-point Courier New: 8 pixels a character from 4 pixels.
        const int line = y / 15 - static_cast<int>(editor_->Plan().Get("ScrollVert")) / 15;
        const QRect onPlan(QPoint(4 + 11 * 8, line), QSize(6 * 8, 13));
        const QRect date = onPlan.translated(PlanWindow()->mapToGlobal(QPoint()));
        DoubleClick(onPlan.center());
        TfrmCal& picker = frmCal();
        ASSERT_TRUE(picker.isVisible());
        const QRect shown = picker.frameGeometry();
        EXPECT_TRUE(screen.contains(shown));
        EXPECT_FALSE(
            shown.intersects(editor_->menuBar()->geometry().translated(editor_->mapToGlobal(QPoint()))));
        // Level with the date's line, and at its right end: after it, or ending there.
        EXPECT_LE(shown.top(), date.bottom());
        EXPECT_GE(shown.bottom(), date.top());
        const int edge = placement.besideRight ? shown.left() : shown.right();
        EXPECT_LE(std::abs(edge - date.right()), 4) << edge << " against " << date.right();
        picker.Button2Click();
        PlanModified = false;
        editor_ = nullptr;
        StartEditor();
    }
}

}  // namespace
}  // namespace writer
