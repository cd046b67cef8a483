// Recalculation in dependency order, cycles, names, manual mode, and incremental recalculation
// agreeing with a full one under random edits.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <tuple>

#include "platform/workbook/model/workbook.h"
#include "platform/workbook/tests/plan_model.h"

namespace workbook {
namespace {

class Recalc : public ::testing::Test {
  protected:
    void Put(const std::string& cell, const std::string& text, int sheet = 0) {
        RangeAddress at = book.ParseReference(cell);
        book.SetEntry(sheet, at.row1, at.col1, text);
    }
    Value Get(const std::string& cell, int sheet = 0) {
        RangeAddress at = book.ParseReference(cell);
        return book.CellValue(sheet, at.row1, at.col1);
    }

    Workbook book;
};

TEST_F(Recalc, ChainAndDiamondFollowTheirInput) {
    Put("A1", "1");
    auto next = [](const char* col, int row) {
        return std::string("=").append(col).append(std::to_string(row - 1)).append("+1");
    };
    for (int i = 2; i <= 200; ++i) Put(testing::Cell(i - 1, 0), next("A", i));
    Put("B1", "=A1*2");
    Put("C1", "=A1*3");
    Put("D1", "=B1+C1+A200");
    EXPECT_EQ(Get("D1"), Value(205.0));
    Put("A1", "10");
    EXPECT_EQ(Get("A200"), Value(209.0));
    EXPECT_EQ(Get("D1"), Value(259.0));
    // A long chain entered from its end evaluates in order too.
    Put("E300", "=E299+1");
    for (int i = 299; i >= 2; --i) Put(testing::Cell(i - 1, 4), next("E", i));
    Put("E1", "1");
    EXPECT_EQ(Get("E300"), Value(300.0));
}

// Blocks of a few rows, with rows missing inside and past the sheet's last row, sum what stands
// in them and stop at the first error, also after the rows under them change.
TEST_F(Recalc, ShortBlocksSumTheirRowsAcrossGapsAndPastTheLastRow) {
    Put("B2", "1");
    Put("C2", "2");
    Put("B4", "4");
    Put("D4", "8");
    Put("C7", "16");
    struct Case {
        const char* formula;
        Value before, after;  // after B5 holds #DIV/0! and C2 is cleared
    } cases[] = {
        {"=SUM(B2:D4)", Value(15.0), Value(13.0)},
        {"=SUM(B3:C3)", Value(0.0), Value(0.0)},
        {"=SUM(A1:D7)", Value(31.0), Value(ErrorCode::Div0)},
        {"=SUM(B4:B5)", Value(4.0), Value(ErrorCode::Div0)},
        {"=SUM(C6:D12)", Value(16.0), Value(16.0)},
        {"=SUM(C2:C2)+COUNT(A2:Y4)", Value(6.0), Value(3.0)},
        {"=SUM(A40:B46)", Value(0.0), Value(0.0)},
    };
    // The formulas stand in row 2 from column Z, beside the blocks they sum.
    auto at = [](size_t i) { return testing::Cell(1, 25 + static_cast<int>(i)); };
    for (size_t i = 0; i < std::size(cases); ++i) Put(at(i), cases[i].formula);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Get(at(i)), cases[i].before) << cases[i].formula;
    Put("B5", "=1/0");
    Put("C2", "");
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Get(at(i)), cases[i].after) << cases[i].formula;
}

TEST_F(Recalc, CyclesGiveCircUntilBroken) {
    Put("A1", "=B1+1");
    Put("B1", "=A1+1");
    Put("C1", "=A1*2");
    Put("D1", "=IF(TRUE,7,A1)");
    Put("E1", "=E1");
    EXPECT_EQ(Get("A1"), Value(ErrorCode::Circ));
    EXPECT_EQ(Get("B1"), Value(ErrorCode::Circ));
    EXPECT_EQ(Get("C1"), Value(ErrorCode::Circ));
    EXPECT_EQ(Get("D1"), Value(7.0));
    EXPECT_EQ(Get("E1"), Value(ErrorCode::Circ));
    Put("B1", "5");
    EXPECT_EQ(Get("A1"), Value(6.0));
    EXPECT_EQ(Get("C1"), Value(12.0));
    // Through a range and through a name.
    Put("F1", "=SUM(F2:F3)");
    Put("F3", "=F1");
    EXPECT_EQ(Get("F1"), Value(ErrorCode::Circ));
    book.DefineName("Loop", "Sheet1!$G$1");
    Put("G1", "=Loop+1");
    EXPECT_EQ(Get("G1"), Value(ErrorCode::Circ));
    book.DefineName("Ping", "Pong");
    book.DefineName("Pong", "Ping");
    Put("H1", "=Ping");
    EXPECT_EQ(Get("H1"), Value(ErrorCode::Circ));
}

TEST_F(Recalc, FormulasFollowTheirNames) {
    Put("B1", "=Rate*100");
    EXPECT_EQ(Get("B1"), Value(ErrorCode::Name));
    book.DefineName("Rate", "0.1");
    EXPECT_EQ(Get("B1"), Value(10.0));
    book.DefineName("RATE", "Sheet1!$A$1");
    Put("A1", "0.5");
    EXPECT_EQ(Get("B1"), Value(50.0));
    book.DefineName("Block", "Sheet1!$A$1:$A$3");
    Put("C1", "=SUM(Block)");
    Put("A3", "2");
    EXPECT_EQ(Get("C1"), Value(2.5));
    book.DeleteName("rate");
    EXPECT_EQ(Get("B1"), Value(ErrorCode::Name));
}

// A range that a deleted row shrinks onto a range that stayed in place shares it: both formulas
// follow the cells, and the one left after the other is cleared still does.
TEST_F(Recalc, RangesMovedOntoOneBlockKeepTheirFormulas) {
    for (int row = 1; row <= 5; ++row) Put("A" + std::to_string(row), "1");
    Put("C1", "=SUM(A1:A3)");
    Put("C2", "=SUM(A1:A4)");
    Put("C3", "=SUM(A5:A6)");
    book.DeleteRows(0, 3, 1);
    EXPECT_EQ(book.CellEntryText(0, 1, 2), "=SUM(A1:A3)");
    EXPECT_EQ(book.CellEntryText(0, 2, 2), "=SUM(A4:A5)");
    Put("A2", "5");
    EXPECT_EQ(Get("C1"), Value(7.0));
    EXPECT_EQ(Get("C2"), Value(7.0));
    Put("A4", "3");
    EXPECT_EQ(Get("C3"), Value(3.0));
    Put("C1", "");
    Put("A1", "4");
    EXPECT_EQ(Get("C2"), Value(10.0));
}

// Ranges over thousands of rows are found by column, whatever rows a change is in: each of two
// such sums on one sheet follows its column while the other goes, while columns move under them,
// and a tall range on another sheet keeps its own columns.
TEST_F(Recalc, TallRangesFollowTheirColumnsWhileOthersGoAndColumnsMove) {
    book.InsertSheets(1, 1);
    Put("E1", "=SUM(B1:B3000)");
    Put("E2", "=SUM(B:B)");
    Put("E3", "=SUM(Sheet1!C2:C5000)", 1);
    Put("B2500", "2");
    Put("C4000", "3");
    EXPECT_EQ(Get("E1"), Value(2.0));
    EXPECT_EQ(Get("E2"), Value(2.0));
    EXPECT_EQ(Get("E3", 1), Value(3.0));
    Put("E1", "");
    Put("B60000", "5");
    EXPECT_EQ(Get("E2"), Value(7.0));
    Put("E2", "");
    Put("E4", "=SUM(B2000:B4000)+SUM(B1:B2)");
    Put("B2500", "4");
    EXPECT_EQ(Get("E4"), Value(4.0));
    // Column A comes: the sums now read columns C and D, and column B holds nothing they read.
    book.InsertColumns(0, 0, 1);
    Put("B2500", "100");
    Put("C3000", "6");
    Put("D4500", "7");
    EXPECT_EQ(Get("F4"), Value(10.0));
    EXPECT_EQ(Get("E3", 1), Value(10.0));
    EXPECT_EQ(book.CellEntryText(1, 2, 4), "=SUM(Sheet1!D2:D5000)");
}

TEST_F(Recalc, ManualModeOnlyMarksUntilRecalculated) {
    Put("A1", "1");
    Put("B1", "=A1+1");
    book.SetAutoRecalc(false);
    Put("A1", "5");
    Put("C1", "=A1*2");
    EXPECT_EQ(Get("B1"), Value(2.0));
    book.Recalculate();
    EXPECT_EQ(Get("B1"), Value(6.0));
    EXPECT_EQ(Get("C1"), Value(10.0));
    Put("A1", "7");
    book.SetAutoRecalc(true);  // switching back on catches up
    EXPECT_EQ(Get("B1"), Value(8.0));
}

using Snapshot = std::map<std::tuple<int, int, int>, Value>;

Snapshot Values(const Workbook& book) {
    Snapshot values;
    for (int s = 0; s < book.SheetCount(); ++s)
        book.SheetAt(s).cells.ForEach([&](int row, int col, const Cell& cell) {
            values[{s, row, col}] = cell.value;
        });
    return values;
}

// Sums down a column follow the column's cells as they are made, cleared and moved by inserted or
// deleted rows and cells: after each step every sum equals the values of its range (as the formula
// reads now) added one by one.
TEST_F(Recalc, SumsDownAColumnFollowCellsThatComeAndGo) {
    for (int row = 2; row < 30; row += 2) book.SetEntry(0, row, 1, std::to_string(row + 1));
    const std::vector<std::string> sums = {"D1", "E1", "F1"};
    Put("D1", "=SUM(B1:B40)");
    Put("E1", "=SUM(B:B)");
    Put("F1", "=SUM(B11:B20)");
    auto addedUp = [&](const std::string& cell) {
        const std::string entry = book.CellEntryText(0, 0, book.ParseReference(cell).col1);
        const size_t open = entry.find('(');
        const RangeAddress range = book.ParseReference(entry.substr(open + 1, entry.size() - open - 2));
        double sum = 0;
        for (int row = range.row1; row <= range.row2; ++row) {
            const Value value = book.CellValue(0, row, 1);
            if (auto* number = std::get_if<double>(&value)) sum += *number;
        }
        return sum;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as built", [] {}},
        {"a value changed", [&] { Put("B3", "100"); }},
        {"cells made in the gaps", [&] { Put("B2", "7"), Put("B14", "9"), Put("B39", "11"); }},
        {"a cell cleared", [&] { book.ClearCell(0, 4, 1); }},
        {"rows inserted", [&] { book.InsertRows(0, 12, 3); }},
        {"rows deleted", [&] { book.DeleteRows(0, 2, 2); }},
        {"cells of the column moved down",
         [&] {
             book.InsertCells(0, RangeAddress{0, 5, 1, 6, 1});
         }},
        {"cells of the column moved up",
         [&] {
             book.DeleteCells(0, RangeAddress{0, 1, 1, 2, 1});
         }},
    };
    for (const auto& [step, change] : steps) {
        change();
        for (const std::string& cell : sums)
            EXPECT_EQ(Get(cell), Value(addedUp(cell))) << step << " " << cell;
    }
}

// Lines that come into or go out of a range a formula reads: sums, counts and a lookup's table
// along its own direction keep their values when the lines are empty, but not when the lookup
// counts its offset across them, when the lines held cells, or when only part of the range moves.
// Each value is checked against what it should now be and against a full recalculation.
TEST(RecalcLines, RangesGainingOrLosingThemKeepOrChangeTheirValues) {
    struct Step {
        const char* what;
        std::function<void(Workbook&)> change;
        const char* formula;  // in G1, over the table A1:C4: 1 to 4, their tens and hundreds
        Value after;
    };
    const auto insertRow = [](Workbook& b) { b.InsertRows(0, 2, 1); };
    const auto deleteEmptyRow = [](Workbook& b) {
        b.InsertRows(0, 2, 1);
        b.DeleteRows(0, 2, 1);
    };
    const auto deleteFullRow = [](Workbook& b) { b.DeleteRows(0, 1, 1); };
    const auto insertColumn = [](Workbook& b) { b.InsertColumns(0, 1, 1); };
    const auto insertCellsInA = [](Workbook& b) { b.InsertCells(0, RangeAddress{0, 1, 0, 1, 0}); };
    const std::vector<Step> steps = {
        {"row into sums", insertRow, "=SUM(A1:C4)+COUNT(A1:B4)*100+MIN(B1:B4)*1000", Value(11910.0)},
        {"row into an average", insertRow, "=AVERAGE(B1:B4)", Value(25.0)},
        {"row into a lookup table", insertRow, "=VLOOKUP(3,A1:C4,3,FALSE)+VLOOKUP(2.5,A1:C4,2)",
         Value(320.0)},
        {"row into a table read across", insertRow, "=HLOOKUP(1,A1:C4,3,FALSE)", Value(0.0)},
        {"column into a table read down", insertColumn, "=VLOOKUP(3,A1:C4,2,FALSE)", Value(0.0)},
        {"column into a table read across", insertColumn, "=HLOOKUP(1,A1:C4,3,FALSE)", Value(3.0)},
        {"empty row deleted from sums", deleteEmptyRow, "=SUM(A1:C4)*COUNTA(A1:C4)", Value(13320.0)},
        {"full row deleted from sums", deleteFullRow, "=SUM(A1:C4)+COUNTA(A1:C4)", Value(897.0)},
        {"cells into one column of a sum", insertCellsInA, "=SUM(A1:B4)", Value(106.0)},
        {"row into a product and a count", insertRow, "=PRODUCT(A1:A4)+COUNTA(A1:C4)", Value(36.0)},
    };
    for (const Step& step : steps) {
        Workbook book;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                book.SetEntry(0, row, col, std::to_string((row + 1) * (col == 0 ? 1 : col == 1 ? 10 : 100)));
        book.SetEntry(0, 0, 6, step.formula);
        step.change(book);
        const int formulaCol = book.SheetAt(0).cells.Find(0, 6) ? 6 : 7;  // an inserted column moves it
        EXPECT_EQ(book.CellValue(0, 0, formulaCol), step.after) << step.what;
        const Snapshot incremental = Values(book);
        book.Recalculate();
        EXPECT_EQ(incremental, Values(book)) << step.what;
    }
}

// Rows deleted a few or many at once, and rows pushed off the end of the sheet: the formulas and
// references of the rows that went leave the index, and every edit afterwards recalculates as a
// full recalculation does, on the shifted sheet and on another that refers to it.
TEST(RecalcRows, RowsThatGoOrArePushedOffKeepRecalculationRight) {
    for (const int deleted : {2, 150}) {
        Workbook book;
        testing::BuildLongModel(book, 300);
        book.InsertSheets(1, 1);
        book.SetEntry(1, 0, 0, "=SUM(Sheet1!B20:B40)+Sheet1!E200");
        book.SetEntry(1, 1, 0, "=Sheet1!A65536+Sheet1!C300");
        book.SetEntry(0, 0, 6, "=A65536*2");
        auto expectFull = [&](const char* step) {
            const Snapshot incremental = Values(book);
            book.Recalculate();
            EXPECT_EQ(incremental, Values(book)) << deleted << " rows, " << step;
        };
        book.InsertRows(0, 5, 1);
        EXPECT_EQ(book.CellEntryText(0, 0, 6), "=#REF!*2");
        EXPECT_EQ(book.CellEntryText(1, 1, 0), "=#REF!+Sheet1!C301");
        expectFull("a row pushed off the end");
        book.DeleteRows(0, 10, deleted);
        expectFull("deleted");
        book.SetEntry(0, 0, 0, "50");
        book.SetEntry(0, 11, 0, "7");
        book.SetEntry(0, 12, 2, "=A13*100");
        expectFull("edited after the delete");
        book.InsertRows(0, 0, 3);
        book.DeleteRows(0, 1, 1);
        book.SetEntry(0, 14, 0, "9");
        expectFull("edited after more rows moved");
    }
}

TEST(RecalcProperty, IncrementalEqualsFullUnderRandomEdits) {
    Workbook book;
    testing::BuildPlanModel(book, 10);
    std::mt19937 random(20240601);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto anyCell = [&] { return testing::Cell(pick(12), pick(testing::kMonths + 4)); };
    const char* sheets[] = {"Assumptions!", "'Profit and Loss'!", "'Cash Flow'!", ""};
    for (int edit = 0; edit < 300; ++edit) {
        int sheet = pick(3), row = pick(12), col = pick(testing::kMonths + 4);
        std::string other = sheets[pick(4)];
        switch (pick(7)) {
            case 0:
                book.SetEntry(sheet, row, col, std::to_string(pick(1000) - 500));
                break;
            case 1:
                book.SetEntry(0, pick(12), 1, std::to_string(pick(100) / 100.0));
                break;
            case 2:
                book.SetEntry(sheet, row, col, "=" + other + anyCell() + "*2+" + anyCell());
                break;
            case 3:
                book.SetEntry(sheet, row, col, "=SUM(" + other + anyCell() + ":" + anyCell() + ")");
                break;
            case 4:
                book.SetEntry(sheet, row, col, "=IF(" + anyCell() + ">0,Growth*" + anyCell() + ",1/0)");
                break;
            case 5:
                book.DefineName("Growth",
                                pick(2) ? std::to_string(pick(10) / 100.0) : "Assumptions!" + anyCell());
                break;
            default:
                book.SetEntry(sheet, row, col, "");
                break;
        }
        Snapshot incremental = Values(book);
        book.Recalculate();
        ASSERT_EQ(incremental, Values(book)) << "after edit " << edit;
    }
}

// Inserting and deleting rows, columns and cells recalculates only what the move may change; a
// full recalculation afterwards must find nothing to correct. The formulas include those whose
// value depends on where they stand or on how big their range is: a column meeting the formula's
// row, lookups by position, whole columns and a name for a range.
TEST(RecalcProperty, IncrementalEqualsFullUnderRandomInsertsAndDeletes) {
    Workbook book;
    testing::BuildPlanModel(book, 10);
    book.DefineName("Block", "'Profit and Loss'!$B$2:$B$9");
    std::mt19937 random(20261215);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto anyCell = [&] { return testing::Cell(pick(12), pick(12)); };
    auto anyColumn = [&] { return ColumnName(pick(12)); };
    const char* sheets[] = {"Assumptions!", "'Profit and Loss'!", "'Cash Flow'!", ""};
    for (int edit = 0; edit < 400; ++edit) {
        const int sheet = pick(3), row = pick(12), col = pick(12), count = 1 + pick(2);
        const std::string other = sheets[pick(4)];
        const std::string block = other + anyCell() + ":" + anyCell();
        switch (pick(12)) {
            case 0:
                book.SetEntry(sheet, row, col, std::to_string(pick(1000) - 500));
                break;
            case 1:
                book.SetEntry(sheet, row, col, "=" + other + anyColumn() + "2:" + anyColumn() + "9+1");
                break;
            case 2:
                book.SetEntry(
                    sheet, row, col,
                    "=HLOOKUP(" + anyCell() + "," + block + "," + std::to_string(1 + pick(3)) + ")");
                break;
            case 3:
                book.SetEntry(sheet, row, col,
                              "=VLOOKUP(" + anyCell() + "," + block + ",2," + (pick(2) ? "FALSE" : "TRUE") +
                                  ")+MAX(" + block + ")");
                break;
            case 4:
                book.SetEntry(sheet, row, col, "=SUM(" + other + anyColumn() + ":" + anyColumn() + ")+Block");
                break;
            case 5:
                book.SetEntry(sheet, row, col,
                              "=SUMPRODUCT(" + block + "," + block + ")+COUNTA(" + block + ")");
                break;
            case 6:
                pick(2) ? book.InsertRows(sheet, row, count) : book.DeleteRows(sheet, row, count);
                break;
            case 7:
                pick(2) ? book.InsertColumns(sheet, col, count) : book.DeleteColumns(sheet, col, count);
                break;
            case 8:
            case 9: {
                const RangeAddress cells{0, row, col, row + pick(2), col + pick(2)};
                pick(2) ? book.InsertCells(sheet, cells) : book.DeleteCells(sheet, cells);
                break;
            }
            default:
                book.SetEntry(sheet, row, col, "=" + other + anyCell() + "*2+" + anyCell());
                break;
        }
        Snapshot incremental = Values(book);
        book.Recalculate();
        ASSERT_EQ(incremental, Values(book)) << "after edit " << edit;
    }
}

}  // namespace
}  // namespace workbook
