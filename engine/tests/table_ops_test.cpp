/*
 * Tests the table editing operations on documents built with the TableTest fixture. Each test lays
 * out paragraphs with AddPlain and tables with AddTable, calls Build, places a caret or a
 * selection, and then calls one Table* operation through ctx. It then checks the result code and
 * the table records, the cell widths, the paragraph texts and indexes, the cursor and the undo
 * stack. The TableOps helpers turn (row, cell) coordinates into paragraph indexes, so selections
 * can be written in cell terms. In AddTable each inner list holds the paragraph count of each cell
 * of one row, and cell paragraphs read "r<row>c<cell>p<par>", as the expected texts show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/font_record.h"
#include "engine/paragraph.h"
#include "engine/table_ops.h"
#include "engine/table_record.h"
#include "engine/tests/table_fixture.h"
#include "engine/undo.h"

class TableOps : public TableTest {
  protected:
    // Collects the texts of paragraphs [first, end) in order, so that a whole stretch of the
    // document can be compared with one EXPECT_EQ.
    std::vector<std::string> Texts(std::int32_t first, std::int32_t end) {
        std::vector<std::string> texts;
        for (std::int32_t i = first; i < end; ++i) texts.push_back(ParText(Par(i)));
        return texts;
    }
    // The first paragraph of a cell, by the table at paragraph `at`.
    std::int32_t CellPar(std::int32_t at, std::int32_t row, std::int32_t cell) {
        std::int32_t first = 0;
        std::int32_t end = 0;
        EXPECT_EQ(TableGetCellPars(TableAt(at), row, cell, &first, &end), 0);
        return first;
    }
    // Both cells are looked up in the table that holds paragraph `at`, and the selection runs from
    // offset 0 of the first cell's first paragraph to offset 0 of the second's.
    void SelectCells(std::int32_t at, std::int32_t r1, std::int32_t c1, std::int32_t r2, std::int32_t c2) {
        Select(CellPar(at, r1, c1), 0, CellPar(at, r2, c2), 0);
    }
};

// Paragraph 0 is plain and the 3×2 table fills paragraphs 1 to 6, so the caret at paragraph 5 is
// in row 2. The new 2×3 table takes paragraphs 1 to 6 and pushes the old table to 7, and the caret
// moves into its first cell.
TEST_F(TableOps, InsertPutsTheNewTableInFrontOfTheCaretsTable) {
    AddPlain();
    AddTable({{1, 1}, {1, 1}, {1, 1}}, 96, 20);
    Build();
    Caret(5, 2);  // row 2 of the table
    ASSERT_EQ(TableInsert(&ctx, 2, 3), 0);
    TableRecord* table = TableAt(1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows, 2);
    EXPECT_EQ(CellCounts(table), (std::vector<std::int32_t>{3, 3}));
    EXPECT_EQ(table->firstPar, 1);
    EXPECT_NE(TableAt(7), table);  // the old table follows, whole
    EXPECT_EQ(TableAt(7)->firstPar, 7);
    // With a left inset of 20, the three cells share what is left of the width; for a docWidth of
    // 620 that would be 200 each.
    const std::int32_t width = (Doc()->docWidth - 20) / 3;
    EXPECT_EQ(RowWidths(table, 1), (std::vector<std::int32_t>{width, width, width}));
    EXPECT_EQ(table->cells[0][0].x, 20);
    EXPECT_EQ(Doc()->cursor.par, 1);
    EXPECT_EQ(Doc()->selStart.par, 1);
    // Ordinals count from 0, so the old table is now the second.
    EXPECT_EQ(TableOrdinal(TableAt(7)), 1);
}

// A selection over two plain paragraphs is refused. Zero rows answers 0 but adds nothing, and too
// many cells is refused, so the paragraph count stays at 2.
TEST_F(TableOps, InsertRefusesASelectionOverParagraphsAndIgnoresEmptySizes) {
    AddPlain();
    AddPlain();
    Select(0, 0, 1, 1);
    EXPECT_EQ(TableInsert(&ctx, 2, 2), kTableOpNoTable);
    Caret(0, 0);
    EXPECT_EQ(TableInsert(&ctx, 0, 2), 0);
    EXPECT_EQ(TableInsert(&ctx, 1, kMaxRowCells + 1), kTableOpTooMany);
    EXPECT_EQ(Doc()->parCount, 2);
}

// With no inset the table starts at 0, and the two cells each take half the document width.
TEST_F(TableOps, InsertIntoAnEmptyDocument) {
    ASSERT_EQ(TableInsert(&ctx, 1, 2), 0);
    EXPECT_EQ(Doc()->parCount, 2);
    EXPECT_EQ(TableAt(0)->left, 0);
    EXPECT_EQ(RowWidths(TableAt(0), 0),
              (std::vector<std::int32_t>{Doc()->docWidth / 2, Doc()->docWidth / 2}));
}

// Tabs become cells only when every row has the same number of them. In the first case the rows
// have 1, 1 and 0 tabs, so each paragraph stays one cell with its tab kept. \v breaks a paragraph
// into rows just as paragraph ends do.
TEST_F(TableOps, ConvertingTextMakesRowsFromParagraphsAndLineBreaksAndCellsFromTabs) {
    struct Case {
        std::vector<const char*> pars;
        std::int32_t rows;
        std::int32_t cells;
        std::vector<std::string> texts;
    } cases[] = {
        {{"a\tb", "c\td", "e"}, 3, 1, {"a\tb", "c\td", "e"}},
        {{"a\tb", "c\td"}, 2, 2, {"a", "b", "c", "d"}},
        {{"one\vtwo"}, 2, 1, {"one", "two"}},
        {{"a\tb\vc\td", "e\tf"}, 3, 2, {"a", "b", "c", "d", "e", "f"}},
    };
    for (const Case& c : cases) {
        // Every case starts from an empty document. The trailing "end" paragraph lies just past
        // the selection, which ends at its offset 0, and it must stay outside the table.
        Reset();
        DocDeletePars(Doc(), 0, Doc()->parCount);
        for (const char* text : c.pars) AddPlain(text);
        AddPlain("end");
        Select(0, 0, static_cast<std::int32_t>(c.pars.size()), 0);
        ASSERT_EQ(TableConvertSel(&ctx), 0) << c.pars[0];
        const TableRecord* table = TableAt(0);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rows, c.rows) << c.pars[0];
        EXPECT_EQ(table->cellsPerRow[0], c.cells) << c.pars[0];
        const auto count = static_cast<std::int32_t>(c.texts.size());
        EXPECT_EQ(Texts(0, count), c.texts) << c.pars[0];
        EXPECT_EQ(Par(count)->table, nullptr);
        EXPECT_EQ(ParText(Par(count)), "end");
    }
}

// A selection within one paragraph is refused, and tableId -1 shows that paragraph 0 was left out
// of any table.
TEST_F(TableOps, ConvertingRefusesEmptyOrOneParagraphSelections) {
    AddPlain("a\tb");
    AddPlain("c");
    Select(0, 0, 0, 2);
    EXPECT_EQ(TableConvertSel(&ctx), kTableOpNoTable);
    EXPECT_EQ(Par(0)->tableId, -1);
}

// The new row gets one empty paragraph per cell of row 0 (paragraphs 3 and 4), whatever the old
// cells held. Later rows are renumbered, and the table grows from 5 to 7 paragraphs. After that
// the rows are 0 to 2, so row 3 is answered with kTableOpSpansRows.
TEST_F(TableOps, InsertRowAddsEmptyCellsAfterTheRow) {
    AddTable({{1, 2}, {1, 1}});
    AddPlain("after");
    Build();
    ASSERT_EQ(TableInsertRow(&ctx, TableAt(0), 0), 0);
    TableRecord* table = TableAt(0);
    EXPECT_EQ(table->rows, 3);
    EXPECT_EQ(table->parCount, 7);
    EXPECT_EQ(table->cells[0][1].parCount, 2);
    EXPECT_EQ(Texts(0, 8),
              (std::vector<std::string>{"r0c0p0", "r0c1p0", "r0c1p1", "", "", "r1c0p0", "r1c1p0", "after"}));
    EXPECT_EQ(Par(3)->row, 1);
    EXPECT_EQ(Par(4)->cell, 1);
    EXPECT_EQ(Par(4)->table, table);
    EXPECT_EQ(Par(5)->row, 2);
    EXPECT_EQ(Par(7)->table, nullptr);
    EXPECT_EQ(TableInsertRow(&ctx, table, 3), kTableOpSpansRows);
}

// The 100-pixel cell splits into 33 + 34 + 33; cell 0 keeps 33 and the extra pixel goes to cell 1.
// Each new cell gets one paragraph, which brings the table to 4.
TEST_F(TableOps, SplitGivesTheRemainderToTheFirstNewCell) {
    AddTable({{1, 1}}, 96);  // cells 100 pixels wide
    Build();
    ASSERT_EQ(TableSplitCell(&ctx, TableAt(0), 0, 0, 3), 0);
    EXPECT_EQ(RowWidths(TableAt(0), 0), (std::vector<std::int32_t>{33, 34, 33, 100}));
    EXPECT_EQ(Par(1)->cell, 1);
    EXPECT_EQ(Par(3)->cell, 3);
    EXPECT_EQ(TableAt(0)->parCount, 4);
    EXPECT_EQ(TableSplitCell(&ctx, TableAt(0), 0, 0, 3), kTableOpTooNarrow);  // 33 into 3
    EXPECT_EQ(TableSplitCell(&ctx, TableAt(0), 0, 3, kMaxRowCells), kTableOpTooMany);
}

// With -2, cells 1 to 3 are merged in every row, as far as they exist. Row 1 only has cell 1, so
// it keeps 2 cells, and row 2 has none to merge. In row 3 the paragraphs 2 + 1 + 1 become one cell
// of 4, with parInCell renumbered 0 to 3. A two-row selection with -1 is refused with
// kTableOpSpansRows.
TEST_F(TableOps, MergeOverAllRowsMergesWhereTheCellsExist) {
    AddTable({{1, 1, 1, 1}, {1, 1}, {1}, {1, 2, 1, 1}});
    Build();
    SelectCells(0, 0, 1, 0, 3);
    ASSERT_EQ(TableMergeCells(&ctx, -2), 0);
    TableRecord* table = TableAt(0);
    EXPECT_EQ(CellCounts(table), (std::vector<std::int32_t>{2, 2, 1, 2}));
    EXPECT_EQ(RowWidths(table, 0), (std::vector<std::int32_t>{100, 300}));
    EXPECT_EQ(RowWidths(table, 1), (std::vector<std::int32_t>{100, 100}));
    EXPECT_EQ(table->cells[3][1].parCount, 4);
    EXPECT_EQ(RowWidths(table, 3), (std::vector<std::int32_t>{100, 300}));
    EXPECT_EQ(Par(CellPar(0, 3, 1) + 3)->parInCell, 3);
    EXPECT_EQ(Doc()->cursor.par, CellPar(0, 0, 1));
    SelectCells(0, 0, 0, 1, 0);
    EXPECT_EQ(TableMergeCells(&ctx, -1), kTableOpSpansRows);
}

// Paragraph width plus 4 gives the cell width, so the cells are 100, 50, 150 and 100. The merge
// adds 100 + 50 + 150 = 300, and the next cell starts at 300.
TEST_F(TableOps, MergedCellsSpanExactlyTheCellsTheyReplace) {
    AddTable({{1, 1, 1, 1}});
    Par(1)->width = 46;   // cell 1: 50 pixels
    Par(2)->width = 146;  // cell 2: 150 pixels
    Build();
    SelectCells(0, 0, 0, 0, 2);
    ASSERT_EQ(TableMergeCells(&ctx, -1), 0);
    EXPECT_EQ(RowWidths(TableAt(0), 0), (std::vector<std::int32_t>{300, 100}));
    EXPECT_EQ(TableAt(0)->cells[0][1].x, 300);
}

// The 4×4 table fills paragraphs 1 to 16. Deleting from (1,2) to (3,0) in reading order removes
// row 1's cells 2 and 3, all of row 2 and row 3's cell 0. Row 2 ends up empty and goes, so old row
// 3 becomes row 2 at paragraph 7.
TEST_F(TableOps, DeletingCellsInReadingOrder) {
    AddPlain();
    AddTable({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    Build();
    SelectCells(1, 1, 2, 3, 0);
    ASSERT_EQ(TableDeleteCells(&ctx), 0);
    TableRecord* table = TableAt(1);
    EXPECT_EQ(CellCounts(table), (std::vector<std::int32_t>{4, 2, 3}));
    EXPECT_EQ(Texts(5, 7), (std::vector<std::string>{"r1c0p0", "r1c1p0"}));
    EXPECT_EQ(Texts(7, 10), (std::vector<std::string>{"r3c1p0", "r3c2p0", "r3c3p0"}));
    EXPECT_EQ(Par(7)->row, 2);
    EXPECT_EQ(Par(7)->cell, 0);
    EXPECT_EQ(table->parCount, 9);

    // From the first cell to the last cell (row 2 now has 3 cells) is the whole table, which is
    // removed. The document keeps two paragraphs, neither in a table.
    SelectCells(1, 0, 0, 2, 2);
    ASSERT_EQ(TableDeleteCells(&ctx), 0);
    EXPECT_EQ(Doc()->parCount, 2);
    EXPECT_EQ(Par(1)->table, nullptr);
    EXPECT_EQ(Doc()->tablesPresent, 0);
}

// Removing row 1 moves row 2 up to paragraph 3 as row 1, and the cursor goes there.
TEST_F(TableOps, DeletingRowsAndUndoingAWholeTable) {
    AddPlain("before");
    AddTable({{1, 1}, {1, 1}, {1, 1}});
    AddPlain("after");
    Build();
    SelectCells(1, 1, 0, 1, 1);
    ASSERT_EQ(TableDeleteRows(&ctx), 0);
    EXPECT_EQ(TableAt(1)->rows, 2);
    EXPECT_EQ(Texts(3, 5), (std::vector<std::string>{"r2c0p0", "r2c1p0"}));
    EXPECT_EQ(Par(3)->row, 1);
    EXPECT_EQ(Doc()->cursor.par, 3);

    // Deleting both remaining rows removes the whole table in a single undo step, and undoing it
    // restores the two-row table with its 4 paragraphs.
    const int steps = Doc()->undoCount;
    SelectCells(1, 0, 0, 1, 1);
    ASSERT_EQ(TableDeleteRows(&ctx), 0);
    EXPECT_EQ(Texts(0, Doc()->parCount), (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(Doc()->undoCount, steps + 1);
    ASSERT_EQ(UndoPerform(&ctx), 1);
    EXPECT_EQ(Texts(0, Doc()->parCount),
              (std::vector<std::string>{"before", "r0c0p0", "r0c1p0", "r2c0p0", "r2c1p0", "after"}));
    ASSERT_NE(TableAt(1), nullptr);
    EXPECT_EQ(TableAt(1)->rows, 2);
    EXPECT_EQ(TableAt(1)->parCount, 4);
}

// When the only content is the table, deleting its only row still leaves one paragraph, outside
// any table.
TEST_F(TableOps, DeletingTheOnlyTableOfTheDocumentLeavesAParagraph) {
    AddTable({{1, 1}});
    Build();
    SelectCells(0, 0, 0, 0, 1);
    ASSERT_EQ(TableDeleteRows(&ctx), 0);
    EXPECT_EQ(Doc()->parCount, 1);
    EXPECT_EQ(Par(0)->tableId, -1);
}

// Cells 1 and 2 go from rows 0 and 1; row 2 has only cell 0, which stays.
TEST_F(TableOps, DeletingColumns) {
    AddTable({{1, 1, 1}, {1, 1, 1}, {1}});
    Build();
    SelectCells(0, 0, 1, 0, 2);
    ASSERT_EQ(TableDeleteCols(&ctx, -2), 0);
    EXPECT_EQ(CellCounts(TableAt(0)), (std::vector<std::int32_t>{1, 1, 1}));
    // Cells 0 to the end of every row: rows that lose all their cells go.
    SelectCells(0, 1, 0, 1, 0);
    // Row 1 loses its only cell and is removed, so row 2's paragraph moves up to index 1.
    ASSERT_EQ(TableDeleteCols(&ctx, 1), 0);
    EXPECT_EQ(CellCounts(TableAt(0)), (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(ParText(Par(0)), "r0c0p0");
    EXPECT_EQ(ParText(Par(1)), "r2c0p0");
    // Every cell of every row: the table goes.
    SelectCells(0, 0, 0, 0, 0);
    ASSERT_EQ(TableDeleteCols(&ctx, -2), 0);
    EXPECT_EQ(Doc()->parCount, 1);
    EXPECT_EQ(Par(0)->table, nullptr);
}

// Here cells are 100 wide and the table sits 5 in. Moving bound 1 of row 0 by +10 gives 110/90 and
// leaves row 1 alone. Moving bound 0 by -5 from row 1 (the count 5 runs past the last row) takes
// row 1 to x 0 with a first cell of 105.
TEST_F(TableOps, BoundaryMovesKeepCellsWiderThanTwelve) {
    AddTable({{1, 1}, {1, 1}}, 96, 5);
    Build();
    TableRecord* table = TableAt(0);
    EXPECT_EQ(TableChangeBound(&ctx, table, 0, 0, 2, -10), kTableOpNoRowMoved);  // past the row left
    EXPECT_EQ(TableChangeBound(&ctx, table, 1, 0, 1, 10), 0);
    EXPECT_EQ(RowWidths(table, 0), (std::vector<std::int32_t>{110, 90}));
    EXPECT_EQ(RowWidths(table, 1), (std::vector<std::int32_t>{100, 100}));
    EXPECT_EQ(TableChangeBound(&ctx, table, 0, 1, 5, -5), 0);
    EXPECT_EQ(table->cells[1][0].x, 0);
    EXPECT_EQ(RowWidths(table, 1), (std::vector<std::int32_t>{105, 100}));
    // Since 110 - 98 = 12, this move would leave a cell only 12 wide, so it is refused.
    EXPECT_EQ(TableChangeBound(&ctx, table, 1, 0, 1, -98), kTableOpNoRowMoved);
    EXPECT_EQ(TableChangeBound(&ctx, table, 2, 0, 1, Doc()->docWidth), kTableOpNoRowMoved);
    // Row 2 does not exist in this two-row table.
    EXPECT_EQ(TableChangeBound(&ctx, table, 1, 2, 1, 1), kTableOpTooMany);
}

// The table is ragged, so the border value 3 is stored as 2. Each SetBorder call answers with the
// value it found: 0 the first time, then 2. Paragraph 3 is outside the table, so there both calls
// give VALUE_MIXED.
TEST_F(TableOps, BordersOfARaggedTableAreInnerOnly) {
    AddTable({{1, 1}, {1}});
    AddPlain();
    Build();
    Caret(0, 0);
    EXPECT_EQ(TableSetBorder(&ctx, 3), 0);
    EXPECT_EQ(TableGetBorder(Doc()), 2);
    EXPECT_EQ(TableSetBorder(&ctx, 0), 2);
    Caret(3, 0);
    EXPECT_EQ(TableSetBorder(&ctx, 3), VALUE_MIXED);
    EXPECT_EQ(TableGetBorder(Doc()), VALUE_MIXED);
}

// Paragraph 0 is plain, the 2×2 table fills 1 to 4, and paragraph 5 is plain. The second table has
// one cell holding paragraphs 6 and 7.
TEST_F(TableOps, SelectionQueriesAndFindingTables) {
    AddPlain();
    AddTable({{1, 1}, {1, 1}});
    AddPlain();
    AddTable({{2}}, 96, 0, 1);
    Build();
    TableRecord* table = nullptr;
    std::int32_t row = 0;
    std::int32_t cell = 0;
    struct Case {
        std::int32_t from;
        std::int32_t to;
        std::int16_t result;
    } cases[] = {{0, 1, kTableOpNoTable}, {1, 3, kTableOpRowsDiffer}, {1, 2, kTableOpCellsDiffer}, {4, 4, 0}};
    for (const Case& c : cases) {
        Select(c.from, 0, c.to, 0);
        EXPECT_EQ(TableLocateCell(Doc(), &table, &row, &cell), c.result) << c.from << ".." << c.to;
    }
    // row and cell keep what the last successful case, paragraph 4, wrote.
    EXPECT_EQ(row, 1);
    EXPECT_EQ(cell, 1);
    // Both paragraphs of the one cell are selected, so the paragraph within the cell is mixed but
    // the column is 0.
    Select(6, 0, 7, 1);
    EXPECT_EQ(TableSelCellPar(Doc()), VALUE_MIXED);
    EXPECT_EQ(TableSelCol(Doc()), 0);

    std::int32_t par = 0;
    std::int32_t offset = 0;
    EXPECT_EQ(TableFindNth(Doc(), 1, 0, &par, &offset), 0);
    EXPECT_EQ(par, 6);
    // Here the answer is the end of table 0: its last paragraph, 4, at offset 6, which is the
    // length of "r1c1p0".
    EXPECT_EQ(TableFindNth(Doc(), 0, 1, &par, &offset), 0);
    EXPECT_EQ(par, 4);
    EXPECT_EQ(offset, 6);
    EXPECT_EQ(TableFindNth(Doc(), 2, 0, &par, &offset), kTableOpNotFound);
}
