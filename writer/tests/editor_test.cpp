// The editor window from start-up to closing, with the real control library, the writer's data
// files in a temporary programs' folder and "Kelvor.INI" in a temporary Windows directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/application_help.h"
#include "platform/forms/message_form.h"
#include "platform/forms/status_panel.h"
#include "platform/forms/tests/dialog_probe.h"
#include "platform/forms/tests/first_frame_probe.h"
#include "platform/ole/control_site.h"
#include "platform/win/caret.h"
#include "platform/win/ini_file.h"
#include "platform/win/paint.h"
#include "platform/win/printer_setup.h"
#include "platform/win/profile.h"
#include "platform/win/window.h"
#include "platform/win/window_widget.h"
#include "writer/editfrm.h"
#include "writer/kelvordl.h"
#include "writer/margin_header.h"
#include "writer/newfrm.h"
#include "writer/plan_control.h"
#include "writer/planfrm.h"
#include "writer/ryxpage.h"
#include "writer/ryxprev.h"
#include "writer/tests/writer_fixture.h"
#include "writer/tipsfrm.h"

namespace writer {
namespace {

using forms::testing::WhenOpened;
using testing::WhenModal;

// A plan whose file begins with a header of margins 1.25, 1, 0.5 and 0.75 inches.
constexpr char kHeaderOfPlan[] = "00000000000125000000000000100000000000000050000000000000075034120000";

class EditorTest : public testing::WriterTest {
  protected:
    void SetUp() override {
        WriterTest::SetUp();
        InstallDataWithAlpha();
        WriteFile("userdata/3.kv3", QByteArray("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
                                               "\\pard\\RYXpt99\\RYXnt99{\\RYXht1000\\cf1 ") +
                                        kHeaderOfPlan +
                                        "}Our market\\par\\pard\\RYXpt1\\RYXnt1 Introduction\\par}");
        PlanModified = false;
        ShowTips = false;
        ASSERT_TRUE(RegisterRichTextControl(AppDir));
        editor_ = std::make_unique<TfrmEdit>(AppDir);
        ShowAtStart(*editor_);
    }
    void TearDown() override {
        PlanModified = false;
        editor_.reset();
    }

    // Opens Alpha through the "Open a plan" dialog.
    void OpenAlpha() {
        WhenModal(frmPlan(), [] { frmPlan().cmdOK->click(); });
        editor_->Open2Click();
    }
    std::string PlanText() { return editor_->Plan().GetText("Text"); }
    QByteArray PlanFile() const {
        QFile file(Native("userdata/3.kv3"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    win::IniFile Settings() const { return win::IniFile("Kelvor.INI"); }

    std::unique_ptr<TfrmEdit> editor_;
};

TEST_F(EditorTest, FirstShowingLoadsTheStartScreenWithNoPlanOpen) {
    EXPECT_NE(PlanText().find("Open a plan from the File menu"), std::string::npos);
    EXPECT_TRUE(editor_->PanelAll->isHidden());
    EXPECT_FALSE(editor_->mnuSave->isEnabled());
    EXPECT_FALSE(editor_->cmbFont->isEnabled());
    EXPECT_TRUE(editor_->Open2->isEnabled());
    EXPECT_TRUE(StartFlag);
    EXPECT_EQ(editor_->windowTitle().toStdString(), kProgramTitle);
    // Without "Kelvor.INI": maximised over a normal rectangle of 0, 0, 630 x 470, and every panel shown.
    EXPECT_TRUE(editor_->isMaximized());
    EXPECT_EQ(editor_->normalGeometry().size(), QSize(630, 470));
    EXPECT_EQ(editor_->Panel3->width(), 220);
    EXPECT_EQ(editor_->Panel1->height(), 110);
    EXPECT_TRUE(editor_->Navigator1->isChecked());
    EXPECT_FLOAT_EQ(MarginL, 1);
}

// The controls under the panel that a plan shows draw nowhere until it is shown: then the plan's
// view on the screen is all of it, as a repaint of the whole control draws it. The footer's control
// is never shown and never has an image of its size.
TEST_F(EditorTest, TheHiddenControlsGetTheirPixelsWhenTheirPanelIsShown) {
    win::SetCaretBlinkTime(100000);
    const win::HWND plan = editor_->Ryx321->ControlWindow();
    const win::HWND footer = editor_->ryxpagenumber->ControlWindow();
    for (win::HWND hidden : {plan, editor_->Ryx322->ControlWindow(), footer})
        EXPECT_EQ(win::WindowSurface(hidden)->size(), QSize(1, 1));

    OpenAlpha();
    QWidget* view = win::WidgetFromWindow(plan);
    // What the screen shows of the plan's view, without the caret's column.
    const auto onScreen = [view] {
        QApplication::processEvents();
        QTest::qWait(50);
        const QPoint at = view->mapTo(view->window(), QPoint(0, 0));
        QImage shown =
            QApplication::primaryScreen()
                ->grabWindow(view->window()->winId(), at.x(), at.y(), view->width(), view->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        win::POINT caret{};
        win::GetCaretPos(&caret);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = std::max(0, caret.x - 2); x < std::min(shown.width(), caret.x + 3); ++x)
                shown.setPixel(x, y, 0);
        return shown;
    };
    const QImage shown = onScreen();
    win::RECT client{};
    win::GetClientRect(plan, &client);
    EXPECT_EQ(win::WindowSurface(plan)->size(), QSize(client.right, client.bottom));
    win::InvalidateRect(plan, nullptr, win::TRUE);
    win::UpdateWindow(plan);
    EXPECT_EQ(shown, onScreen());
    EXPECT_EQ(win::WindowSurface(footer)->size(), QSize(1, 1));
}

TEST_F(EditorTest, OpeningReadsTheMarginsFromTheHeaderAndTakesItOut) {
    OpenAlpha();
    EXPECT_FALSE(editor_->PanelAll->isHidden());
    EXPECT_EQ(editor_->windowTitle().toStdString(), PlanCaption("Alpha"));
    EXPECT_TRUE(editor_->mnuSave->isEnabled());
    EXPECT_FLOAT_EQ(MarginL, 1.25F);
    EXPECT_FLOAT_EQ(MarginR, 1.0F);
    EXPECT_FLOAT_EQ(MarginT, 0.5F);
    EXPECT_FLOAT_EQ(MarginB, 0.75F);
    const std::string text = PlanText();
    EXPECT_NE(text.find("Our market"), std::string::npos);
    EXPECT_EQ(text.find("0000000000012"), std::string::npos) << text;
    // The open saved the plan at once, header first and tagged.
    EXPECT_TRUE(PlanFile().contains(QByteArray("\\RYXht1000")));
    // The second spare field names the plan's two sections.
    EXPECT_TRUE(PlanFile().contains(QByteArray(kHeaderOfPlan).chopped(4) + "0002"))
        << PlanFile().toStdString();
}

TEST_F(EditorTest, SaveWritesTheCurrentMarginsInTheHeaderAndKeepsThemOutOfTheText) {
    OpenAlpha();
    MarginL = 2;
    PlanModified = true;
    ASSERT_TRUE(editor_->mnuSaveClick());
    EXPECT_FALSE(PlanModified);
    EXPECT_TRUE(PlanFile().contains("00000000000200000000000000100000000000000050000000000000075034120002"))
        << PlanFile().toStdString();
    EXPECT_EQ(PlanText().find("000000000002000"), std::string::npos);
    EXPECT_NE(PlanText().find("Our market"), std::string::npos);
}

// A plan whose header names three sections, and the same file damaged two ways: 16 bytes overwritten
// in the third section's heading (its tag is lost, and the reader reports a word it does not know),
// and the file cut short before that section.
QByteArray WholePlan() {
    return QByteArray(
               "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
               "\\pard\\RYXpt99\\RYXnt99{\\RYXht1000\\cf1 ") +
           QByteArray(kHeaderOfPlan).chopped(4) + "0003" +
           "}Our market\\par\\pard\\RYXpt1\\RYXnt1 Introduction\\par"
           "\\pard\\RYXpt2\\RYXnt2 Marketing\\par\\pard\\RYXnt2 Two lines of it\\par}";
}
QByteArray CorruptPlan() {
    QByteArray bytes = WholePlan();
    return bytes.replace(bytes.indexOf("\\pard\\RYXpt2"), 16, "\\qqqqqqqqqqqqqq ");
}
QByteArray TruncatedPlan() {
    const QByteArray bytes = WholePlan();
    return bytes.left(bytes.indexOf("\\pard\\RYXpt2"));
}

class DamagedPlanTest : public EditorTest {
  protected:
    // Opens Alpha from these bytes through the real open; the text of the message dialog that came up.
    QString OpenFrom(const QByteArray& bytes) {
        WriteFile("userdata/3.kv3", bytes);
        QString report;
        WhenOpened(frmDialog(), [&report](forms::TfrmDialog& form) {
            report = form.dlgLabel->Text();
            form.cmdOk->click();
        });
        OpenAlpha();
        return report;
    }
    QByteArray DamagedCopy() const {
        QFile file(Native("userdata/3.kv3.damaged"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
};

// The open tells the user, keeps the file as it was beside it, then saves as always, the header now
// naming the two sections the plan holds.
TEST_F(DamagedPlanTest, ACorruptPlanIsKeptBesideItselfBeforeTheFirstSave) {
    const QString report = OpenFrom(CorruptPlan());
    EXPECT_TRUE(report.contains("could not be read whole")) << report.toStdString();
    // Named by its path as the system shows paths, with one kind of separator.
    EXPECT_TRUE(report.contains(Native("userdata/3.kv3.damaged"))) << report.toStdString();
    EXPECT_FALSE(report.contains('\\')) << report.toStdString();
    EXPECT_EQ(DamagedCopy(), CorruptPlan());
    EXPECT_FALSE(editor_->PanelAll->isHidden());
    EXPECT_TRUE(PlanFile().contains(QByteArray(kHeaderOfPlan).chopped(4) + "0002"))
        << PlanFile().toStdString();
}

TEST_F(DamagedPlanTest, ATruncatedPlanIsKeptBesideItselfBeforeTheFirstSave) {
    const QString report = OpenFrom(TruncatedPlan());
    EXPECT_TRUE(report.contains("could not be read whole")) << report.toStdString();
    EXPECT_EQ(DamagedCopy(), TruncatedPlan());
    EXPECT_NE(PlanFile(), TruncatedPlan());
}

// A table in a plan (pasted from another program) is saved with words that the reader reports and
// passes over; they are no damage, and the plan opens without a word.
TEST_F(DamagedPlanTest, APlanHoldingATableOpensWithoutAWord) {
    QByteArray plan = WholePlan();
    plan.insert(plan.indexOf("\\pard\\RYXpt2"),
                "\\trowd\\trgaph108\\trleft0\\cellx2000\\cellx4000\\intbl a\\cell\r\n"
                "\\intbl b\\cell\\row\\pard\\RYXendtbl\r\n");
    WriteFile("userdata/3.kv3", plan);
    QString report;
    const QMetaObject::Connection watch =
        QObject::connect(&frmDialog(), &forms::TfrmDialog::Opened, [&report] {
            report = frmDialog().dlgLabel->Text();
            frmDialog().cmdOk->click();
        });
    OpenAlpha();
    QObject::disconnect(watch);
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
    EXPECT_EQ(DamagedCopy(), QByteArray("(none)"));
    EXPECT_TRUE(PlanFile().contains("\\intbl b\\cell")) << PlanFile().toStdString();
}

// Where no copy can be kept, the damaged file is not saved over.
TEST_F(DamagedPlanTest, WithoutACopyTheDamagedFileIsLeftAsItIs) {
    ASSERT_TRUE(QDir().mkpath(Native("userdata/3.kv3.damaged/in the way")));
    const QString report = OpenFrom(CorruptPlan());
    EXPECT_TRUE(report.contains("left as it is")) << report.toStdString();
    EXPECT_EQ(PlanFile(), CorruptPlan());
}

// A whole plan whose header names its sections opens without a word.
TEST_F(DamagedPlanTest, AWholePlanOpensWithoutAWord) {
    WriteFile("userdata/3.kv3", WholePlan());
    OpenAlpha();
    EXPECT_FALSE(editor_->PanelAll->isHidden());
    EXPECT_EQ(DamagedCopy(), QByteArray("(none)"));
    EXPECT_TRUE(PlanFile().contains(QByteArray(kHeaderOfPlan).chopped(4) + "0003"))
        << PlanFile().toStdString();
}

TEST_F(EditorTest, ExportWritesPlainTextWithoutTheHeader) {
    OpenAlpha();
    const std::string exported = Native("userdata/out.TXT").toStdString();
    ASSERT_TRUE(editor_->ExportPlan(exported));
    QFile file(QString::fromStdString(exported));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("Our market"));
    EXPECT_FALSE(bytes.contains("0000000000012"));
    EXPECT_FALSE(bytes.contains("\\rtf"));
}

// Saving counts the plan's sections into its header and writes the whole text, and exporting
// writes the whole text too; neither moves what the user sees: the selection, the view and the
// window's pixels (which are those of a full repaint) stay as they were, and an export paints
// nothing but the caret.
TEST_F(EditorTest, SaveAndExportLeaveTheSelectionTheViewAndThePixelsAsTheyWere) {
    QByteArray plan =
        QByteArray("{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99{\\RYXht1000 ") + kHeaderOfPlan + "}Title\\par";
    for (int section = 1; section <= 2; ++section) {
        plan += "\\pard\\RYXpt" + QByteArray::number(section) + "\\RYXnt" + QByteArray::number(section) +
                " Section " + QByteArray::number(section) + "\\par";
        for (int line = 0; line < 150; ++line)
            plan += "\\pard\\RYXnt" + QByteArray::number(section) + " Line " + QByteArray::number(line) +
                    " of the plan\\par";
    }
    WriteFile("userdata/3.kv3", plan + "}");
    OpenAlpha();
    win::SetCaretBlinkTime(100000);
    editor_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
    PlanControl& control = editor_->Plan();
    QWidget* view = win::WidgetFromWindow(editor_->Ryx321->ControlWindow());
    QRegion painted;
    struct PaintWatch : QObject {
        explicit PaintWatch(QRegion& painted) : painted_(painted) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) painted_ += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
        QRegion& painted_;
    } counter(painted);
    view->installEventFilter(&counter);
    // What the view shows once the idle tick's repaint after the last change has come and gone.
    const auto shown = [view] {
        QTest::qWait(500);
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };

    const QString exported = Native("userdata/out.rtf");
    // A save puts the header in and takes it out again: that change of the text is repainted once.
    struct Command {
        std::function<void()> run;
        bool changesText;
    };
    const Command commands[] = {
        {[view] {
             QTest::keyPress(view, Qt::Key_Control, Qt::ControlModifier);
             QTest::qWait(60);
             QTest::keyPress(view, Qt::Key_S, Qt::ControlModifier);
             QTest::qWait(60);
             QTest::keyRelease(view, Qt::Key_S, Qt::ControlModifier);
             QTest::keyRelease(view, Qt::Key_Control);
         },
         true},
        {[this, exported] { ASSERT_TRUE(editor_->ExportPlan(exported.toStdString())); }, false},
    };
    struct Place {
        long start;
        long length;
        long scroll;  // -1: the view the selection brought
    };
    // The caret half-way down seen from a view further down still, and a selection in view.
    for (const Place place : {Place{1200, 0, 3000}, Place{1200, 9, -1}}) {
        for (const auto& command : commands) {
            control.Set("SelStart", place.start);
            control.Set("SelLength", place.length);
            if (place.scroll >= 0) control.Set("ScrollVert", place.scroll);
            const long scroll = control.Get("ScrollVert");
            ASSERT_GT(scroll, 0);
            const QImage before = shown();
            painted = QRegion();
            command.run();
            QApplication::processEvents();
            // Only the caret's column, taken off while the text moved unseen and put back (a selection's
            // highlight is put back too).
            if (place.length == 0 && !command.changesText) {
                EXPECT_LE(painted.boundingRect().width(), 4) << painted.boundingRect().width();
            }
            EXPECT_EQ(control.Get("SelStart"), place.start);
            EXPECT_EQ(control.Get("SelLength"), place.length);
            EXPECT_EQ(control.Get("ScrollVert"), scroll);
            EXPECT_EQ(shown(), before);
            win::InvalidateRect(editor_->Ryx321->ControlWindow(), nullptr, win::TRUE);
            win::UpdateWindow(editor_->Ryx321->ControlWindow());
            EXPECT_EQ(shown(), before);
        }
    }
    view->removeEventFilter(&counter);
    // The header names the three sections found; the export holds the whole text and no header.
    const QByteArray saved = PlanFile();
    EXPECT_TRUE(saved.contains(QByteArray(kHeaderOfPlan).left(60) + "34120003")) << saved.left(300).data();
    EXPECT_TRUE(saved.contains("Line 149 of the plan"));
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("Line 149 of the plan"));
    EXPECT_FALSE(written.contains(QByteArray(kHeaderOfPlan).left(60)));
}

TEST_F(EditorTest, OpeningShowsTheFirstSectionAndNextMovesToTheSecond) {
    OpenAlpha();
    EXPECT_EQ(editor_->SelectedSection(), 1);
    EXPECT_FALSE(editor_->First1->isEnabled());
    EXPECT_TRUE(editor_->Next1->isEnabled());
    // The advice pane as the user reads it.
    const auto adviceText = [this] { return PlanControl(*editor_->Ryx322).GetText("Text"); };
    const std::string firstAdvice = adviceText();
    EXPECT_FALSE(firstAdvice.empty());

    editor_->btnNextClick();
    EXPECT_EQ(editor_->SelectedSection(), 2);
    EXPECT_TRUE(editor_->First1->isEnabled());
    EXPECT_NE(adviceText(), firstAdvice);
    EXPECT_EQ(editor_->Plan().Get("CurPar"), 1);

    // Past the last item the outline refuses the move and nothing changes.
    editor_->btnLastClick();
    const int last = editor_->SelectedSection();
    EXPECT_GT(last, 2);
    EXPECT_FALSE(editor_->Next1->isEnabled());
    editor_->btnNextClick();
    EXPECT_EQ(editor_->SelectedSection(), last);
}

// The first plan opened after start-up comes up with section 1 at the top of the view, as every
// later one does: here a long plan whose title, in very large type, stands far down its page.
TEST_F(EditorTest, TheFirstOpenShowsTheFirstSectionAtTheTopOfALongPlan) {
    QByteArray plan = QByteArray("{\\rtf1\\ansi\\pard\\RYXpt99\\RYXnt99\\sl4000\\fs400{\\RYXht1000 ") +
                      kHeaderOfPlan + "}Title\\par\\fs20";
    for (int line = 0; line < 300; ++line)
        plan += "\\pard\\RYXnt99 Line " + QByteArray::number(line) + "\\par";
    WriteFile("userdata/3.kv3", plan + "}");
    OpenAlpha();
    QTest::qWait(50);
    EXPECT_EQ(editor_->Plan().Get("CurPar"), 0);
    std::int32_t x = 0, y = 0;
    ASSERT_TRUE(editor_->Plan().ParagraphXY(0, x, y));
    // The title's line begins at the top of the view.
    EXPECT_EQ(editor_->Plan().Get("ScrollVert"), y);
    EXPECT_TRUE(editor_->Pointer->isVisible());
}

TEST_F(EditorTest, ANewPlanFromTheTemplateTakesTheDetailsAndIsSavedAtOnce) {
    TfrmPlan& plan = frmPlan();
    WhenModal(plan, [&plan] {
        WhenModal(frmNew(), [] {
            frmNew().txtNewPlanName->setText("Gamma");
            frmNew().cmdOK->click();
        });
        plan.cmdNew->click();
        plan.DetailBox("coname")->setText("Acme Ltd");
        plan.DetailBox("coaddr1")->setText("1 High Street");
        plan.DetailBox("comd")->setText("Ann Other");
        plan.cmdOK->click();
    });
    editor_->Open2Click();
    const std::string text = PlanText();
    EXPECT_NE(text.find("Acme Ltd"), std::string::npos) << text;
    EXPECT_NE(text.find("1 High Street"), std::string::npos);
    EXPECT_NE(text.find("Ann Other"), std::string::npos);
    EXPECT_EQ(text.find("Company Name"), std::string::npos);
    EXPECT_EQ(text.find("Address line 1"), std::string::npos);
    QFile saved(Native("userdata/5.kv3"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The writer breaks long lines, and the reader drops the breaks. The default margins, then the
    // count of the template's sections.
    EXPECT_TRUE(QByteArray(bytes).replace("\r\n", "").contains(QByteArray(kDefaultMarginHeader).chopped(4)));
    EXPECT_TRUE(bytes.contains("Acme Ltd"));
    EXPECT_EQ(editor_->windowTitle().toStdString(), PlanCaption("Gamma"));
}

TEST_F(EditorTest, TheTipsWindowFollowsTheFirstOpenUntilTurnedOff) {
    ShowTips = true;
    bool shown = false;
    auto* timer = new QTimer(editor_.get());
    QObject::connect(timer, &QTimer::timeout, [timer, &shown] {
        auto* tips = dynamic_cast<TfrmTips*>(QApplication::activeModalWidget());
        if (tips == nullptr) return;
        timer->stop();
        shown = true;
        // The longest key stands clear of its meaning, on the same line.
        QLabel* keys = nullptr;
        QLabel* meaning = nullptr;
        for (QLabel* label : tips->findChildren<QLabel*>()) {
            if (label->text() == "F11 / F12") keys = label;
            if (label->text() == "Previous and next blue text") meaning = label;
        }
        ASSERT_TRUE(keys && meaning);
        const QRect drawn = keys->fontMetrics().boundingRect(keys->text()).translated(keys->pos());
        EXPECT_LT(drawn.right(), meaning->x());
        EXPECT_EQ(keys->y(), meaning->y());
        tips->chkDontShow->setChecked(true);
        tips->cmdOk->click();
    });
    timer->start(5);
    OpenAlpha();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Settings().ReadInteger("Kv3", "tips", -1), 0);
}

TEST_F(EditorTest, ASaveThatFailsIsReportedLeavesNoHeaderInTheTextAndKeepsTheWindowOpen) {
    OpenAlpha();
    // The plan's file becomes a folder: it can no longer be written.
    ASSERT_TRUE(QFile::remove(Native("userdata/3.kv3")));
    ASSERT_TRUE(QDir().mkdir(Native("userdata/3.kv3")));
    PlanModified = true;
    WhenOpened(frmDialog(), [](forms::TfrmDialog& form) {
        // The save question, then the save's own error.
        form.cmdYes->click();
        WhenOpened(frmDialog(), [](forms::TfrmDialog& error) { error.cmdOk->click(); });
    });
    EXPECT_FALSE(editor_->close());
    EXPECT_TRUE(PlanModified);
    EXPECT_EQ(PlanText().find("0000000000012"), std::string::npos) << PlanText();
    EXPECT_NE(PlanText().find("Our market"), std::string::npos);
}

TEST_F(EditorTest, ClosingAChangedPlanAsksAndCancelKeepsTheWindow) {
    OpenAlpha();
    PlanModified = true;
    WhenOpened(frmDialog(), [](forms::TfrmDialog& form) {
        EXPECT_NE(form.dlgLabel->Text().indexOf("This plan has not been saved."), -1);
        form.cmdCancel->click();
    });
    EXPECT_FALSE(editor_->close());
    EXPECT_TRUE(editor_->isVisible());
    EXPECT_TRUE(PlanModified);

    WhenOpened(frmDialog(), [](forms::TfrmDialog& form) { form.cmdNo->click(); });
    editor_->cmdHideNavClick();
    EXPECT_TRUE(editor_->close());
    const win::IniFile settings = Settings();
    EXPECT_EQ(settings.ReadInteger("Kv3", "WindowState", -1), 2);
    EXPECT_EQ(settings.ReadInteger("Kv3", "WindowWidth", -1), 630);
    EXPECT_EQ(settings.ReadInteger("Kv3", "Divider1", -1), 220);
    EXPECT_EQ(settings.ReadInteger("Kv3", "Divider2", -1), 110);
    EXPECT_EQ(settings.ReadInteger("Kv3", "navigator", -1), 0);
    EXPECT_EQ(settings.ReadInteger("Kv3", "Toolbar1", -1), 1);
}

// A state the writer never writes keeps the window as it is designed, maximised, and closing the
// maximised window says so.
TEST_F(EditorTest, AnUnknownWindowStateOpensMaximisedAndIsWrittenBackAsMaximised) {
    EXPECT_TRUE(editor_->close());
    Settings().WriteInteger("Kv3", "WindowState", 1);
    editor_ = std::make_unique<TfrmEdit>(AppDir);
    ShowAtStart(*editor_);
    EXPECT_TRUE(editor_->isMaximized());
    EXPECT_TRUE(editor_->close());
    EXPECT_EQ(Settings().ReadInteger("Kv3", "WindowState", -1), 2);
}

// A window closed maximised opens maximised; made normal again, it comes back at its designed size,
// with room for the plan under the navigator.
TEST_F(EditorTest, AMaximisedWindowMadeNormalShowsThePlan) {
    EXPECT_TRUE(editor_->close());
    editor_ = std::make_unique<TfrmEdit>(AppDir);
    ShowAtStart(*editor_);
    ASSERT_TRUE(editor_->isMaximized());
    OpenAlpha();
    editor_->showNormal();
    QTest::qWait(60);
    EXPECT_EQ(editor_->size(), QSize(630, 470));
    EXPECT_GE(editor_->Ryx321->height(), 150);
}

// At start-up the editor is painted whole by the time the display first exposes it, so it is never
// on the screen unpainted; maximised, it is on the screen painted whole when its showing ends.
TEST_F(EditorTest, ShownAtStartItIsPaintedBeforeItIsFirstExposed) {
    EXPECT_TRUE(editor_->close());
    for (const char* key : {"WindowState", "WindowLeft", "WindowTop"}) Settings().WriteInteger("Kv3", key, 0);
    editor_ = std::make_unique<TfrmEdit>(AppDir);
    {
        forms::testing::FirstFrameProbe probe(*editor_);
        ShowAtStart(*editor_);
        ASSERT_FALSE(editor_->isMaximized());
        ASSERT_FALSE(probe.atExpose.isNull());
        EXPECT_EQ(probe.atExpose, probe.repainted);
    }
    EXPECT_TRUE(editor_->close());
    Settings().WriteInteger("Kv3", "WindowState", 2);
    editor_ = std::make_unique<TfrmEdit>(AppDir);
    ShowAtStart(*editor_);
    ASSERT_TRUE(editor_->isMaximized());
    EXPECT_EQ(editor_->screen()->grabWindow(editor_->winId()).toImage().convertToFormat(QImage::Format_RGB32),
              editor_->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// "Open a plan" opens in the middle of the screen, also over an editor window that is not maximised.
TEST_F(EditorTest, OpenAPlanIsCentredOnTheScreenOverASmallEditor) {
    EXPECT_TRUE(editor_->close());
    for (const char* key : {"WindowState", "WindowLeft", "WindowTop"}) Settings().WriteInteger("Kv3", key, 0);
    editor_ = std::make_unique<TfrmEdit>(AppDir);
    ShowAtStart(*editor_);
    ASSERT_FALSE(editor_->isMaximized());
    QPoint centre;
    WhenModal(frmPlan(), [&] {
        centre = frmPlan().frameGeometry().center();
        frmPlan().cmdCancel->click();
    });
    editor_->Open2Click();
    // Within the few pixels by which the laid-out dialog differs from the size it was placed by.
    const QPoint screen = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE((centre - screen).manhattanLength(), 8) << centre.x() << "," << centre.y();
}

// The page of the help window that is up, which is then closed; "" when none is.
QString ShownHelpPage() {
    QString page;
    for (QWidget* help : QApplication::topLevelWidgets()) {
        if (help->objectName() != QLatin1String("HelpWindow") || !help->isVisible()) continue;
        page = help->findChild<QTextBrowser*>(QStringLiteral("HelpPage"))->source().fileName();
        help->close();
    }
    return page;
}

// The help window that is up, or null.
QWidget* HelpWindowUp() {
    for (QWidget* help : QApplication::topLevelWidgets())
        if (help->objectName() == QLatin1String("HelpWindow") && help->isVisible()) return help;
    return nullptr;
}

// Whether window becomes the active window soon, with the keyboard's focus.
bool Active(QWidget* window) {
    return QTest::qWaitFor(
        [window] { return QApplication::activeWindow() == window && QApplication::focusWidget(); });
}

// Whether window lies, frame and all, inside the available area of the screen.
bool InsideTheScreen(const QWidget& window) {
    return QGuiApplication::primaryScreen()->availableGeometry().contains(window.frameGeometry());
}

// Enter presses OK in "Open a plan", also with the focus on Help once the help window it opened
// was closed with Esc.
TEST_F(EditorTest, EnterInOpenAPlanOpensTheSelectedPlanAfterItsHelpWasClosed) {
    forms::SetApplicationHelpFile("kv3.hlp");
    bool helpShown = false;
    bool helpClosed = false;
    WhenModal(frmPlan(), [&] {
        TfrmPlan& plan = frmPlan();
        plan.cmdHelp->setFocus();
        QTest::keyClick(plan.cmdHelp, Qt::Key_Space);
        QWidget* help = HelpWindowUp();
        helpShown = help != nullptr && InsideTheScreen(*help);
        if (help != nullptr && Active(help)) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        helpClosed = HelpWindowUp() == nullptr;
        plan.activateWindow();  // as the window manager does when the help window goes
        if (!QTest::qWaitForWindowActive(&plan)) return plan.cmdCancel->click();
        EXPECT_EQ(plan.focusWidget(), plan.cmdHelp);
        QTest::keyClick(plan.focusWidget(), Qt::Key_Return);
    });
    editor_->Open2Click();
    EXPECT_TRUE(helpShown);
    EXPECT_TRUE(helpClosed);
    EXPECT_EQ(PlanName, "Alpha");
    EXPECT_FALSE(editor_->PanelAll->isHidden());
    while (QWidget* help = HelpWindowUp()) help->close();
}

// The help and the section's example open inside the screen, and Esc closes each.
TEST_F(EditorTest, TheHelpAndExampleWindowsOpenInsideTheScreenAndEscClosesThem) {
    forms::SetApplicationHelpFile("kv3.hlp");
    OpenAlpha();
    editor_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
    // A click on the navigator's third item, which has an example.
    QTreeWidgetItemIterator third(editor_->Outline1);
    third += 2;
    ASSERT_NE(*third, nullptr);
    for (QTreeWidgetItem* parent = (*third)->parent(); parent != nullptr; parent = parent->parent())
        parent->setExpanded(true);
    editor_->Outline1->scrollToItem(*third);
    QTest::mouseClick(editor_->Outline1->viewport(), Qt::LeftButton, {},
                      editor_->Outline1->visualItemRect(*third).center());
    QTest::qWait(60);
    ASSERT_TRUE(editor_->cmdeg->isEnabled());
    const struct {
        const char* name;
        QAction* command;
    } windows[] = {{"help", editor_->HelpTopics2}, {"example", editor_->cmdeg}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        window.command->trigger();
        QWidget* help = HelpWindowUp();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(InsideTheScreen(*help))
            << help->frameGeometry().x() << "," << help->frameGeometry().y() << " "
            << help->frameGeometry().width() << "x" << help->frameGeometry().height();
        ASSERT_TRUE(Active(help));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(HelpWindowUp(), nullptr);
        while (QWidget* open = HelpWindowUp()) open->close();
        editor_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
    }
}

// F1 opens the help page of the window in front, from whatever of it has the focus.
TEST_F(EditorTest, F1OpensTheHelpOfTheWindowInFront) {
    forms::SetApplicationHelpFile("kv3.hlp");
    QString editor, plan, newPlan, pageSetup, preview;
    WhenModal(frmPlan(), [&] {
        QTest::keyClick(frmPlan().cmbPlanName, Qt::Key_F1);
        plan = ShownHelpPage();
        WhenModal(frmNew(), [&] {
            QTest::keyClick(frmNew().txtNewPlanName, Qt::Key_F1);
            newPlan = ShownHelpPage();
            frmNew().cmdCancel->click();
        });
        frmPlan().cmdNew->click();
        frmPlan().cmdOK->click();
    });
    editor_->Open2Click();
    ASSERT_FALSE(editor_->PanelAll->isHidden());
    QTest::keyClick(editor_->Ryx321->focusProxy(), Qt::Key_F1);
    editor = ShownHelpPage();
    WhenModal(frmRYXPrev(), [&] {
        QTest::keyClick(&frmRYXPrev(), Qt::Key_F1);
        preview = ShownHelpPage();
        // Esc is the Close button's key.
        EXPECT_EQ(frmRYXPrev().cmdClose->shortcut(), QKeySequence(Qt::Key_Escape));
        frmRYXPrev().cmdClose->trigger();
    });
    editor_->Preview1Click();
    WhenModal(frmRYXPS(), [&] {
        QTest::keyClick(&frmRYXPS(), Qt::Key_F1);
        pageSetup = ShownHelpPage();
        frmRYXPS().reject();
    });
    editor_->mnuPageSetupClick();
    EXPECT_FALSE(frmRYXPrev().isVisible());
    EXPECT_EQ(editor, "9.html");
    EXPECT_EQ(plan, "7.html");
    EXPECT_EQ(newPlan, "6.html");
    EXPECT_EQ(pageSetup, "33.html");
    EXPECT_EQ(preview, "46.html");
}

// The status bar shows the date and the time, and Caps Lock once it is on.
TEST_F(EditorTest, TheStatusBarShowsTheDateTimeAndLockKeys) {
    OpenAlpha();
    forms::StatusPanel& status = *editor_->Statusbar1;
    ASSERT_TRUE(status.isVisible());
    EXPECT_EQ(status.date->text(), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    EXPECT_EQ(status.time->text().size(), 5);
    const bool capsWasOn = !status.capsLock->text().isEmpty();
    QTest::keyClick(editor_->Ryx321->focusProxy(), Qt::Key_CapsLock);
    QTest::qWait(50);
    EXPECT_EQ(status.capsLock->text().isEmpty(), capsWasOn);
    QTest::keyClick(editor_->Ryx321->focusProxy(), Qt::Key_CapsLock);
}

// "Printer Setup..." sets up the printer that printing uses: its Name list holds that printer,
// named as the print command names it, with where its output goes; it has paper and orientation but
// nothing of a print job; and what is chosen there is what the plan is laid out for.
TEST_F(EditorTest, PrinterSetupListsThePrinterThatPrintingUsesAndSetsItUp) {
    char device[256] = "";
    win::GetProfileString("windows", "device", "", device, sizeof device);
    const QString printing = QString::fromLatin1(device).section(',', 0, 0);
    ASSERT_FALSE(printing.isEmpty());
    const auto inSetup = [this](std::function<void(QDialog&)> act) {
        QTimer::singleShot(0, editor_.get(), [act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        editor_->findChild<QAction*>("PrinterSetup1")->trigger();
    };
    QStringList names;
    QString title, where, button;
    bool jobOptions = false;
    inSetup([&](QDialog& dialog) {
        title = dialog.windowTitle();
        auto* name = dialog.findChild<QComboBox*>("cmbName");
        ASSERT_NE(name, nullptr);
        for (int i = 0; i < name->count(); ++i) names << name->itemText(i);
        names << "current: " + name->currentText();
        where = dialog.findChild<QLabel*>("lblWhere")->text();
        for (auto* box : dialog.findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) button = ok->text();
        jobOptions = !dialog.findChildren<QSpinBox*>().isEmpty();
        for (auto* control : dialog.findChildren<QAbstractButton*>())
            jobOptions |= control->text().contains("Cop") || control->text().contains("Reverse");
        dialog.reject();
    });
    EXPECT_EQ(title, "Print Setup");
    EXPECT_EQ(button, "OK");
    EXPECT_EQ(names, QStringList({printing, "current: " + printing}));
    EXPECT_EQ(where, QDir::toNativeSeparators(qEnvironmentVariable("KELVOR_PRINT_DIR")));
    EXPECT_FALSE(jobOptions);

    // Letter in landscape: the plan is laid out 11 inches wide, less the margins and the unprinted edge.
    const auto choose = [&](const QString& paper, const char* orientation) {
        inSetup([&](QDialog& dialog) {
            auto* size = dialog.findChild<QComboBox*>("cmbSize");
            size->setCurrentIndex(size->findText(paper, Qt::MatchStartsWith));
            for (auto* option : dialog.findChildren<QRadioButton*>())
                if (option->text() == orientation) option->click();
            for (auto* box : dialog.findChildren<QDialogButtonBox*>())
                box->button(QDialogButtonBox::Ok)->click();
        });
    };
    choose("Letter", "L&andscape");
    EXPECT_EQ(editor_->Plan().Get("DocWidth"), std::lround((11 - 0.5 - MarginL - MarginR) * 1440));
    choose("A4", "P&ortrait");
    EXPECT_EQ(win::PrinterOrientation(), win::kOrientationPortrait);
}

TEST_F(EditorTest, ClosingAfterSavingAsksNothingAndRestoresTheSavedLayoutNextTime) {
    EXPECT_TRUE(editor_->close());
    win::IniFile settings = Settings();
    settings.WriteInteger("Kv3", "WindowState", 0);
    settings.WriteInteger("Kv3", "Divider2", 50);
    settings.WriteInteger("Kv3", "status", 0);
    editor_ = std::make_unique<TfrmEdit>(AppDir);
    ShowAtStart(*editor_);
    EXPECT_FALSE(editor_->isMaximized());
    EXPECT_EQ(editor_->Panel1->height(), 110);
    EXPECT_TRUE(editor_->Statusbar1->isHidden());
    EXPECT_FALSE(editor_->mnuStatusbar->isChecked());
}

}  // namespace
}  // namespace writer
