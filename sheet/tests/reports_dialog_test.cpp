// The Reports dialog opened offscreen over a real workbook, printing to the PDF printer.
#include "sheet/reports_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/win/ini_file.h"
#include "sheet/control_sheet.h"
#include "sheet/tests/sheet_fixture.h"

namespace sheet {
namespace {

using testing::AnswerNextMessage;
using testing::MakePlanWorkbook;

// Print jobs are read back from the folder named by KELVOR_PRINT_DIR, so that variable must be set
// for the tests to find any job.
QString PrintFolder() {
    return qEnvironmentVariable("KELVOR_PRINT_DIR");
}

// The text of every print job so far, in the order they were printed.
std::vector<std::string> PrintedJobs() {
    std::vector<std::string> texts;
    // QDir::Time lists the newest file first and QDir::Reversed turns that round, so index 0 is
    // the oldest job, matching the order the dialog printed them.
    const QStringList jobs =
        QDir(PrintFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QString& job : jobs) {
        QProcess process;
        // The "-" output argument sends the text to standard output, and -layout keeps cells of
        // one row on one line, so a label and its value stay near each other.
        process.start("pdftotext", {"-layout", QDir(PrintFolder()).filePath(job), "-"});
        // If pdftotext cannot be started or fails, the output read below is empty and the Contains
        // checks on that job fail.
        process.waitForFinished();
        texts.push_back(process.readAllStandardOutput().toStdString());
    }
    return texts;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ReportsTest : public ::testing::Test {
  protected:
    // The dialog keeps the workbook and the fill-in table it is given; both members are declared
    // before it, so they exist when it is constructed.
    ReportsTest() : dialog(spread, fillInTable) {
        // Selecting the pdf printer before any dialog prints lets every test read its jobs back as
        // PDF files.
        setenv("KELVOR_PRINTER", "pdf", 1);
        // The tests read stored reports from sheet 2 through ControlCell, so the workbook made
        // here must already hold that sheet, unlike the one in the first test.
        MakePlanWorkbook(spread, "none", "");
        // Rows 1–2 make up the Profit name's range and rows 10–11 the range A10:B11, so a job
        // holding "Sales" but not "Cash" can only be the first report, and the reverse the second.
        spread.SetCellText(1, 1, "Income statement");
        spread.SetCellText(2, 1, "Sales");
        spread.SetCellText(2, 2, "1200");
        spread.SetCellText(10, 1, "Balance sheet");
        spread.SetCellText(11, 1, "Cash");
        spread.SetNameDefinition("Profit", "Sheet1!$A$1:$B$2");
    }

    // Runs action inside the dialog's modal loop; the dialog must be closed by then.
    bool Run(const std::function<void()>& action) {
        bool shown = false;
        // With a zero delay the action runs only once exec has started the dialog's modal loop;
        // the dialog as context drops the call if the dialog is gone.
        QTimer::singleShot(0, &dialog, [&] {
            shown = true;
            action();
            // Without this reject, a dialog left open would keep exec blocked and the test would
            // hang instead of failing.
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the Reports dialog stayed open";
                dialog.reject();
            }
        });
        dialog.exec();
        // False means exec returned before the queued action ever ran.
        return shown;
    }

    void AddReport(const std::string& name, const std::string& range) {
        dialog.txtName->setText(QString::fromStdString(name));
        dialog.cboRange->setEditText(QString::fromStdString(range));
        // The Add button is only enabled with both a name and a range typed; an ASSERT here leaves
        // AddReport alone, so the caller goes on after the failure is recorded.
        ASSERT_TRUE(dialog.btnAdd->isEnabled());
        dialog.btnAdd->click();
    }

    void SelectLines(std::initializer_list<int> lines) {
        // Clearing first keeps an earlier selection from adding to the lines asked for; each line
        // must be below the list's count, since item gives null past the end.
        dialog.lstReports->clearSelection();
        for (int line : lines) dialog.lstReports->item(line)->setSelected(true);
    }

    std::string ControlCell(int row, int col) {
        // The control sheet is sheet 2; the active sheet is put back afterwards, so checks of
        // SheetNumber after a call still see the sheet the dialog left.
        const int active = spread.SheetNumber();
        spread.SetSheetNumber(2);
        const std::string text = spread.CellText(row, col);
        spread.SetSheetNumber(active);
        return text;
    }

    workbook::TF1Book spread;
    std::string fillInTable = "none";
    // Declared last so it is constructed after spread and fillInTable, which it holds on to.
    TdlgReports dialog;
};

// Uses its own one-sheet workbook rather than the fixture, whose workbook already has the control
// sheet.
TEST(Reports, WithoutAControlSheetTheCommandOffersToAddOneAndOpensNextTime) {
    workbook::TF1Book spread;
    std::string fillInTable = "none";
    TdlgReports dialog(spread, fillInTable);
    int refreshed = 0;
    bool dialogShown = false;
    QObject::connect(&dialog, &QDialog::finished, [&] { dialogShown = true; });
    std::string question;
    forms::testing::WhenOpened(frmDialog(), [&](forms::TfrmDialog& form) {
        question = form.dlgLabel->Text().toStdString();
        // Answering Yes makes the command add the control sheet; on this first call it refreshes
        // once and does not show the Reports dialog.
        form.cmdYes->click();
    });
    Reports1Click(spread, dialog, [&] { ++refreshed; });
    EXPECT_EQ(question,
              "To use the reporting option, you need a new worksheet.\nDo you wish to add this now?");
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(refreshed, 1);
    ASSERT_EQ(spread.NumSheets(), 2);
    EXPECT_EQ(spread.SheetName(2), "UserDefined");
    EXPECT_EQ(spread.SheetNumber(), 1);
    EXPECT_EQ(spread.CellText(1, 1), "");
    spread.SetSheetNumber(2);
    EXPECT_EQ(spread.CellText(1, 1), "WizardTableName");
    EXPECT_EQ(spread.CellText(1, 2), "none");
    const auto& columns = spread.Book().SheetAt(1).columns;
    // On the new control sheet columns A and B are hidden and column C is not.
    EXPECT_TRUE(columns[0].hidden && columns[1].hidden && !columns[2].hidden);
    spread.SetSheetNumber(1);
    // Queued before the second call so the dialog, now shown because the control sheet exists, is
    // rejected once its loop runs; otherwise exec would wait forever.
    QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
    Reports1Click(spread, dialog, [&] { ++refreshed; });
    EXPECT_TRUE(dialogShown);
}

TEST_F(ReportsTest, UserReportsAreAddedToTheControlSheetAndDeletedRowByRow) {
    Run([&] {
        EXPECT_TRUE(dialog.rdoUserDefined->isChecked());
        // With fillInTable set to "none" the default report type is disabled and user-defined
        // reports are the only choice.
        EXPECT_FALSE(dialog.rdoDefault->isEnabled());
        EXPECT_FALSE(dialog.btnPrint->isEnabled());
        EXPECT_EQ(dialog.cboRange->count(), 1);  // the defined names
        AddReport("Profit and loss", "Profit");
        AddReport("Balance", "A10:B11");
        // A range the control cannot read is refused with the print-area message.
        auto message = AnswerNextMessage();
        AddReport("Broken", "A1:");
        EXPECT_EQ(*message,
                  "The range you have specified as the print area is not valid, please re-enter the required "
                  "formula or defined name");
        ASSERT_EQ(dialog.lstReports->count(), 2);
        // Selecting a single line loads its stored range back into the range box, and only then is
        // Delete enabled.
        SelectLines({0});
        EXPECT_TRUE(dialog.btnDel->isEnabled());
        EXPECT_EQ(dialog.cboRange->currentText(), "Profit");
        dialog.btnDel->click();
        ASSERT_EQ(dialog.lstReports->count(), 1);
        EXPECT_EQ(dialog.lstReports->item(0)->text(), "Balance");
        dialog.reject();
    });
    // After the first report is deleted, Balance moves up into its row and the row below is left
    // empty.
    EXPECT_EQ(ControlCell(3, 1), "Balance");
    EXPECT_EQ(ControlCell(3, 2), "A10:B11");
    EXPECT_EQ(ControlCell(4, 1), "");
    EXPECT_EQ(spread.SheetNumber(), 1);
}

// The list belongs to the workbook that is open now, even when the report type stays the same.
TEST_F(ReportsTest, ReopeningListsTheReportsOfTheWorkbookNowOpen) {
    Run([&] {
        AddReport("Balance", "A10:B11");
        dialog.reject();
    });
    // Writing straight into the control sheet replaces the stored Balance entry; the next showing
    // must list this entry instead, as it reads the list from the workbook again.
    spread.SetSheetNumber(2);
    spread.SetCellText(3, 1, "Cash flow");
    spread.SetCellText(3, 2, "A1:B2");
    spread.SetSheetNumber(1);
    Run([&] {
        ASSERT_EQ(dialog.lstReports->count(), 1);
        EXPECT_EQ(dialog.lstReports->item(0)->text(), "Cash flow");
        SelectLines({0});
        dialog.btnPrint->click();
    });
    const std::vector<std::string> jobs = PrintedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(Contains(jobs[0], "Income statement")) << jobs[0];
}

TEST_F(ReportsTest, UserReportsPrintTheirNamesOrReferencesOneJobEach) {
    Run([&] {
        AddReport("Profit and loss", "Profit");
        AddReport("Balance", "A10:B11");
        // Two lines are selected, so Print is enabled but Delete, which works on one line, is not.
        SelectLines({0, 1});
        EXPECT_TRUE(dialog.btnPrint->isEnabled());
        EXPECT_FALSE(dialog.btnDel->isEnabled());
        dialog.btnPrint->click();
    });
    const std::vector<std::string> jobs = PrintedJobs();
    ASSERT_EQ(jobs.size(), 2u);
    // One PDF per report in list order: the first holds rows 1–2 of the Profit range, the second
    // rows 10–11 only.
    EXPECT_TRUE(Contains(jobs[0], "Income statement")) << jobs[0];
    EXPECT_TRUE(Contains(jobs[0], "1200"));
    EXPECT_FALSE(Contains(jobs[0], "Cash"));
    EXPECT_TRUE(Contains(jobs[1], "Cash")) << jobs[1];
    EXPECT_FALSE(Contains(jobs[1], "Sales"));
    // The last printed range stays selected.
    EXPECT_EQ(spread.Selection(), "A10:B11");
}

TEST_F(ReportsTest, DefaultReportsComeFromTheSettingsFileAndRestoreTheSelection) {
    win::IniFile ini("Kelvor.INI");
    ini.WriteString(kDefaultReportsSection, "Profit and Loss", "Profit");
    // A settings file written on Windows holds its names in Windows-1252.
    ini.WriteString(kDefaultReportsSection, "Balance Caf\xE9", "Sheet1!$A$10:$B$11");
    // A fill-in table other than "none" makes the dialog open on the default reports, which come
    // from the settings section written above rather than from the control sheet.
    fillInTable = "Advice.DB";
    spread.SetSelection("C5");
    Run([&] {
        EXPECT_TRUE(dialog.rdoDefault->isChecked());
        EXPECT_TRUE(dialog.rdoDefault->isEnabled());
        EXPECT_FALSE(dialog.txtName->isEnabled());
        ASSERT_EQ(dialog.lstReports->count(), 2);
        EXPECT_EQ(dialog.lstReports->item(0)->text(), "Profit and Loss");
        EXPECT_EQ(dialog.lstReports->item(1)->text(), QString::fromUtf8("Balance Caf\xC3\xA9"));
        // Selected in reverse, yet the jobs below come out in list order, so printing follows the
        // list and not the order of selection.
        SelectLines({1, 0});
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return activates the dialog's default button, which here prints the selected reports.
        QCoreApplication::sendEvent(&dialog, &enter);
    });
    const std::vector<std::string> jobs = PrintedJobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(Contains(jobs[0], "Income statement")) << jobs[0];
    EXPECT_TRUE(Contains(jobs[1], "Cash")) << jobs[1];
    // Unlike user reports, which leave the last printed range selected, default reports put back
    // the selection that was there before.
    EXPECT_EQ(spread.Selection(), "C5");
}

// Names typed in the dialog reach the workbook, its file and the list again as the same text.
TEST_F(ReportsTest, ANameWithAccentsAndPoundsRoundTripsThroughTheWorkbookFile) {
    // The name mixes a Latin accent, a pound sign and a Cyrillic letter, so it is wider than any
    // single 8-bit code page.
    const QString typed = QString::fromUtf8("Caf\xC3\xA9 \xC2\xA3 \xD0\xB6");
    Run([&] {
        // Key events that carry the characters, as a keyboard with them sends.
        for (const QChar character : typed)
            QTest::sendKeyEvent(QTest::Click, dialog.txtName, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        // The defined name is plain ASCII, so ordinary key clicks are enough for the range box.
        QTest::keyClicks(dialog.cboRange->lineEdit(), "Profit");
        QTest::mouseClick(dialog.btnAdd, Qt::LeftButton);
        EXPECT_FALSE(dialog.btnAdd->isEnabled());  // the entry was emptied
        ASSERT_EQ(dialog.lstReports->count(), 1);
        EXPECT_EQ(dialog.lstReports->item(0)->text(), typed);
        dialog.reject();
    });
    // The control cell holds the name as UTF-8 bytes.
    EXPECT_EQ(ControlCell(kFirstReportRow, 1), "Caf\xC3\xA9 \xC2\xA3 \xD0\xB6");
    // KELVOR_TEST_TMP must be set; constructing a std::string from the null that getenv gives when
    // it is missing is undefined.
    const std::string path = std::string(std::getenv("KELVOR_TEST_TMP")) + "/cafe.vts";
    spread.WriteFile(path, 5);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must carry the name as quoted UTF-8 text for the read below to give back the same
    // characters.
    EXPECT_TRUE(file.readAll().contains("\"Caf\xC3\xA9 \xC2\xA3 \xD0\xB6\""));
    // Reading the file back and showing the dialog again proves the list is rebuilt from the
    // reloaded workbook, not from what was typed.
    spread.ReadFile(path);
    Run([&] {
        ASSERT_EQ(dialog.lstReports->count(), 1);
        EXPECT_EQ(dialog.lstReports->item(0)->text(), typed);
        dialog.reject();
    });
}

// A report over a sheet that was deleted, or renamed under a plain reference, gets the message
// naming the report; the next report still prints.
TEST_F(ReportsTest, ARangeThatIsNoLongerValidNamesItsReportAndTheNextStillPrints) {
    struct Case {
        const char* range;
        std::function<void(workbook::TF1Book&)> change;
    };
    const Case cases[] = {
        {"Gone", [](workbook::TF1Book& book) { book.DeleteSheets(3, 1); }},
        {"Old!$A$1:$B$2", [](workbook::TF1Book& book) { book.SetSheetName(3, "Renamed"); }},
    };
    for (const Case& c : cases) {
        // Each case builds its own workbook and dialog, because its change deletes or renames a
        // sheet that the other case needs as it was.
        workbook::TF1Book spread;
        std::string fillIn = "none";
        TdlgReports reports(spread, fillIn);
        MakePlanWorkbook(spread, "none", "");
        spread.SetCellText(1, 1, "Income statement");
        spread.SetNameDefinition("Profit", "Sheet1!$A$1:$B$2");
        // Sheet 3, named "Old", is what the Gone name and the plain reference both point into.
        spread.InsertSheets(3, 1);
        spread.SetSheetName(3, "Old");
        spread.SetNameDefinition("Gone", "Old!$A$1:$B$2");
        // Old jobs are removed so that the single job counted below can only come from this case.
        for (const QString& job : QDir(PrintFolder()).entryList({"*.pdf"}))
            QFile::remove(QDir(PrintFolder()).filePath(job));
        std::string message;
        QTimer::singleShot(0, &reports, [&] {
            for (const auto& [name, range] :
                 {std::pair{"Old figures", c.range}, {"Profit and loss", "Profit"}}) {
                reports.txtName->setText(name);
                reports.cboRange->setEditText(range);
                reports.btnAdd->click();
            }
            // The change happens after both reports were accepted, so they are stored while still
            // valid and fail only when printed.
            c.change(spread);
            reports.lstReports->item(0)->setSelected(true);
            reports.lstReports->item(1)->setSelected(true);
            // The message box is answered so that Print can go on to the second report instead of
            // waiting on the box.
            auto answered = AnswerNextMessage();
            reports.btnPrint->click();
            message = *answered;
            // The dialog may close itself after printing; reject only if it did not, so exec
            // returns.
            if (reports.isVisible()) reports.reject();
        });
        reports.exec();
        EXPECT_EQ(message,
                  "The Defined Name/Range you have selected is no longer valid.The name, sheet or range of "
                  "cells the formula refers to may have been deleted.\n\nThe report \"Old figures\" was not "
                  "printed.")
            << c.range;
        const std::vector<std::string> jobs = PrintedJobs();
        ASSERT_EQ(jobs.size(), 1u) << c.range;
        EXPECT_TRUE(Contains(jobs[0], "Income statement")) << c.range;
    }
}

// Sheet names that need quotes in a reference are stored as typed and print their own cells.
TEST_F(ReportsTest, ReportsOverAnySheetNameAreStoredAndPrinted) {
    struct Case {
        const char* sheet;
        const char* range;
    };
    const Case cases[] = {
        {"Costs", "Costs!A1:B3"},
        {"Profit and Loss", "'Profit and Loss'!A1:B3"},
        {"Inputs & Costs", "'Inputs & Costs'!$A$1:$B$3"},
        {"Bob's Figures", "'Bob''s Figures'!A1:B3"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each case's sheet is appended after the last one, so its number follows from NumSheets.
        const int sheet = spread.NumSheets() + 1;
        spread.InsertSheets(sheet, 1);
        spread.SetSheetName(sheet, cases[i].sheet);
        spread.SetSheetNumber(sheet);
        spread.SetCellText(2, 1, "Figure " + std::to_string(i));
        spread.SetCellText(2, 2, std::to_string(1000 + i));
        // Row 8 lies outside every A1:B3 range, so its text turning up in a job would mean the
        // whole sheet was printed.
        spread.SetCellText(8, 1, "Not in the report");
    }
    spread.SetSheetNumber(1);
    Run([&] {
        for (size_t i = 0; i < std::size(cases); ++i) AddReport(cases[i].sheet, cases[i].range);
        ASSERT_EQ(dialog.lstReports->count(), static_cast<int>(std::size(cases)));
        for (int line = 0; line < dialog.lstReports->count(); ++line)
            dialog.lstReports->item(line)->setSelected(true);
        dialog.btnPrint->click();
    });
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ControlCell(kFirstReportRow + static_cast<int>(i), 2), cases[i].range);
    const std::vector<std::string> jobs = PrintedJobs();
    ASSERT_EQ(jobs.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(Contains(jobs[i], "Figure " + std::to_string(i))) << cases[i].sheet << ": " << jobs[i];
        EXPECT_TRUE(Contains(jobs[i], std::to_string(1000 + i))) << cases[i].sheet;
        EXPECT_FALSE(Contains(jobs[i], "Not in the report")) << cases[i].sheet;
    }
}

// A report whose stored range is no reference says which report it is and why, and the next prints.
TEST_F(ReportsTest, AReportThatCannotPrintSaysWhichAndWhy) {
    Run([&] {
        AddReport("Profit and loss", "Profit");
        dialog.reject();
    });
    const int active = spread.SheetNumber();
    spread.SetSheetNumber(2);
    spread.SetCellText(kFirstReportRow + 1, 1, "Damaged");
    // The opening quote is missing, so this stored text is neither a reference nor a name; it sits
    // in the row after the first report, making it the second line on the next showing.
    spread.SetCellText(kFirstReportRow + 1, 2, "Inputs & Costs'!A1:B3");
    spread.SetSheetNumber(active);
    Run([&] {
        SelectLines({0, 1});
        auto message = AnswerNextMessage();
        dialog.btnPrint->click();
        EXPECT_TRUE(Contains(*message, "\"Damaged\"")) << *message;
        EXPECT_TRUE(Contains(*message, "neither a cell reference nor a defined name")) << *message;
    });
    const std::vector<std::string> jobs = PrintedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(Contains(jobs[0], "Income statement"));
}

// The Reports dialog stays on top; its error boxes come up above it, with the focus.
TEST_F(ReportsTest, AnErrorBoxComesUpAboveTheDialogWithTheFocus) {
    ASSERT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Sheet 3 and the name pointing into it must exist before the report is added, since Add
    // refuses ranges it cannot read.
    spread.SetNumSheets(3);
    spread.SetSheetName(3, "Old");
    spread.SetNameDefinition("Gone", "Old!$A$1:$B$2");
    bool checked = false;
    Run([&] {
        AddReport("Old figures", "Gone");
        // Deleting the sheet inside the modal loop makes the stored name invalid by the time Print
        // runs, which brings up the error box.
        spread.DeleteSheets(3, 1);
        SelectLines({0});
        forms::testing::WhenOpened(frmDialog(), [&](forms::TfrmDialog& box) {
            forms::testing::ExpectAboveWithFocus(box, dialog, "the error box");
            checked = true;
            box.cmdOk->click();
        });
        dialog.btnPrint->click();
    });
    // Shows the error box actually came up; without it the checks inside the handler would never
    // have run.
    EXPECT_TRUE(checked);
}

TEST_F(ReportsTest, PrintOptionsAreKeptInTheSettingsFileAndApplied) {
    Run([&] {
        // These are the design values, used when the settings file has no print options.
        EXPECT_TRUE(dialog.rdoLandscape->isChecked());  // design values on a fresh settings file
        EXPECT_TRUE(dialog.rdoFitToPage->isChecked());
        dialog.rdoPortrait->setChecked(true);
        dialog.chkGridLines->setChecked(true);
        dialog.spnPagesHigh->setValue(3);
        dialog.rdoScaleToFit->setChecked(true);
        dialog.cboScale->setCurrentIndex(6);
        // Rejecting the dialog still writes the options, as the checks on the settings file below
        // show.
        dialog.reject();
    });
    win::IniFile ini("kelvor.ini");
    const std::vector<std::string> expected = {
        "ShowPageDialog=false", "ShowPrintDialog=false", "FitToPage=false", "Portrait=true",
        "GridLines=true",       "PagesHigh=3",           "PagesWide=1",     "Scale=6"};
    std::vector<std::string> written;
    // ReadSection gives the keys in the order they were written, which the expected list follows;
    // Scale is stored as the scale box's index.
    for (const std::string& key : ini.ReadSection(kPrintOptionsSection))
        written.push_back(key + "=" + ini.ReadString(kPrintOptionsSection, key, ""));
    EXPECT_EQ(written, expected);
    // Read back on the next showing, except the scale box, which always starts at 100%; a value
    // that does not fit its control leaves the design value.
    ini.WriteString(kPrintOptionsSection, "PagesWide", "eleven");
    ini.WriteString(kPrintOptionsSection, "GridLines", "TRUE");
    Run([&] {
        EXPECT_TRUE(dialog.rdoPortrait->isChecked());
        EXPECT_TRUE(dialog.chkGridLines->isChecked());
        EXPECT_TRUE(dialog.rdoScaleToFit->isChecked());
        EXPECT_EQ(dialog.spnPagesHigh->value(), 3);
        EXPECT_EQ(dialog.spnPagesWide->value(), 1);
        EXPECT_EQ(dialog.cboScale->currentText(), "100%");
        AddReport("Profit and loss", "Profit");
        SelectLines({0});
        dialog.btnPrint->click();
    });
    // The portrait and grid-line options reach the workbook's print settings when a report prints.
    EXPECT_FALSE(spread.PrintLandscape());
    EXPECT_TRUE(spread.PrintGridLines());
    EXPECT_EQ(PrintedJobs().size(), 1u);
}

TEST_F(ReportsTest, CancellingThePageSetupSkipsTheReportQuietly) {
    // With the print dialog turned on, each report brings up a modal page setup that the test has
    // to answer.
    win::IniFile("kelvor.ini").WriteString(kPrintOptionsSection, "ShowPrintDialog", "true");
    Run([&] {
        EXPECT_TRUE(dialog.chkShowPrintDialog->isChecked());
        AddReport("Profit and loss", "Profit");
        AddReport("Balance", "A10:B11");
        SelectLines({0, 1});
        int cancelled = 0;
        // Cancel the first page setup, accept the second.
        std::function<void()> answer = [&] {
            // Polls for the page setup: any modal dialog other than the Reports dialog is taken to
            // be it.
            QWidget* setup = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QDialog*>(setup); box && box != &dialog) {
                if (cancelled++ == 0) {
                    box->reject();
                    // After the first is cancelled, the next poll waits for the second report's
                    // page setup.
                    QTimer::singleShot(0, answer);
                } else {
                    box->accept();
                }
            } else {
                // Nothing is up yet, so look again in 10 ms; the call keeps rescheduling until a
                // page setup appears.
                QTimer::singleShot(10, answer);
            }
        };
        QTimer::singleShot(0, answer);
        // Click runs the whole print synchronously; the page setups' own modal loops let the
        // queued polls fire meanwhile.
        dialog.btnPrint->click();
        // The counter is incremented on both page setups, cancelled and accepted, so two means
        // each was answered.
        EXPECT_EQ(cancelled, 2);
    });
    const std::vector<std::string> jobs = PrintedJobs();
    // The cancelled first report prints nothing and raises no message; only the Balance job, with
    // "Cash", is left.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(Contains(jobs[0], "Cash"));
}

}  // namespace
}  // namespace sheet
