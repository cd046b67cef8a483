// Inserting and deleting rows, columns, cells and sheets: formula text before and after; and
// pasting, which moves only relative references.
#include <gtest/gtest.h>

#include <functional>

#include "platform/workbook/model/workbook.h"
#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

// The formula text before and after a structural change, both written without the leading "=".
struct Case {
    const char* before;
    const char* after;
};

// Formulas live on "Other" (so they do not move themselves) and point at "Sheet1", where the
// change happens; a name and a formula without sheet prefix on Sheet1 ride along.
void ExpectAdjusted(const std::function<void(Workbook&)>& change, std::initializer_list<Case> cases) {
    Workbook book;
    book.InsertSheets(1, 1);
    book.RenameSheet(1, "Other");
    int row = 0;
    // Each case goes into column A of sheet index 1 ("Other") on successive rows, and the change
    // then acts on sheet index 0.
    for (const Case& c : cases) book.SetEntry(1, row++, 0, std::string("=") + c.before);
    change(book);
    // "Other" is looked up again by name because deleting Sheet1 moves it to index 0.
    int other = book.SheetIndex(*book.FindSheet("Other"));
    row = 0;
    for (const Case& c : cases)
        EXPECT_EQ(book.CellEntryText(other, row++, 0), std::string("=") + c.after) << c.before;
}

// InsertRows(0, 2, 2) adds two rows before zero-based row 2 (row 3). References at row 3 or below,
// absolute ones included, move down two. A1:A10 spans the insertion and grows to A1:A12, and A:A
// stays. The unprefixed A3 points at "Other" and stays, while A65535 would be pushed past the last
// row and becomes #REF!.
TEST(Structure, InsertingRowsMovesReferencesBelow) {
    ExpectAdjusted([](Workbook& b) { b.InsertRows(0, 2, 2); }, {{"Sheet1!A1", "Sheet1!A1"},
                                                                {"Sheet1!A2", "Sheet1!A2"},
                                                                {"Sheet1!A3", "Sheet1!A5"},
                                                                {"Sheet1!$B$5", "Sheet1!$B$7"},
                                                                {"SUM(Sheet1!A1:A10)", "SUM(Sheet1!A1:A12)"},
                                                                {"SUM(Sheet1!A3:A4)", "SUM(Sheet1!A5:A6)"},
                                                                {"SUM(Sheet1!A:A)", "SUM(Sheet1!A:A)"},
                                                                {"SUM(Sheet1!2:4)", "SUM(Sheet1!2:6)"},
                                                                {"A3+Sheet1!A65535", "A3+#REF!"}});
}

// DeleteRows(0, 2, 2) removes rows 3 and 4. A reference inside them becomes #REF! and the rest of
// the formula, such as "+1", is kept. Cells below move up two. A range partly inside shrinks, for
// example A2:A3 to A2:A2, and a range wholly inside becomes #REF!.
TEST(Structure, DeletingRowsShrinksRangesAndLosesDeletedCells) {
    ExpectAdjusted([](Workbook& b) { b.DeleteRows(0, 2, 2); }, {{"Sheet1!A1", "Sheet1!A1"},
                                                                {"Sheet1!A3", "#REF!"},
                                                                {"Sheet1!A4+1", "#REF!+1"},
                                                                {"Sheet1!A5", "Sheet1!A3"},
                                                                {"SUM(Sheet1!A1:A10)", "SUM(Sheet1!A1:A8)"},
                                                                {"SUM(Sheet1!A3:A4)", "SUM(#REF!)"},
                                                                {"SUM(Sheet1!A4:A6)", "SUM(Sheet1!A3:A4)"},
                                                                {"SUM(Sheet1!A2:A3)", "SUM(Sheet1!A2:A2)"},
                                                                {"SUM(Sheet1!3:4)", "SUM(#REF!)"},
                                                                {"SUM(Sheet1!B:B)", "SUM(Sheet1!B:B)"}});
}

TEST(Structure, InsertingAndDeletingColumns) {
    // One column goes in before C, so C and later move right one, and B and row ranges stay.
    ExpectAdjusted([](Workbook& b) { b.InsertColumns(0, 2, 1); }, {{"Sheet1!B1", "Sheet1!B1"},
                                                                   {"Sheet1!C1", "Sheet1!D1"},
                                                                   {"SUM(Sheet1!A1:E1)", "SUM(Sheet1!A1:F1)"},
                                                                   {"SUM(Sheet1!C:D)", "SUM(Sheet1!D:E)"},
                                                                   {"SUM(Sheet1!1:1)", "SUM(Sheet1!1:1)"}});
    // Deleting columns B and C moves D to B and turns B into #REF!. The absolute end $IV$1 moves
    // left two, to $IT$1.
    ExpectAdjusted([](Workbook& b) { b.DeleteColumns(0, 1, 2); },
                   {{"Sheet1!D1", "Sheet1!B1"},
                    {"Sheet1!B1", "#REF!"},
                    {"SUM(Sheet1!A1:D1)", "SUM(Sheet1!A1:B1)"},
                    {"SUM(Sheet1!B:C)", "SUM(#REF!)"},
                    {"SUM(Sheet1!C:E)", "SUM(Sheet1!B:C)"},
                    {"SUM(Sheet1!$A$1:$IV$1)", "SUM(Sheet1!$A$1:$IT$1)"}});
}

TEST(Structure, InsertingAndDeletingCellsMovesOnlyTheirColumns) {
    // The block is sheet 0, rows 1 to 2, column 1: B2:B3, two cells tall. Inserting it pushes only
    // column B down two. B1:B5 grows to B1:B7, but A1:C5 spans other columns and keeps its text.
    RangeAddress block{0, 1, 1, 2, 1};  // B2:B3
    ExpectAdjusted([&](Workbook& b) { b.InsertCells(0, block); },
                   {{"Sheet1!B2", "Sheet1!B4"},
                    {"Sheet1!A2", "Sheet1!A2"},
                    {"Sheet1!B1", "Sheet1!B1"},
                    {"SUM(Sheet1!B1:B5)", "SUM(Sheet1!B1:B7)"},
                    {"SUM(Sheet1!A1:C5)", "SUM(Sheet1!A1:C5)"}});
    // Deleting the block loses B2, pulls B4 up to B2 and leaves column C alone.
    ExpectAdjusted([&](Workbook& b) { b.DeleteCells(0, block); },
                   {{"Sheet1!B2", "#REF!"}, {"Sheet1!B4", "Sheet1!B2"}, {"Sheet1!C4", "Sheet1!C4"}});
}

TEST(Structure, DeletingASheetTurnsItsReferencesIntoRefErrors) {
    // References to the deleted Sheet1 become #REF!, while the unprefixed A1 on "Other" stays.
    ExpectAdjusted([](Workbook& b) { b.DeleteSheets(0, 1); },
                   {{"Sheet1!A1+1", "#REF!+1"}, {"SUM(Sheet1!A:A,A1)", "SUM(#REF!,A1)"}});
    // When a sheet goes, a name on it becomes "#REF!" and a formula using the name evaluates to a
    // Ref error. A print area on it is cleared, and the name no longer parses as a reference.
    Workbook book;
    book.InsertSheets(1, 1);
    book.DefineName("Sales", "Sheet2!$A$1:$A$3");
    book.SetEntry(0, 0, 0, "=SUM(Sales)");
    book.print.printArea = book.ParseReference("Sheet2!A1:B2");
    book.DeleteSheets(1, 1);
    EXPECT_EQ(book.NameDefinition("Sales"), "#REF!");
    EXPECT_EQ(book.CellValue(0, 0, 0), Value(ErrorCode::Ref));
    EXPECT_FALSE(book.print.printArea);
    EXPECT_THROW(book.ParseReference("Sales"), WorkbookError);
}

TEST(Structure, CellsValuesNamesAndPrintAreaMoveTogether) {
    Workbook book;
    // A1:A5 hold 1 to 5 and A6 sums them to 15. Block covers A3:A5, which is 3+4+5=12 in C1. The
    // print area is A2:B4, and row index 4 is 400 high.
    for (int i = 0; i < 5; ++i) book.SetEntry(0, i, 0, std::to_string(i + 1));
    book.SetEntry(0, 5, 0, "=SUM(A1:A5)");
    book.DefineName("Block", "Sheet1!$A$3:$A$5");
    book.SetEntry(0, 0, 2, "=SUM(Block)");
    book.print.printArea = book.ParseReference("A2:B4");
    book.SheetAt(0).rowHeights[4] = 400;

    // Two rows go in before row 2, so A6 moves to A8 (index 7) with range A1:A7 and still sums to
    // 15. Block becomes A5:A7, the print area becomes A4:B6, and the row height moves from index 4
    // to 6.
    book.InsertRows(0, 1, 2);
    EXPECT_EQ(book.CellEntryText(0, 7, 0), "=SUM(A1:A7)");
    EXPECT_EQ(book.CellValue(0, 7, 0), Value(15.0));
    EXPECT_EQ(book.NameDefinition("block"), "Sheet1!$A$5:$A$7");
    EXPECT_EQ(book.AbsoluteReferenceText(*book.print.printArea), "Sheet1!$A$4:$B$6");
    EXPECT_EQ(book.SheetAt(0).RowHeight(6), 400);

    // Row index 4 now holds the 3. Removing it leaves 15-3=12 in A1:A6. Block shrinks to A5:A6,
    // holding 4 and 5, so C1 becomes 9.
    book.DeleteRows(0, 4, 1);  // the old A3
    EXPECT_EQ(book.CellEntryText(0, 6, 0), "=SUM(A1:A6)");
    EXPECT_EQ(book.CellValue(0, 6, 0), Value(12.0));
    EXPECT_EQ(book.CellValue(0, 0, 2), Value(9.0));

    // Cells that would fall off the sheet make an insertion fail, and nothing changes.
    book.SetEntry(0, kMaxRows - 1, 3, "last");
    // A cell in the last row would fall off, so the insertion throws and the formula keeps its
    // text.
    EXPECT_THROW(book.InsertRows(0, 0, 1), WorkbookError);
    EXPECT_EQ(book.CellEntryText(0, 6, 0), "=SUM(A1:A6)");
    // A deletion starting past the last row and an insertion of zero columns both throw.
    EXPECT_THROW(book.DeleteRows(0, kMaxRows, 1), WorkbookError);
    EXPECT_THROW(book.InsertColumns(0, 0, 0), WorkbookError);
}

}  // namespace
}  // namespace workbook
