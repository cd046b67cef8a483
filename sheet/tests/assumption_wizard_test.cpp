// The Assumption Wizard over real table files in a temporary data folder.
#include "sheet/assumption_wizard.h"

#include <gtest/gtest.h>

#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdlib>

#include "platform/db/table_import.h"
#include "sheet/tests/sheet_fixture.h"

namespace sheet {
namespace {

using testing::AnswerNextMessage;
using testing::MakePlanWorkbook;

std::string TempFolder() {
    // The tables are read and written in the folder named by KELVOR_TEST_TMP.
    return std::getenv("KELVOR_TEST_TMP");
}

class WizardTest : public ::testing::Test {
  protected:
    // The wizard stores the table names it finds into fillInTable and navTable, which it keeps by
    // reference, so both are declared before wizard; the callbacks record the availability and
    // every status text.
    WizardTest() : wizard(spread, {fillInTable, navTable}, TempFolder()) {
        wizard.OnAvailabilityChange = [this](bool on) { available = on; };
        wizard.OnStatusText = [this](const std::string& text) { statuses.push_back(text); };
    }

    void MakeTable(const std::string& name, const std::string& text) {
        // A table is built from tab-separated text whose first line holds the field names.
        db::CreateTableFromText(text, '\t', TempFolder() + "/" + name);
    }

    // Three areas: Price on the top line, then Volume under Sales and Rent under Costs.
    void MakeSmallPlan() {
        // The nav table gives five outline lines: Price (record 1) at the top, headings Sales and
        // Costs with record 0, and Volume (2) and Rent (3) one level under them.
        MakePlanWorkbook(spread, "Adv", "Nav");
        spread.SetNameDefinition("Price", "Sheet1!$B$2:$C$3");
        spread.SetNameDefinition("Volume", "Sheet1!$B$5");
        spread.SetNameDefinition("Rent", "Sheet1!$D$8:$D$9");
        MakeTable("Adv.DB",
                  "DefinedName\tText\nPrice\tCharge enough.\nVolume\tStart low.\nRent\tAsk the agent.\n");
        MakeTable("Nav.DB",
                  "RecordNumber\tShift\tSection\n1\t0\tPrice\n0\t0\tSales\n2\t1\tVolume\n0\t0\tCosts\n3\t1\tR"
                  "ent\n");
        // Reading the control sheet fills in the table names and reports the wizard as available.
        wizard.LoadWizardTableNames();
    }

    std::string Advice() const { return wizard.txtadvice->toPlainText().toStdString(); }

    // First, Prior, Next, Last enabled.
    std::string Buttons() const {
        // Each button gives one character, so "0011" means only Next and Last are enabled.
        std::string states;
        for (QToolButton* b : {wizard.btnFirst, wizard.btnPrior, wizard.btnNext, wizard.btnLast})
            states += b->isEnabled() ? '1' : '0';
        return states;
    }

    workbook::TF1Book spread;
    std::string fillInTable = "none";
    std::string navTable;
    TAssumptionWizard wizard;
    bool available = false;
    std::vector<std::string> statuses;
};

// Each line's parent as a line number, 0 for the top level.
std::vector<int> Parents(const TAssumptionWizard& wizard) {
    std::vector<int> parents;
    // A line's parent pointer is compared with every line; a top-level line matches none and keeps
    // 0.
    for (int k = 1; k <= wizard.LineCount(); ++k) {
        int parent = 0;
        for (int p = 1; p <= wizard.LineCount(); ++p)
            if (wizard.Line(p) == wizard.Line(k)->parent()) parent = p;
        parents.push_back(parent);
    }
    return parents;
}

TEST_F(WizardTest, OutlineLevelsFollowShiftAndADropGoesUpOneLevelOnly) {
    struct Case {
        const char* name;
        std::vector<int> shifts;
        std::vector<int> parents;
    };
    const Case cases[] = {
        {"siblings and a return", {0, 1, 1, 2, 1, 0}, {0, 1, 1, 3, 1, 0}},
        {"deep drop", {0, 1, 2, 3, 1}, {0, 1, 2, 3, 2}},
        {"first line indented", {2, 2, 0}, {0, 0, 0}},
    };
    MakePlanWorkbook(spread, "Adv", "Nav");
    // One advice record is enough to let the wizard open, while each case replaces only the nav
    // table.
    MakeTable("Adv.DB", "DefinedName\tText\nA1\tx\n");
    wizard.LoadWizardTableNames();
    for (const Case& c : cases) {
        std::string nav = "RecordNumber\tShift\tSection\n";
        for (size_t i = 0; i < c.shifts.size(); ++i)
            nav += "0\t" + std::to_string(c.shifts[i]) + "\tline " + std::to_string(i + 1) + "\n";
        MakeTable("Nav.DB", nav);
        wizard.FillinWiz1Click();
        ASSERT_FALSE(wizard.isHidden()) << c.name;
        EXPECT_EQ(Parents(wizard), c.parents) << c.name;
        EXPECT_EQ(wizard.Line(1)->text(0).toStdString(), "line 1");
        wizard.FillinWiz1Click();  // the command toggles the panel
        EXPECT_TRUE(wizard.isHidden());
    }
}

TEST_F(WizardTest, SteppingSelectsEachAreaAndShowsItsAdvice) {
    MakeSmallPlan();
    EXPECT_TRUE(available);
    EXPECT_EQ(fillInTable, "Adv.DB");
    EXPECT_EQ(navTable, "Nav.DB");
    wizard.FillinWiz1Click();
    ASSERT_FALSE(wizard.isHidden());
    // The wait text is shown while the outline is built and then cleared with an empty status.
    EXPECT_EQ(statuses, (std::vector<std::string>{"Please wait preparing the Assumption Wizard", ""}));
    EXPECT_EQ(Advice(), "Charge enough.");
    EXPECT_EQ(Buttons(), "0011");

    struct Step {
        void (TAssumptionWizard::*click)();
        int line;
        const char* selection;
        const char* advice;
        const char* buttons;
    };
    const Step steps[] = {
        {&TAssumptionWizard::btnNextClick, 3, "B5", "Start low.", "1111"},         // over the heading
        {&TAssumptionWizard::btnNextClick, 5, "D8:D9", "Ask the agent.", "1100"},  // over the heading
        {&TAssumptionWizard::btnPriorClick, 3, "B5", "Start low.", "1111"},
        {&TAssumptionWizard::btnPriorClick, 1, "B2:C3", "Charge enough.", "0011"},
        {&TAssumptionWizard::btnLastClick, 5, "D8:D9", "Ask the agent.", "1100"},
        {&TAssumptionWizard::btnFirstClick, 1, "B2:C3", "Charge enough.", "0011"},
    };
    for (const Step& step : steps) {
        (wizard.*step.click)();
        EXPECT_EQ(wizard.SelectedLine(), step.line) << step.selection;
        EXPECT_EQ(spread.SheetNumber(), 1);
        EXPECT_EQ(spread.Selection(), step.selection);
        EXPECT_EQ(Advice(), step.advice);
        EXPECT_EQ(Buttons(), step.buttons) << step.selection;
    }
    // The selected area shows one row below the top and one column right of the edge.
    wizard.btnLastClick();
    EXPECT_EQ(spread.TopRow(), 7);
    EXPECT_EQ(spread.LeftCol(), 3);
}

TEST_F(WizardTest, ClickingALineJumpsToItsRecordAndAHeadingDoesNothing) {
    MakeSmallPlan();
    wizard.FillinWiz1Click();
    // Clicking a heading leaves the record, the advice and the buttons as they were.
    wizard.lstNavClick(wizard.Line(4));  // the heading "Costs"
    EXPECT_EQ(Advice(), "Charge enough.");
    EXPECT_EQ(Buttons(), "0011");
    wizard.lstNavClick(wizard.Line(5));
    EXPECT_EQ(Advice(), "Ask the agent.");
    EXPECT_EQ(spread.Selection(), "D8:D9");
    EXPECT_EQ(Buttons(), "1100");
    wizard.lstNavClick(wizard.Line(3));
    EXPECT_EQ(spread.Selection(), "B5");
    EXPECT_EQ(Buttons(), "1111");
}

TEST_F(WizardTest, ADeletedNameIsReportedAndTheWizardMovesOn) {
    MakeSmallPlan();
    // With Volume's name gone, the first Next cannot select its area: the message appears, yet the
    // advice still moves on to Volume's record.
    spread.DeleteName("Volume");
    wizard.FillinWiz1Click();
    // The message shown by the next click is captured and checked after btnNextClick.
    auto message = AnswerNextMessage();
    wizard.btnNextClick();
    EXPECT_EQ(*message,
              "If you have deleted a Row,Col,Range,or Sheet any associated name will no longer be vaild.\n"
              "The Wizard cannot move to items/defined names that have been deleted.");
    EXPECT_EQ(Advice(), "Start low.");
    wizard.btnNextClick();
    EXPECT_EQ(spread.Selection(), "D8:D9");
}

TEST_F(WizardTest, WithoutTablesTheWizardIsSwitchedOffOrStaysClosedQuietly) {
    // No control sheet at all.
    wizard.LoadWizardTableNames();
    EXPECT_FALSE(available);
    EXPECT_EQ(fillInTable, "none");
    // A control sheet that says "none", in any case; the sheet the user is on stays active.
    spread.SetNumSheets(2);
    MakePlanWorkbook(spread, "NONE", "Nav");
    spread.SetSheetNumber(2);
    available = true;
    wizard.LoadWizardTableNames();
    EXPECT_FALSE(available);
    EXPECT_EQ(fillInTable, "none");
    EXPECT_EQ(navTable, "none");
    EXPECT_EQ(spread.SheetNumber(), 2);
    // Named tables that are missing, or that would lie outside the data folder.
    for (const std::string& base : {std::string("Missing"), std::string("../Adv"), TempFolder() + "/Adv"}) {
        spread.SetSheetNumber(3);
        // Each base name is written into row 1, column 2 of sheet 3, where the advice table is
        // named.
        spread.SetCellText(1, 2, base);
        wizard.LoadWizardTableNames();
        EXPECT_TRUE(available);
        // Adv.DB now exists in the data folder, yet none of these names opens the wizard: neither
        // a missing table, nor a path leading out of the folder, nor even an absolute path into
        // it.
        MakeTable("Adv.DB", "DefinedName\tText\nA1\tx\n");
        wizard.FillinWiz1Click();
        EXPECT_TRUE(wizard.isHidden()) << base;
        EXPECT_EQ(statuses.back(), "");
    }
}

// The shipped tables: as Next walks through them, the outline's line stands for the advice record
// that is current, and every record names an area.
TEST(ShippedWizardTables, StayInStepFromFirstToLast) {
    workbook::TF1Book spread;
    std::string fillInTable, navTable;
    // The program names its data folder "Data" beside itself.
    TAssumptionWizard wizard(spread, {fillInTable, navTable}, SHEET_PROGRAM_FOLDER "Data");
    MakePlanWorkbook(spread, "Assumptions", "AssumptionNav");
    const char* names[] = {"StartDate", "SalesPrices", "SalesVolumes",       "CostOfSales", "Wages",
                           "Premises",  "Overheads",   "CapitalExpenditure", "Financing",   "OpeningBalance"};
    int row = 1;
    // Row is incremented before use, so the ten names take C2 to C11 in order.
    for (const char* name : names) spread.SetNameDefinition(name, "Sheet1!$C$" + std::to_string(++row));
    wizard.LoadWizardTableNames();
    wizard.FillinWiz1Click();
    ASSERT_FALSE(wizard.isHidden());
    // The walk goes on until Next is disabled, which must happen at record 10, one record per
    // name.
    for (int record = 1;; ++record) {
        EXPECT_EQ(wizard.Line(wizard.SelectedLine())->data(0, Qt::UserRole).toInt(), record);
        EXPECT_FALSE(wizard.txtadvice->toPlainText().isEmpty());
        if (!wizard.btnNext->isEnabled()) {
            EXPECT_EQ(record, 10);
            break;
        }
        wizard.btnNextClick();
        // After Next from record r the selection is C(r+2), the area of record r+1.
        EXPECT_EQ(spread.Selection(), "C" + std::to_string(record + 2));
    }
}

}  // namespace
}  // namespace sheet
