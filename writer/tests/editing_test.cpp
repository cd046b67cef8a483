// The editor as a user drives it: keys typed into the plan, clicks on it, menu items and answers to
// the questions, with the real control library and the writer's data files in a temporary folder.
#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "platform/forms/message_form.h"
#include "platform/forms/tests/dialog_probe.h"
#include "platform/ole/control_site.h"
#include "writer/calfrm.h"
#include "writer/colourfrm.h"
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

// Section 1 starts with a blue choice and holds a date field; section 2 follows. Large Courier New
// puts each character of the choice at a known place.
constexpr char kPlan[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Courier New;}}{\\colortbl;\\red0\\green0\\blue255;}"
    "\\pard\\RYXpt99\\RYXnt99\\f0\\fs96{\\RYXht1\\cf1 [a/b/c]}\\par"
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
        editor_->show();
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

    std::string PlanText() { return editor_->Plan().GetText("Text"); }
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

TEST_F(EditingTest, DoubleClickOnAChoiceKeepsTheClickedOption) {
    OpenAlpha();
    // The fourth character of "[a/b/c]", in 48-point Courier New at the top of the view.
    const QPoint onB(3 * 38 + 20, 25);
    // Down and up, then the second down that makes the double click and up. The control follows
    // a held button in a loop of its own, so each release comes while that loop runs.
    QTest::mousePress(PlanWindow(), Qt::LeftButton, {}, onB);
    ReleaseSoon(onB);
    Pump(400);
    QMouseEvent twice(QEvent::MouseButtonDblClick, onB, PlanWindow()->mapToGlobal(onB), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(PlanWindow(), &twice);
    ReleaseSoon(onB);
    Pump(400);
    const std::string text = PlanText();
    EXPECT_EQ(text.find("[a/b/c]"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("b", 0), 0u) << text;
    EXPECT_EQ(editor_->Plan().Get("HTag"), 0);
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

TEST_F(EditingTest, CtrlNMakesAQuickPlanOutsideTheCatalogue) {
    WriteFile("userdata/Kv.kvs", "{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99 Quick plan\\par}");
    const QByteArray catalogue = [this] {
        QFile file(Native("data/kv3.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    WhenModal(frmNew(), [] {
        frmNew().txtNewPlanName->setText("Quick");
        frmNew().cmdOK->click();
    });
    QTest::keyClick(editor_.get(), Qt::Key_N, Qt::ControlModifier);
    Pump();
    EXPECT_FALSE(editor_->PanelAll->isHidden());
    EXPECT_TRUE(PlanModified);
    EXPECT_NE(PlanText().find("Quick plan"), std::string::npos) << PlanText();
    // Saved at once, before the control has reported the loaded text: that later report is the
    // load's own change and leaves the plan unmodified.
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(PlanModified);
    Pump(1000);
    EXPECT_FALSE(PlanModified);
    QFile file(Native("data/kv3.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), catalogue);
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

}  // namespace
}  // namespace writer
