/*
 * Exercises the table calls on a document holding two tables: reading what the selection covers,
 * moving the caret to tables, rows and cells, setting row heights, and reading cell, row and table
 * geometry, with mixed values or their own codes where the selection spans differing rows or
 * cells.
 */
#include <gtest/gtest.h>

#include "engine/document.h"
#include "engine/font_record.h"
#include "engine/table_api.h"
#include "engine/table_ops.h"
#include "engine/table_record.h"
#include "engine/tests/table_fixture.h"

class TableApi : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        AddPlain();
        AddTable({{1, 2}, {1, 2}, {1, 1}});  // paragraphs 1 to 8
        AddPlain();
        AddTable({{1}, {1}}, 96, 0, 1);  // paragraphs 10 and 11
        Build();
    }
    TextPos Cursor() { return Doc()->cursor; }
};

TEST_F(TableApi, SelectionParagraphsAreMixedWhereTheyDiffer) {
    std::int32_t row = 0;
    std::int32_t cell = 0;
    std::int32_t par = 0;
    Select(10, 0, 11, 0);  // cell 0, paragraph 0 of rows 0 and 1
    EXPECT_EQ(TableSelParagraphs(Doc(), &row, &cell, &par), 1);
    // Rows 0 and 1 differ, so row comes back VALUE_MIXED, whose low 16 bits are 0xF000, while the
    // shared cell and paragraph indexes are kept.
    EXPECT_EQ(row, VALUE_MIXED);
    EXPECT_EQ(static_cast<std::uint16_t>(row), 0xF000);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(par, 0);
    // Starting in the plain paragraph returns 0, leaves the cell mixed and gives a row count of 0.
    Select(0, 0, 1, 0);
    EXPECT_EQ(TableSelParagraphs(Doc(), &row, &cell, &par), 0);
    EXPECT_EQ(cell, VALUE_MIXED);
    EXPECT_EQ(TableSelRowCount(Doc()), 0);
    Caret(7, 0);
    EXPECT_EQ(TableSelRowCount(Doc()), 3);
}

TEST_F(TableApi, RowCountsNameTheLastRow) {
    Caret(4, 0);  // row 1
    // Zero gives 1; other counts, negative ones included, come back unchanged.
    EXPECT_EQ(TableRowsToLastRow(Doc(), 1), 1);
    EXPECT_EQ(TableRowsToLastRow(Doc(), 2), 2);
    EXPECT_EQ(TableRowsToLastRow(Doc(), 0), 1);
    EXPECT_EQ(TableRowsToLastRow(Doc(), -1), -1);
    EXPECT_EQ(TableRowsToLastRow(Doc(), -2), -2);
}

TEST_F(TableApi, CaretToTablesRowsAndCells) {
    struct Case {
        const char* name;
        std::int16_t (*move)(CallContext*);
        std::int16_t result;
        std::int32_t par;
        bool atEnd;
    } cases[] = {
        {"second table", [](CallContext* c) { return TableSetCurTable(c, 1, 0, 0); }, 0, 10, false},
        {"end of first table", [](CallContext* c) { return TableSetCurTable(c, 0, 1, 0); }, 0, 8, true},
        {"no third table", [](CallContext* c) { return TableSetCurTable(c, 2, 0, 0); }, 1, 3, false},
        {"row 2 start", [](CallContext* c) { return TableSetCurRow(c, 2, 0, 0); }, 0, 7, false},
        {"row 0 end", [](CallContext* c) { return TableSetCurRow(c, 0, 1, 0); }, 0, 3, true},
        {"row 1 same cell", [](CallContext* c) { return TableSetCurRow(c, 1, 2, 0); }, 0, 5, false},
        {"row 3", [](CallContext* c) { return TableSetCurRow(c, 3, 0, 0); }, -1, 3, false},
        {"cell 0", [](CallContext* c) { return TableSetCurRowCell(c, 0, 0, 0); }, 0, 1, false},
        {"cell 1 end", [](CallContext* c) { return TableSetCurRowCell(c, 1, 1, 0); }, 0, 3, true},
        {"cell 2", [](CallContext* c) { return TableSetCurRowCell(c, 2, 0, 0); }, -1, 3, false},
    };
    // In each move a second argument of 1 puts the caret at the end of the target, and for rows 2
    // keeps the caret's cell (paragraph 5 in row 1); a missing table answers 1 without moving, a
    // missing row or cell answers -1 and the caret stays at paragraph 3.
    for (const Case& c : cases) {
        Caret(3, 0);  // row 0, cell 1, second paragraph
        EXPECT_EQ(c.move(&ctx), c.result) << c.name;
        EXPECT_EQ(Cursor().par, c.par) << c.name;
        EXPECT_EQ(Cursor().offset, c.atEnd ? Par(c.par)->length : 0) << c.name;
    }
    // Outside any table a row move fails.
    Caret(0, 0);
    EXPECT_EQ(TableSetCurRow(&ctx, 0, 0, 0), -1);
    Caret(2, 1);
    EXPECT_EQ(TableSetCurRowCell(&ctx, 1, 1, 1), 0);  // extends from the anchor
    EXPECT_EQ(Doc()->selStart.par, 2);
    EXPECT_EQ(Doc()->selEnd.par, 3);
}

TEST_F(TableApi, CaretMovesFindNoTableWhileSupportIsOff) {
    TableSetStatus(Doc(), 0);
    Caret(3, 0);
    EXPECT_EQ(TableSetCurRow(&ctx, 0, 0, 0), -1);
    EXPECT_EQ(TableSetCurRowCell(&ctx, 0, 0, 0), -1);
    EXPECT_EQ(TableSetCurTable(&ctx, 1, 0, 0), 0);  // found by the marks, no record needed
    EXPECT_EQ(Cursor().par, 10);
}

TEST_F(TableApi, RowHeightsForTheSelectionsRows) {
    Caret(4, 0);
    // With the caret in row 1, rows 1 and 2 take the height while row 0 keeps 0; the cells store
    // 300, yet TableGetRowHeight returns the -300 that was set.
    ASSERT_EQ(TableSetRowHeights(&ctx, -1, -300), 0);
    TableRecord* table = TableAt(1);
    EXPECT_EQ(table->rowHeight[0], 0);
    EXPECT_EQ(table->cells[1][1].height, 300);
    EXPECT_EQ(table->cells[2][0].height, 300);
    std::int32_t height = 0;
    EXPECT_EQ(TableGetRowHeight(Doc(), &height), 0);
    EXPECT_EQ(height, -300);
    // A height of 0 makes cell 1 of row 1 as high as its two 20-pixel paragraphs, 40.
    ASSERT_EQ(TableSetRowHeights(&ctx, -2, 0), 0);
    EXPECT_EQ(table->cells[1][1].height, 40);
    Caret(0, 0);
    EXPECT_EQ(TableSetRowHeights(&ctx, 1, 50), kTableOpNoTable);
}

TEST_F(TableApi, CellRowAndTableInfo) {
    Select(2, 0, 5, 0);  // row 0, cell 1 to row 1, cell 1
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::int32_t d = 0;
    std::int32_t e = 0;
    EXPECT_EQ(TableCurRowInfo(Doc(), &a, &b, &c, &d), kTableOpRowsDiffer);
    Select(4, 0, 5, 0);  // row 1, cells 0 and 1
    // Cells are 96 + 4 = 100 wide, so cells 0 and 1 of row 1 run from x 0 to 200.
    EXPECT_EQ(TableSelCellsBounds(Doc(), &a, &b, &c, &d), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 200);
    EXPECT_EQ(TableCurCellInfo(Doc(), &a, &b, &c, &d, &e), kTableOpCellsDiffer);
    Caret(5, 0);
    // For cell 1 of row 1: its row and cell indexes, then its x of 100 and width of 100.
    EXPECT_EQ(TableCurCellInfo(Doc(), &a, &b, &c, &d, &e), 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(d, 100);
    EXPECT_EQ(e, 100);
    EXPECT_EQ(TableCurRowInfo(Doc(), &a, &b, &c, &d), 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(d, 200);
    // The table's width follows a moved boundary at once.
    ASSERT_EQ(TableChangeBound(&ctx, TableAt(1), 2, 0, 3, 30), 0);
    // Moving the boundary by 30 widens the table from 200 to 230; it has 3 rows and is table 0.
    EXPECT_EQ(TableCurTableInfo(Doc(), &a, &b, &c, &d), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(d, 230);
    // The caret in paragraph 10 reports the second table, index 1.
    Caret(10, 0);
    EXPECT_EQ(TableCurTableInfo(Doc(), &a, &b, &c, &d), 0);
    EXPECT_EQ(a, 1);
}
