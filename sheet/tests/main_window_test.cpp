#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/tests/dialog_probe.h"
#include "platform/forms/tests/first_frame_probe.h"
#include "platform/win/ini_file.h"
#include "platform/win/message_box.h"
#include "platform/win/paths.h"
#include "platform/workbook/view/grid_view.h"
#include "platform/workbook/view/range_edit.h"
#include "platform/workbook/view/tf1book.h"
#include "sheet/advice_pane.h"
#include "sheet/assumption_wizard.h"
#include "sheet/borders.h"
#include "sheet/kelvordl.h"
#include "sheet/main.h"
#include "sheet/newspread.h"
#include "sheet/reports_dialog.h"
#include "sheet/startup.h"

namespace sheet {
namespace {

// Runs action on the next modal window that opens in this test (a file dialog, an input box, the
// wizard).
void WhenModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer(forms::testing::ForThisTest());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start(10);
}

std::string TempPath(const char* name) {
    return std::string(std::getenv("KELVOR_TEST_TMP")) + "/" + name;
}

// Runs action on the next modal window of type T in this test; other modal windows meanwhile are
// left alone.
template <typename T>
void WhenModalOf(std::function<void(T&)> action) {
    auto* timer = new QTimer(forms::testing::ForThisTest());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(*modal);
    });
    timer->start(10);
}

// The name completer's list, which pops up while a name is typed, would take the next click.
void DismissCompletion(QLineEdit& name) {
    if (name.completer() && name.completer()->popup()) name.completer()->popup()->hide();
}

// Types text as a keyboard that has its characters sends them, one key event a character (QTest's
// own typing goes through Latin-1).
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// Uses an open file dialog as a user does: picks the filter in the type box with the arrow keys
// (filterIndex 0 leaves it), pastes the file's full path into the name field and presses the
// dialog's button.
void UseFileDialog(QFileDialog& dialog, const std::string& path, int filterIndex = 0) {
    if (filterIndex > 0) {
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        QTest::keyClick(types, Qt::Key_Home);
        for (int i = 1; i < filterIndex; ++i) QTest::keyClick(types, Qt::Key_Down);
    }
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    QAbstractButton* button = nullptr;
    for (QAbstractButton* candidate : buttons->buttons())
        if (buttons->buttonRole(candidate) == QDialogButtonBox::AcceptRole) button = candidate;
    ASSERT_NE(button, nullptr);
    QApplication::clipboard()->setText(QString::fromStdString(path));
    // The dialog follows what is typed only into a focused name field, as the user's click gives it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    DismissCompletion(*name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Chooses path in the file dialog that opens next, as the user does.
void UseNextFileDialog(const std::string& path, int filterIndex = 0) {
    WhenModalOf<QFileDialog>(
        [path, filterIndex](QFileDialog& dialog) { UseFileDialog(dialog, path, filterIndex); });
}

QByteArray ReadBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The main window's menu item, found by the captions the user sees.
QAction* MenuAction(QMainWindow& window, const QString& menu, const QString& item) {
    for (QAction* top : window.menuBar()->actions())
        if (top->text() == menu && top->menu())
            for (QAction* action : top->menu()->actions())
                if (action->text() == item) return action;
    ADD_FAILURE() << "no menu item " << item.toStdString();
    return nullptr;
}

// Answers the next message dialog with button and reports its text.
void AnswerDialog(DialogButtons button, std::string* text = nullptr) {
    forms::testing::WhenOpened(frmDialog(), [button, text](forms::TfrmDialog& form) {
        if (text) *text = form.dlgLabel->Text().toStdString();
        form.Button(button)->click();
    });
}

class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        SetCommandLineWorkbook("");
        form = std::make_unique<TfrmMain>();
    }
    void TearDown() override {
        CurrentWorkbook.Saved = true;
        form.reset();
    }
    workbook::TF1Book& book() { return *form->spread; }
    std::unique_ptr<TfrmMain> form;
};

TEST(StartUp, WithoutAPrinterOnlyTheMessageComes) {
    std::string shown;
    win::SetMessageBoxHook([&](std::string_view, std::string_view text, win::UINT) {
        shown = text;
        return win::IDOK;
    });
    EXPECT_FALSE(CheckPrinter(0));
    EXPECT_NE(shown.find("requires a printer driver"), std::string::npos);
    shown.clear();
    EXPECT_TRUE(CheckPrinter(1));
    EXPECT_TRUE(shown.empty());
    win::SetMessageBoxHook({});
}

// The default font of a new workbook is a Windows face that the screen answers with a
// metric-compatible one: the font box names it.
TEST_F(MainWindow, TheFontBoxNamesTheWorkbooksWindowsFaces) {
    EXPECT_EQ(form->cmbFontList->currentText(), "Arial");
    for (const char* face : {"Times New Roman", "Courier New"})
        EXPECT_GE(form->cmbFontList->findText(face), 0) << face;
}

TEST_F(MainWindow, StartsBlankUntitledAndUnsaved) {
    EXPECT_EQ(form->windowTitle().toStdString(), std::string(kApplicationTitle) + " - (Untitled)");
    EXPECT_EQ(book().NumSheets(), 1);
    EXPECT_EQ(book().SheetName(1), "Sheet1");
    EXPECT_FALSE(CurrentWorkbook.Saved);
    EXPECT_TRUE(FirstActivation);
    EXPECT_FALSE(form->FillinWiz1->isEnabled());
    EXPECT_TRUE(form->ZoomItems[3]->isChecked());
}

// The wizard's template page: industry and business type pick the template that opens untitled
// and protected.
TEST_F(MainWindow, FirstActivationRunsFileNewAndOpensTheChosenTemplate) {
    WhenModal([](QWidget* modal) {
        auto& wizard = dynamic_cast<TfrmNewSpread&>(*modal);
        wizard.cmdOk->click();  // "Open a new template" is preset
        wizard.rdoService->setChecked(true);
        wizard.rdoPartnership->setChecked(true);
        wizard.Launch->setChecked(false);
        wizard.cmdTemplateOk->click();
    });
    form->FormActivate();
    EXPECT_EQ(ChoiceCode, choice::PartServ);
    EXPECT_FALSE(FirstActivation);
    EXPECT_EQ(form->windowTitle().toStdString(), std::string(kApplicationTitle) + " - (Untitled)");
    EXPECT_TRUE(CurrentWorkbook.FileName.empty());
    EXPECT_FALSE(CurrentWorkbook.Saved);
    EXPECT_TRUE(book().EnableProtection());
    EXPECT_TRUE(form->Enabled1->isChecked());
    EXPECT_EQ(CurrentWorkbook.FillInTable, "Assumptions.DB");
    EXPECT_EQ(CurrentWorkbook.NavTable, "AssumptionNav.DB");
    EXPECT_EQ(book().SheetName(book().SheetNumber()), "Assumptions");
    EXPECT_EQ(win::IniFile("kelvor.ini").ReadString("LaunchWizard", "LaunchWizard", ""), "0");
    EXPECT_NE(book().NameDefinition("CashFlow").find("Cash Flow"), std::string::npos);
}

TEST_F(MainWindow, ATemplateChosenWithTheLaunchBoxStartsTheAssumptionWizard) {
    WhenModal([](QWidget* modal) {
        auto& wizard = dynamic_cast<TfrmNewSpread&>(*modal);
        wizard.cmdOk->click();
        // The wizard keeps the last choice for the session: a test before may have left another.
        wizard.rdoManufacturing->setChecked(true);
        wizard.rdoSoleTrader->setChecked(true);
        wizard.Launch->setChecked(true);
        wizard.cmdTemplateOk->click();
    });
    form->show();
    FirstActivation = false;
    CurrentWorkbook.Saved = true;
    form->BtnNewFileClick();
    EXPECT_EQ(ChoiceCode, choice::SoleMan);
    EXPECT_EQ(LaunchWizardFlag, 1);
    EXPECT_TRUE(form->Panel2->isVisibleTo(form.get()));
    QApplication::processEvents();
    EXPECT_EQ(form->Panel2->height(), 104);  // its designed height, the rest for the sheet
}

TEST_F(MainWindow, EveryTemplateOpens) {
    for (int code : {choice::SoleMan, choice::SoleServ, choice::ComMan, choice::ComServ, choice::PartMan,
                     choice::PartServ}) {
        ChoiceCode = code;
        form->OpenChosenTemplate();
        EXPECT_EQ(book().NumSheets(), 4) << code;
        EXPECT_NE(CurrentWorkbook.FillInTable, "none") << code;
        // On the Cash Flow every payment line lies between the receipts' total and the payments'
        // total, which adds them all up in every month.
        const workbook::Workbook& model = book().Book();
        auto text = [&](int row) {
            const workbook::Value v = model.CellValue(2, row, 0);
            return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
        };
        int receipts = 0, payments = 0;
        for (int row = 0; row < 40; ++row) {
            if (text(row) == "Total receipts") receipts = row;
            if (text(row) == "Total payments") payments = row;
        }
        ASSERT_GT(payments, receipts + 2) << code;
        EXPECT_EQ(text(payments + 1), "Net cash flow") << code;
        for (int col = 2; col <= 14; ++col) {
            double sum = 0;
            for (int row = receipts + 1; row < payments; ++row) {
                const workbook::Value v = model.CellValue(2, row, col);
                if (auto* n = std::get_if<double>(&v)) sum += *n;
            }
            EXPECT_NEAR(std::get<double>(model.CellValue(2, payments, col)), sum, 1e-6) << code << " " << col;
        }
    }
}

// Whether the screen shows what the window holds now: its picture on the screen against the
// window drawn afresh.
bool ScreenIsUpToDate(QWidget& window) {
    const QImage screen =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return screen == window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A template chosen with the keys is on the screen at once (the main window, locked while the
// workbook opens, is drawn when it is unlocked, not at the next mouse move), and the keys then go
// to the sheet; F5 takes a typed reference.
TEST_F(MainWindow, ATemplateChosenWithTheKeysIsShownAndTakesTheKeys) {
    WhenModal([](QWidget* wizard) {
        QTest::keyClick(wizard, Qt::Key_Return);  // "Open a new template" is preset
        // The wizard keeps the last choice for the session: a test before may have left another.
        auto& page = dynamic_cast<TfrmNewSpread&>(*wizard);
        page.rdoCompany->click();
        page.rdoManufacturing->click();
        QTest::keyClick(wizard, Qt::Key_Return);  // company, manufacturing
    });
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return book().SheetName(book().SheetNumber()) == "Assumptions"; }));
    QTest::qWait(100);
    EXPECT_EQ(ChoiceCode, choice::ComMan);
    EXPECT_TRUE(form->StatusBar1->currentMessage().isEmpty());
    EXPECT_TRUE(ScreenIsUpToDate(*form));

    // The window manager hands the window the keys back when the wizard closes.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(book().Selection(), "A2");
    WhenModal([](QWidget* gotoDialog) {
        // The keys go to the field that the dialog gives the focus.
        ASSERT_NE(gotoDialog->focusWidget(), nullptr);
        QTest::keyClicks(gotoDialog->focusWidget(), "C5");
        QTest::keyClick(gotoDialog, Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(book().Selection(), "C5");
}

// The main window as the start-up shows it has its image painted by the time the display first
// exposes it, so it is never on the screen unpainted (maximised, it is sized by the screen as it is
// mapped and painted again at that size), and it is on the screen painted whole.
TEST_F(MainWindow, ShownAtStartItsImageIsPaintedBeforeItIsFirstExposed) {
    WhenModal([](QWidget* wizard) { QTest::keyClick(wizard, Qt::Key_Escape); });
    forms::testing::FirstFrameProbe probe(*form);
    ShowMainWindow(*form);
    ASSERT_TRUE(QTest::qWaitFor([] { return !FirstActivation && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(form->isMaximized());
    ASSERT_FALSE(probe.atExpose.isNull());
    QTest::qWait(20);
    EXPECT_EQ(form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32),
              form->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// In a protected template a key on a locked cell brings the control's message at once, with the
// selection still there; an input cell takes the entry and the model follows it.
TEST_F(MainWindow, TypingOnALockedCellIsRefusedAtOnceAndAnInputCellTakesTheEntry) {
    WhenModal([](QWidget* wizard) { QTest::keyClick(wizard, Qt::Key_Escape); });
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return !FirstActivation && !QApplication::activeModalWidget(); }));
    ChoiceCode = choice::SoleServ;
    form->OpenChosenTemplate();
    ASSERT_TRUE(book().EnableProtection());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QWidget* grid = &book().Grid();
    grid->setFocus();
    book().SetSelection("A5");
    QTest::keyClick(grid, Qt::Key_9);
    auto* box = book().findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Locked cells cannot be changed");
    EXPECT_EQ(book().Selection(), "A5");
    delete box;
    EXPECT_EQ(book().CellText(5, 1), "Average price per unit");
    book().SetSelection("B5");
    for (const char key : {'5', '0'}) QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(book().findChild<QMessageBox*>(), nullptr);
    EXPECT_EQ(book().Selection(), "B6");
    // Month 1's sales: price x units sold in month 1 (200).
    EXPECT_EQ(std::get<double>(book().Book().CellValue(1, 3, 2)), 50.0 * 200);
}

// The active cell of a block selected with Shift and the arrows shows its text black on white, like
// the cells outside the block, not washed out.
TEST_F(MainWindow, TheActiveCellOfASelectedBlockShowsItsTextUnshaded) {
    WhenModal([](QWidget* wizard) { QTest::keyClick(wizard, Qt::Key_Escape); });
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return !FirstActivation && !QApplication::activeModalWidget(); }));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Each key goes where the keyboard's would: to the widget that has the focus then (typing
    // opens the cell's editor).
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    for (const char digit : {'8', '8', '8', '8'}) QTest::keyClick(QApplication::focusWidget(), digit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(book().Selection(), "A1:A3");

    const QImage picture = book().Grid().viewport()->grab().toImage();
    // Inside the cell, clear of the block's black frame.
    const QRect cell = book().Grid().CellRect(0, 0).adjusted(5, 4, -4, -3);
    int darkest = 255;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    EXPECT_LT(darkest, 60);
    EXPECT_EQ(picture.pixel(cell.topLeft()), qRgb(255, 255, 255));  // left of the number
}

// A path typed in full brings up the name field's completion list; Enter opens the file, and the
// list goes with the dialog instead of staying over the sheet and taking the next keys.
TEST_F(MainWindow, OpeningATypedPathLeavesNoCompletionListBehind) {
    const std::string path = TempPath("typed.vts");
    book().WriteFile(path, 5);
    CurrentWorkbook.Saved = true;
    bool listShown = false;
    WhenModalOf<QFileDialog>([&](QFileDialog& dialog) {
        forms::testing::ActOnModal(dialog, [&] {
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            // Keys reach the dialog once it is in front; typed into a field without the focus, each
            // folder on the way would stay selected and Enter would open the first of them.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QTest::mouseClick(name, Qt::LeftButton);
            const QString typed = QString::fromStdString(path);
            TypeText(name, typed.left(typed.size() - 1));
            // The folder is listed in the background; then the list offers the file, and the last
            // letter keeps it there.
            QCompleter& completer = *name->completer();
            const auto offered = [&] {
                return completer.popup()->isVisible() && completer.currentCompletion() == typed;
            };
            listShown = QTest::qWaitFor(offered, 10000);
            TypeText(name, typed.right(1));
            listShown = listShown && offered();
            QTest::keyClick(listShown ? completer.popup() : static_cast<QWidget*>(name), Qt::Key_Return);
        });
    });
    QTest::mouseClick(form->btnOpenfile, Qt::LeftButton);
    EXPECT_TRUE(listShown);
    EXPECT_EQ(CurrentWorkbook.FileName, path);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MainWindow, CancellingTheWizardKeepsTheWorkbookAndStoresTheCheckBox) {
    WhenModal([](QWidget* modal) {
        auto& wizard = dynamic_cast<TfrmNewSpread&>(*modal);
        wizard.cmdOk->click();
        wizard.Launch->setChecked(true);
        wizard.cmdTemplateCancel->click();
    });
    CurrentWorkbook.Saved = true;
    form->BtnNewFileClick();
    EXPECT_EQ(ChoiceCode, choice::Cancelled);
    EXPECT_EQ(LaunchWizardFlag, 0);
    EXPECT_EQ(win::IniFile("kelvor.ini").ReadString("LaunchWizard", "LaunchWizard", ""), "1");
}

TEST_F(MainWindow, FirstActivationOpensTheCommandLineWorkbookWithoutAsking) {
    const std::string path = TempPath("Budget.VTS");
    book().SetSheetName(1, "Totals");
    book().SetNumSheets(2);
    book().SetSheetName(2, "Assumptions");
    book().WriteFile(path, 5);
    form.reset();
    SetCommandLineWorkbook(path);
    form = std::make_unique<TfrmMain>();
    form->FormActivate();
    EXPECT_EQ(CurrentWorkbook.FileName, path);
    EXPECT_EQ(CurrentWorkbook.FileType, 5);
    // The sheet whose name sorts first comes up.
    EXPECT_EQ(book().SheetName(book().SheetNumber()), "Assumptions");
    EXPECT_EQ(form->windowTitle().toStdString(), std::string(kApplicationTitle) + " - " + path);
    form->FormActivate();  // a later activation does nothing more
    EXPECT_EQ(CurrentWorkbook.FileName, path);
}

TEST_F(MainWindow, AMissingWorkbookShowsTheControlsMessageAndLeavesABlankOne) {
    std::string text;
    AnswerDialog(DialogButtons::OK, &text);
    CurrentWorkbook.FileName = TempPath("missing.VTS");
    EXPECT_EQ(form->OpenWorkbook(CurrentWorkbook, false), 0);
    EXPECT_NE(text.find("Cannot open file"), std::string::npos);
    EXPECT_TRUE(CurrentWorkbook.FileName.empty());
    EXPECT_TRUE(CurrentWorkbook.Saved);

    // After a protected template the blank workbook is unprotected and lists only its own sheet.
    ChoiceCode = choice::SoleMan;
    form->OpenChosenTemplate();
    book().SetEnableProtection(true);
    AnswerDialog(DialogButtons::OK);
    CurrentWorkbook.FileName = TempPath("missing.VTS");
    EXPECT_EQ(form->OpenWorkbook(CurrentWorkbook, false), 0);
    EXPECT_FALSE(book().EnableProtection());
    EXPECT_FALSE(form->Enabled1->isChecked());
    EXPECT_EQ(book().NumSheets(), 1);
    ASSERT_EQ(form->cboSheets->count(), 1);
    EXPECT_EQ(form->cboSheets->itemText(0), "Sheet1");
}

// A file that cannot be read, chosen in File Open, leaves a blank workbook as new: the next Open
// asks nothing about saving "(Untitled)".
TEST_F(MainWindow, AFailedOpenLeavesTheBlankWorkbookWithNothingToSave) {
    const std::string path = TempPath("newer.VTS");
    QFile newer(QString::fromStdString(path));
    ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
    newer.write(R"({"format":"kelvor-workbook","version":99,"sheets":[]})");
    newer.close();
    form->show();
    FirstActivation = false;
    CurrentWorkbook.Saved = true;
    std::string text;
    UseNextFileDialog(path);
    AnswerDialog(DialogButtons::OK, &text);
    MenuAction(*form, "&File", "&Open")->trigger();
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(CurrentWorkbook.Saved);
    EXPECT_EQ(form->windowTitle().toStdString(), std::string(kApplicationTitle) + " - (Untitled)");

    // The next Open goes straight to the file dialog, here cancelled.
    bool asked = false;
    forms::testing::WhenOpened(frmDialog(), [&asked](forms::TfrmDialog& box) {
        asked = true;
        box.Button(DialogButtons::Cancel)->click();
    });
    WhenModalOf<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    MenuAction(*form, "&File", "&Open")->trigger();
    EXPECT_FALSE(asked);
}

// The Save dialog's filter supplies the extension and the type; the INI remembers the file.
TEST_F(MainWindow, SaveAsTakesTheTypeFromTheFilterAndRemembersTheFile) {
    struct Case {
        const char* name;
        int filter;
        const char* expectedFile;
        short expectedType;
    };
    const Case cases[] = {
        {"plan", 2, "plan.xls", 4}, {"plain", 4, "plain", 5}, {"model.xls", 1, "model.xls", 4}};
    for (const Case& c : cases) {
        UseNextFileDialog(TempPath(c.name), c.filter);
        EXPECT_EQ(form->SaveWorkbook(CurrentWorkbook, true), 1) << c.name;
        EXPECT_EQ(CurrentWorkbook.FileName, TempPath(c.expectedFile)) << c.name;
        EXPECT_EQ(CurrentWorkbook.FileType, c.expectedType) << c.name;
        EXPECT_TRUE(QFile::exists(QString::fromStdString(TempPath(c.expectedFile)))) << c.name;
        EXPECT_TRUE(CurrentWorkbook.Saved);
        EXPECT_EQ(win::IniFile("kelvor.ini").ReadString("LastSavedFile", "File1", ""),
                  TempPath(c.expectedFile));
        EXPECT_EQ(LastSavedFile, TempPath(c.expectedFile));
    }
    // Save of a named workbook needs no dialog and keeps the type.
    book().SetCellText(1, 1, "kept");
    EXPECT_EQ(form->SaveWorkbook(CurrentWorkbook, false), 1);
    EXPECT_EQ(CurrentWorkbook.FileType, 4);
}

TEST_F(MainWindow, OpenThroughTheDialogReadsTheChosenFile) {
    const std::string path = TempPath("chosen.xls");
    book().SetCellText(2, 3, "42");
    book().WriteFile(path, 4);
    form->NewBlankWorkbook(CurrentWorkbook);
    UseNextFileDialog(path);
    form->btnOpenfileClick();
    EXPECT_EQ(CurrentWorkbook.FileName, path);
    EXPECT_EQ(CurrentWorkbook.FileType, 4);
    EXPECT_EQ(book().CellText(2, 3), "42");
}

// Opening activates the sheet whose name sorts first; the format bar shows that sheet's cell, not
// the bold cell of the sheet that was active when the workbook was saved. Choosing a sheet in the
// sheet box does the same.
TEST_F(MainWindow, TheFormatBarFollowsTheSheetThatOpeningAndTheSheetBoxActivate) {
    form->show();
    FirstActivation = false;
    book().SetSheetName(1, "Assumptions");
    book().InsertSheets(2, 1);
    book().SetSheetName(2, "Totals");
    book().SetSheetNumber(2);
    book().SetSelection("A1");
    workbook::FontState font = book().ReadFont();
    font.bold = true;
    book().WriteFont(font);
    const std::string path = TempPath("bold totals.vts");
    book().WriteFile(path, 5);
    form->NewBlankWorkbook(CurrentWorkbook);
    UseNextFileDialog(path);
    form->btnOpenfileClick();
    ASSERT_EQ(book().SheetName(book().SheetNumber()), "Assumptions");
    EXPECT_FALSE(form->btnBold->isChecked());

    QTest::keyClick(form->cboSheets, Qt::Key_Down);
    ASSERT_EQ(book().SheetName(book().SheetNumber()), "Totals");
    EXPECT_TRUE(form->btnBold->isChecked());
    QTest::keyClick(form->cboSheets, Qt::Key_Up);
    ASSERT_EQ(book().SheetName(book().SheetNumber()), "Assumptions");
    EXPECT_FALSE(form->btnBold->isChecked());
}

// A name chosen in the name box that lies on another sheet shows that sheet in the sheet box and
// its cell's format on the format bar.
TEST_F(MainWindow, TheSheetBoxAndFormatBarFollowANameOnAnotherSheet) {
    form->show();
    FirstActivation = false;
    ChoiceCode = choice::ComServ;
    form->OpenChosenTemplate();
    ASSERT_EQ(form->cboSheets->currentText(), "Assumptions");
    const int cashFlow = form->cmbObjNames->findText("CashFlow");
    ASSERT_GT(cashFlow, 0);
    form->cmbObjNames->setFocus();
    for (int i = form->cmbObjNames->currentIndex(); i < cashFlow; ++i)
        QTest::keyClick(form->cmbObjNames, Qt::Key_Down);
    ASSERT_EQ(book().SheetName(book().SheetNumber()), "Cash Flow");
    EXPECT_EQ(form->cboSheets->currentText(), "Cash Flow");
    EXPECT_TRUE(form->btnBold->isChecked());  // the bold title in A1
}

// The input box and the New Template wizard keep the size of their contents (so the window
// manager draws no resizing edge under their buttons), and the box is wide enough for its caption,
// the program's title, to be shown whole.
TEST_F(MainWindow, DialogsKeepTheirSizeAndShowTheirWholeCaption) {
    form->show();
    FirstActivation = false;
    auto fixed = [](const QWidget& dialog) { return dialog.minimumSize() == dialog.maximumSize(); };
    QFont bold = QApplication::font();
    bold.setBold(true);
    bool boxSeen = false;
    WhenModalOf<QInputDialog>([&](QInputDialog& box) {
        boxSeen = true;
        EXPECT_EQ(box.windowTitle(), kApplicationTitle);
        EXPECT_TRUE(fixed(box)) << box.minimumWidth() << " " << box.maximumWidth();
        EXPECT_GT(box.width(), QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 100);
        box.reject();
    });
    MenuAction(*form, "&Sheet", "&Rename Current")->trigger();
    EXPECT_TRUE(boxSeen);

    std::vector<bool> pagesFixed;
    WhenModalOf<TfrmNewSpread>([&](TfrmNewSpread& wizard) {
        pagesFixed.push_back(fixed(wizard));
        wizard.cmdOk->click();  // on to the template page
        QApplication::processEvents();
        pagesFixed.push_back(fixed(wizard));
        wizard.cmdTemplateCancel->click();
    });
    CurrentWorkbook.Saved = true;
    MenuAction(*form, "&File", "&New")->trigger();
    EXPECT_EQ(pagesFixed, std::vector<bool>({true, true}));
}

// One text encoding throughout: a sheet name typed into the rename box, a cell, a folder and a file
// name typed into the file dialogs, the caption, the settings file, the wizard's label and the
// messages all keep accented, pound and Cyrillic characters as they are.
TEST_F(MainWindow, TextBeyondAsciiComesThroughNamesFilesAndMessagesUnchanged) {
    const std::string text = "Caf\xC3\xA9 \xC2\xA3 \xD0\xB6";  // "Café £ ж"
    const QString shown = QString::fromStdString(text);
    form->show();
    FirstActivation = false;
    WhenModalOf<QInputDialog>([&shown](QInputDialog& box) {
        auto* edit = box.findChild<QLineEdit*>();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        TypeText(edit, shown);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    MenuAction(*form, "&Sheet", "&Rename Current")->trigger();
    EXPECT_EQ(book().SheetName(1), text);
    EXPECT_EQ(form->cboSheets->currentText(), shown);
    book().SetCellText(1, 1, text);

    ASSERT_TRUE(QDir(qEnvironmentVariable("KELVOR_TEST_TMP")).mkdir(shown));
    const std::string path = TempPath((text + "/" + text + " plan").c_str());
    UseNextFileDialog(path);
    MenuAction(*form, "&File", "Save &As ...")->trigger();
    ASSERT_EQ(CurrentWorkbook.FileName, path + ".vts");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path + ".vts")));
    EXPECT_TRUE(form->windowTitle().endsWith(QString::fromStdString(path + ".vts")));
    EXPECT_EQ(win::IniFile("kelvor.ini").ReadString("LastSavedFile", "File1", ""), path + ".vts");

    std::string question;
    AnswerDialog(DialogButtons::Cancel, &question);
    book().SetCellText(2, 1, "changed");
    MenuAction(*form, "&File", "&New")->trigger();
    EXPECT_EQ(question, "Save " + text + " plan.vts");

    form.reset();
    form = std::make_unique<TfrmMain>();
    form->show();
    FirstActivation = false;
    QString lastSaved;
    AnswerDialog(DialogButtons::No);  // a new main window's blank workbook counts as changed
    WhenModalOf<TfrmNewSpread>([&lastSaved](TfrmNewSpread& wizard) {
        lastSaved = wizard.lblLastSaved->text();
        QTest::keyClick(&wizard, Qt::Key_Escape);
    });
    MenuAction(*form, "&File", "&New")->trigger();
    EXPECT_EQ(lastSaved, shown + " plan.vts");
    AnswerDialog(DialogButtons::No);
    UseNextFileDialog(path + ".vts");
    MenuAction(*form, "&File", "&Open")->trigger();
    EXPECT_EQ(CurrentWorkbook.FileName, path + ".vts");
    EXPECT_EQ(book().SheetName(1), text);
    EXPECT_EQ(book().CellText(1, 1), text);
    EXPECT_EQ(form->cboSheets->itemText(0), shown);

    std::string message;
    AnswerDialog(DialogButtons::OK, &message);
    CurrentWorkbook.FileName = TempPath((text + "/missing " + text + ".vts").c_str());
    form->OpenWorkbook(CurrentWorkbook, false);
    EXPECT_NE(message.find("missing " + text + ".vts"), std::string::npos) << message;
}

TEST_F(MainWindow, ClosingAnUnsavedWorkbookAsks) {
    struct Case {
        DialogButtons answer;
        bool closes;
    };
    for (const Case c : {Case{DialogButtons::Cancel, false}, Case{DialogButtons::No, true}}) {
        CurrentWorkbook.Saved = false;
        std::string text;
        AnswerDialog(c.answer, &text);
        EXPECT_EQ(form->FormCloseQuery(), c.closes);
        EXPECT_EQ(text, "Save (Untitled)");
    }
    // Yes shows Save As; cancelling it keeps the window and the workbook.
    CurrentWorkbook.Saved = false;
    AnswerDialog(DialogButtons::Yes);
    WhenModal([](QWidget* modal) { dynamic_cast<QFileDialog&>(*modal).reject(); });
    EXPECT_FALSE(form->FormCloseQuery());
    CurrentWorkbook.Saved = true;
    EXPECT_TRUE(form->FormCloseQuery());
}

// The user's own way through the save prompt: Esc on it, and Yes then Cancel in the Save As
// dialog, keep the workbook open and unsaved, whether File Exit or File New asked.
TEST_F(MainWindow, CancelOrEscAtTheSavePromptKeepsTheWorkbook) {
    form->show();
    FirstActivation = false;
    book().SetCellText(1, 1, "keep me");
    CurrentWorkbook.Saved = false;
    std::string text;
    forms::testing::WhenOpened(frmDialog(), [&text](forms::TfrmDialog& dialog) {
        text = dialog.dlgLabel->Text().toStdString();
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
    });
    MenuAction(*form, "&File", "E&xit")->trigger();
    EXPECT_EQ(text, "Save (Untitled)");
    EXPECT_TRUE(form->isVisible());

    AnswerDialog(DialogButtons::Yes);
    WhenModalOf<QFileDialog>([](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    MenuAction(*form, "&File", "&New")->trigger();
    EXPECT_EQ(book().CellText(1, 1), "keep me");
    EXPECT_FALSE(CurrentWorkbook.Saved);
}

// "mine" typed with the Kelvor filter names mine.vts; when that exists the user is asked, and No
// goes back to the dialog and leaves the file as it was.
TEST_F(MainWindow, SaveAsOverAnExistingFileByItsBareNameAsks) {
    form->show();
    FirstActivation = false;
    const std::string path = TempPath("mine.vts");
    book().SetCellText(1, 1, "first");
    book().WriteFile(path, 5);
    const QByteArray before = ReadBytes(path);
    book().SetCellText(1, 1, "second");
    int shown = 0;
    auto typeMine = [&shown](QFileDialog& dialog) {
        ++shown;
        UseFileDialog(dialog, TempPath("mine"));
    };
    std::string question;
    WhenModalOf<QFileDialog>([&](QFileDialog& dialog) {
        typeMine(dialog);
        AnswerDialog(DialogButtons::No, &question);
        WhenModalOf<QFileDialog>([&shown](QFileDialog& again) {
            ++shown;
            again.reject();
        });
    });
    MenuAction(*form, "&File", "Save &As ...")->trigger();
    EXPECT_EQ(question, "mine.vts already exists.\nDo you want to replace it?");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(CurrentWorkbook.FileName.empty());

    WhenModalOf<QFileDialog>(typeMine);
    AnswerDialog(DialogButtons::Yes);
    MenuAction(*form, "&File", "Save &As ...")->trigger();
    EXPECT_EQ(CurrentWorkbook.FileName, path);
    EXPECT_NE(ReadBytes(path), before);
}

// A chart drawn with the Charting button is part of the workbook: saved and opened again it is
// still there; a type that cannot keep it is saved only after the user agreed.
TEST_F(MainWindow, ADrawnChartIsKeptByTheWorkbookFile) {
    form->show();
    FirstActivation = false;
    for (int row = 1; row <= 3; ++row) book().SetCellText(row, 1, std::to_string(row * 10));
    book().SetSelection("A1:A3");
    QTest::mouseClick(form->btnChart, Qt::LeftButton);
    EXPECT_TRUE(form->btnChart->isChecked());
    QWidget* grid = book().findChild<QAbstractScrollArea*>()->viewport();
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(200, 80));
    QTest::mouseMove(grid, QPoint(320, 200));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(320, 200));
    EXPECT_FALSE(form->btnChart->isChecked());
    ASSERT_EQ(book().ChartCount(), 1);
    // The chart's block follows a row inserted above it, as references do.
    book().SetSelection("1:1");
    MenuAction(*form, "&Edit", "&Insert")->trigger();

    const std::string path = TempPath("charted.vts");
    UseNextFileDialog(path);
    MenuAction(*form, "&File", "Save &As ...")->trigger();
    ASSERT_EQ(CurrentWorkbook.FileName, path);
    form->NewBlankWorkbook(CurrentWorkbook);
    EXPECT_EQ(book().ChartCount(), 0);
    UseNextFileDialog(path);
    MenuAction(*form, "&File", "&Open")->trigger();
    ASSERT_EQ(book().ChartCount(), 1);
    const workbook::Chart& chart = book().Charts(book().Book().ActiveSheet().Id()).front();
    ASSERT_TRUE(chart.data);
    EXPECT_EQ(workbook::RangeText(*chart.data), "A2:A4");
    EXPECT_GT(chart.width, 100);

    std::string warning;
    UseNextFileDialog(TempPath("charted.xls"));
    AnswerDialog(DialogButtons::No, &warning);
    MenuAction(*form, "&File", "Save &As ...")->trigger();
    EXPECT_NE(warning.find("charts"), std::string::npos);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(TempPath("charted.xls"))));
    EXPECT_EQ(CurrentWorkbook.FileName, path);
    UseNextFileDialog(TempPath("charted.xls"));
    AnswerDialog(DialogButtons::Yes);
    MenuAction(*form, "&File", "Save &As ...")->trigger();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(TempPath("charted.xls"))));
}

// A template's default reports are listed on a fresh workbook and print one job each.
TEST_F(MainWindow, ATemplateListsItsDefaultReportsAndPrintsThem) {
    setenv("KELVOR_PRINTER", "pdf", 1);
    form->show();
    FirstActivation = false;
    ChoiceCode = choice::ComMan;
    form->OpenChosenTemplate();
    QStringList listed;
    WhenModalOf<TdlgReports>([&listed](TdlgReports& dialog) {
        EXPECT_TRUE(dialog.rdoDefault->isChecked());
        for (int i = 0; i < dialog.lstReports->count(); ++i) listed << dialog.lstReports->item(i)->text();
        dialog.lstReports->selectAll();
        QTest::mouseClick(dialog.btnPrint, Qt::LeftButton);
    });
    QTest::mouseClick(form->btnReports, Qt::LeftButton);
    EXPECT_EQ(listed, QStringList({"Assumptions", "Profit and Loss", "Cash Flow"}));
    const QDir prints(qEnvironmentVariable("KELVOR_PRINT_DIR"));
    const QStringList jobs = prints.entryList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed);
    ASSERT_EQ(jobs.size(), 3);
    const char* const expected[] = {"Business name", "Profit and Loss", "Cash Flow"};
    for (int i = 0; i < 3; ++i) {
        QProcess process;
        process.start("pdftotext", {"-layout", prints.filePath(jobs[i]), "-"});
        process.waitForFinished();
        EXPECT_TRUE(process.readAllStandardOutput().contains(expected[i])) << expected[i];
    }
}

TEST_F(MainWindow, FontAndAlignmentButtonsToggleTheSelection) {
    book().SetSelection("B2");
    form->btnBold->click();
    EXPECT_TRUE(book().ReadFont().bold);
    EXPECT_TRUE(form->btnBold->isChecked());
    form->btnBold->click();
    EXPECT_FALSE(book().ReadFont().bold);

    form->btnLeft->click();
    EXPECT_EQ(book().ReadAlignment().horizontal, 2);
    EXPECT_TRUE(form->btnLeft->isChecked());
    form->btnLeft->click();
    EXPECT_EQ(book().ReadAlignment().horizontal, 1);
    EXPECT_FALSE(form->btnLeft->isChecked());

    book().SetCellText(2, 2, "0.5");
    form->btnPercent->click();
    EXPECT_EQ(book().CellText(2, 2), "50%");
}

// Every button of the tool bars and the palette shows a picture and no caption; the hint names it.
TEST_F(MainWindow, ToolButtonsShowPicturesNotCaptions) {
    std::vector<QToolButton*> buttons;
    for (QWidget* bar : {form->docStandard, form->docFormat})
        for (QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            buttons.push_back(button);
    for (QToolButton* button : frmBorders().Buttons) buttons.push_back(button);
    EXPECT_EQ(buttons.size(), 36u);
    for (QToolButton* button : buttons) {
        EXPECT_TRUE(button->text().isEmpty()) << button->toolTip().toStdString();
        EXPECT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
    }
    // Presets that draw different lines look different.
    const QImage none = frmBorders().Buttons[0]->icon().pixmap(20, 20).toImage();
    const QImage outline = frmBorders().Buttons[10]->icon().pixmap(20, 20).toImage();
    EXPECT_NE(none, outline);
}

TEST_F(MainWindow, BorderPaletteAppliesItsPresetAndCloses) {
    book().SetSelection("B2:C3");
    form->btnBordersClick();
    ASSERT_TRUE(frmBorders().isVisible());
    frmBorders().Buttons[10]->click();  // thin outline
    EXPECT_FALSE(frmBorders().isVisible());
    const workbook::Workbook& wb = book().Book();
    EXPECT_EQ(workbook::EffectiveStyle(wb, wb.ActiveSheet(), 1, 1).top.style, 1);
    EXPECT_EQ(workbook::EffectiveStyle(wb, wb.ActiveSheet(), 1, 1).left.style, 1);
    EXPECT_EQ(workbook::EffectiveStyle(wb, wb.ActiveSheet(), 2, 2).left.style, 0);
}

TEST_F(MainWindow, AddDeleteSheetsFollowsTheCountRules) {
    struct Case {
        const char* input;
        int sheetsBefore;
        int sheetsAfter;
        const char* message;
    };
    const Case cases[] = {{"abc", 3, 3, "abc is not a valid number"},
                          {"-3", 3, 3, " You cannot delete all the sheets you have."},
                          {"-2", 3, 1, ""},
                          {"0", 2, 2, ""},
                          {"2", 1, 3, ""}};
    for (const Case& c : cases) {
        book().SetNumSheets(c.sheetsBefore);
        std::string text;
        if (*c.message) AnswerDialog(DialogButtons::OK, &text);
        WhenModal([&](QWidget* modal) {
            auto& box = dynamic_cast<QInputDialog&>(*modal);
            box.setTextValue(c.input);
            box.accept();
        });
        form->AddDeleteSheets1Click();
        EXPECT_EQ(book().NumSheets(), c.sheetsAfter) << c.input;
        EXPECT_EQ(text.substr(0, std::string(c.message).size()), c.message) << c.input;
        if (!*c.message) {
            EXPECT_EQ(form->cboSheets->count(), c.sheetsAfter) << c.input;
        }
    }
}

TEST_F(MainWindow, DeleteCurrentOnTheOnlySheetLeavesAnEmptySheet1) {
    book().SetSheetName(1, "Totals");
    book().SetCellText(1, 1, "x");
    form->DeleteCurrent1Click();
    EXPECT_EQ(book().NumSheets(), 1);
    EXPECT_EQ(book().SheetName(1), "Sheet1");
    EXPECT_EQ(book().CellText(1, 1), "");
}

TEST_F(MainWindow, ProtectionAndRecalculationCommandsFlipAndTick) {
    const bool protection = book().EnableProtection();
    form->ProtectionEnabled1Click();
    EXPECT_EQ(book().EnableProtection(), !protection);
    EXPECT_EQ(form->Enabled1->isChecked(), !protection);
    const bool automatic = book().AutoRecalc();
    form->Automatic1->trigger();
    EXPECT_EQ(book().AutoRecalc(), !automatic);
    EXPECT_EQ(form->Automatic1->isChecked(), !automatic);
}

TEST_F(MainWindow, InsertKindFollowsWholeRowsAndColumns) {
    book().SetCellText(1, 1, "a");
    book().SetSelection("A:A");
    form->Insert1Click();
    EXPECT_EQ(book().CellText(1, 2), "a");  // a column came in before it
    book().SetSelection("1:1");
    form->Insert1Click();
    EXPECT_EQ(book().CellText(2, 2), "a");  // a row came in above it
}

TEST_F(MainWindow, ZoomStepsStopAtTheEnds) {
    form->SetZoomIndex(0);
    form->ZoomInClick();
    EXPECT_EQ(book().ViewScale(), 400);
    form->SetZoomIndex(7);
    form->ZoomOutClick();
    EXPECT_EQ(book().ViewScale(), 10);
    form->ZoomInClick();
    EXPECT_EQ(book().ViewScale(), 25);
    form->SetZoomIndex(2);
    form->Standard1Click();
    form->Standard1Click();
    EXPECT_EQ(book().ViewScale(), 150);
}

TEST_F(MainWindow, ReportsWithoutAControlSheetOffersToAddOne) {
    AnswerDialog(DialogButtons::Yes);
    form->Reports1Click();
    ASSERT_EQ(book().NumSheets(), 2);
    EXPECT_EQ(book().SheetName(2), "UserDefined");
    EXPECT_EQ(book().CellText(1, 1), "");  // the active sheet is put back
    book().SetSheetNumber(2);
    EXPECT_EQ(book().CellText(1, 1), "WizardTableName");
    EXPECT_EQ(book().CellText(1, 2), "none");
}

TEST(AdvicePane, ShowsTheRtfSubsetAsRichText) {
    QTextEdit pane;
    ShowAdviceText(pane, "{\\rtf1 \\i Rent\\i0  due}");
    EXPECT_EQ(pane.toPlainText(), "Rent due");
    ShowAdviceText(pane, "Plain \\text");
    EXPECT_EQ(pane.toPlainText(), "Plain \\text");
    // The table's text is UTF-8, in RTF and in plain text alike.
    ShowAdviceText(pane, "{\\rtf1 Caf\xC3\xA9 \xD0\xB6}");
    EXPECT_EQ(pane.toPlainText(), QString::fromUtf8("Caf\xC3\xA9 \xD0\xB6"));
    ShowAdviceText(pane, "Caf\xC3\xA9 \xD0\xB6");
    EXPECT_EQ(pane.toPlainText(), QString::fromUtf8("Caf\xC3\xA9 \xD0\xB6"));
    const QString html =
        RtfToHtml("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b Sales\\b0  grow \\'a3 5\\par next}");
    EXPECT_TRUE(html.contains("<b>Sales</b>"));
    EXPECT_TRUE(html.contains(QString::fromUtf8(" grow £ 5<br>next")));
    EXPECT_FALSE(html.contains("Arial"));
}

}  // namespace
}  // namespace sheet
