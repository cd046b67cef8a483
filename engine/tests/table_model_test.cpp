#include <gtest/gtest.h>

#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/font_record.h"
#include "engine/par_replace.h"
#include "engine/paragraph.h"
#include "engine/sel_format.h"
#include "engine/table_record.h"
#include "engine/tests/table_fixture.h"
#include "platform/win/gdi.h"

using TableModel = TableTest;

TEST_F(TableModel, BuildsRowsCellsAndTheirGeometryFromMarkedParagraphs) {
    AddPlain();
    AddTable({{1, 2}, {1, 1}});
    AddPlain("after");
    Build();
    TableRecord* table = TableAt(1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->status, kTableBuilt);
    EXPECT_EQ(table->rows, 2);
    EXPECT_EQ(table->firstPar, 1);
    EXPECT_EQ(table->parCount, 5);
    EXPECT_EQ(TableParCount(table), 5);
    EXPECT_EQ(CellCounts(table), (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(table->cells[0][1].parCount, 2);
    EXPECT_EQ(Par(3)->parInCell, 1);
    // The cell inset: the indent moves right by 8 past the minimum 4, the width gives 8 back.
    EXPECT_EQ(Par(1)->cellLeftIndent, 12);
    EXPECT_EQ(Par(1)->width, 88);
    EXPECT_EQ(RowWidths(table, 0), (std::vector<std::int32_t>{100, 100}));
    EXPECT_EQ(table->cells[0][1].x, 100);
    EXPECT_EQ(Par(2)->left, 112);
    // y: the plain paragraph ends at 20, the table starts 4 lower, rows 3 apart, 4 after the last.
    EXPECT_EQ(table->cells[0][0].top, 24);
    EXPECT_EQ(table->cells[0][0].height, 40);  // the taller cell of the row sets the row height
    EXPECT_EQ(table->cells[1][0].top, 24 + 40 + 3);
    EXPECT_EQ(Par(6)->top, 67 + 20 + 4);
    EXPECT_EQ(Doc()->docHeight, 111);
    EXPECT_EQ(Doc()->tablesPresent, 1);
}

TEST_F(TableModel, RowHeightIsExactMinimumOrAutomatic) {
    struct Case {
        std::int32_t carried;
        std::int32_t height;
    } cases[] = {{-300, 300}, {300, 300}, {5, 20}, {0, 20}};
    for (const Case& c : cases) {
        Reset();
        DocDeletePars(Doc(), 0, Doc()->parCount);
        AddTable({{1, 1}});
        Par(1)->carriedRowHeight = c.carried;
        Build();
        const TableRecord* table = TableAt(0);
        EXPECT_EQ(table->cells[0][0].height, c.height) << c.carried;
        EXPECT_EQ(table->cells[0][1].height, c.height) << c.carried;
        EXPECT_EQ(Par(1)->carriedRowHeight, 0);
    }
}

TEST_F(TableModel, RaggedTablesLoseTheirOuterBorder) {
    struct Case {
        const char* name;
        std::int32_t secondRowLeft;
        std::int32_t secondRowWidth;
        std::uint32_t flags;
    } cases[] = {{"even", 0, 96, 3}, {"rows start apart", 20, 96, 2}, {"rows end apart", 0, 60, 2}};
    for (const Case& c : cases) {
        Reset();
        DocDeletePars(Doc(), 0, Doc()->parCount);
        AddTable({{1, 1}});
        for (int cell = 0; cell < 2; ++cell) {
            AddTable({{1}}, c.secondRowWidth, c.secondRowLeft);
            Last()->row = 1;
            Last()->cell = cell;
        }
        for (std::int32_t i = 0; i < Doc()->parCount; ++i) Par(i)->cellBorders = 0x40 | 0x80 | 0x100 | 0x200;
        Build();
        EXPECT_EQ(TableAt(0)->rows, 2) << c.name;
        EXPECT_EQ(TableAt(0)->borderFlags, c.flags) << c.name;
    }
}

TEST_F(TableModel, SwitchingTableSupportOffAndOnGivesTheSameTable) {
    AddPlain();
    AddTable({{1, 2, 1}, {1, 1, 1}}, 60);
    Build();
    const std::vector<std::int32_t> counts = CellCounts(TableAt(1));
    const std::vector<std::int32_t> widths = RowWidths(TableAt(1), 0);
    const std::int32_t indent = Par(1)->cellLeftIndent;
    EXPECT_EQ(TableSetStatus(Doc(), 0), 1);
    EXPECT_EQ(Par(1)->table, nullptr);
    EXPECT_EQ(Par(1)->tableId, 0);  // the marks stay
    EXPECT_EQ(Doc()->tablesPresent, 0);
    EXPECT_EQ(TableSetStatus(Doc(), -1), 0);  // a negative value only reads
    EXPECT_EQ(TableSetStatus(Doc(), 1), 0);
    TableLayoutRows(Doc(), 0, -1);
    ASSERT_NE(TableAt(1), nullptr);
    EXPECT_EQ(CellCounts(TableAt(1)), counts);
    EXPECT_EQ(RowWidths(TableAt(1), 0), widths);
    EXPECT_EQ(Par(1)->cellLeftIndent, indent);
}

TEST_F(TableModel, MarksOutOfOrderEndTheTableAndRefusedRunsStayPlain) {
    AddTable({{1, 1}});
    AddTable({{1}});
    Last()->row = 5;  // a row that skips rows ends the table before it
    AddTable({{1}});
    Last()->row = 2;
    Last()->cell = 3;
    Build();
    EXPECT_EQ(TableAt(0)->parCount, 2);
    EXPECT_EQ(Par(2)->table, nullptr);
    EXPECT_EQ(Par(3)->table, nullptr);
}

TEST_F(TableModel, OrdinalAndFindCountTablesInDocumentOrder) {
    AddTable({{40}});
    AddPlain();
    AddTable({{3, 3}}, 96, 0, 1);
    AddPlain();
    AddTable({{1, 1}}, 96, 0, 2);
    Build();
    const std::int32_t third = 40 + 1 + 6 + 1;
    EXPECT_EQ(TableOrdinal(TableAt(0)), 0);
    EXPECT_EQ(TableOrdinal(TableAt(third)), 2);
}

TEST_F(TableModel, QueriesForWriterAndCursor) {
    AddPlain();
    AddTable({{1, 2}, {1, 1}});
    Build();
    // Paragraph 3 is the last of cell 1 of row 0; 5 ends the table.
    struct Case {
        std::int32_t par;
        int place;
        std::int32_t cells;
    } cases[] = {{0, 0, 0}, {1, 1, 2}, {2, 0, 2}, {3, 2, 2}, {4, 1, 2}, {5, 3, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(TableParPlace(Doc(), c.par), c.place) << c.par;
        EXPECT_EQ(TableRowCellCount(Doc(), c.par), c.cells) << c.par;
    }
    EXPECT_EQ(TableRowInRange(Doc(), 1, 1, 4), 2);
    EXPECT_EQ(TableRowInRange(Doc(), 2, 1, 4), 1);
    EXPECT_EQ(TableRowInRange(Doc(), 2, 1, 3), 0);
    EXPECT_EQ(TableCellRight(Doc(), 4, 1), 200);
    EXPECT_EQ(TableRowLeft(Doc(), 5), 0);
    std::int32_t x = 150;
    EXPECT_EQ(TableCellIndent(Doc(), 5, &x), 0);
    EXPECT_EQ(x, 150 - 108);
    TableRecord* table = TableAt(1);
    TableCell box;
    EXPECT_EQ(TableGetRowBox(table, 1, &box), 0);
    EXPECT_EQ(box.width, 200);
    EXPECT_EQ(TableGetRowBox(table, 2, &box), -5);
    EXPECT_EQ(TableGetRowBox(nullptr, 0, &box), -4);
}

TEST_F(TableModel, CellBordersReportOuterFlagsOrInnerBorders) {
    AddTable({{1, 1}, {1, 1}});
    Build();
    TableRecord* table = TableAt(0);
    table->borderFlags = kTableOuterBorder;
    EXPECT_EQ(TableCellBorder(Doc(), 0, 0, 0), 1);
    EXPECT_EQ(TableCellBorder(Doc(), 0, 0, 3), 0);  // between the cells
    EXPECT_EQ(TableCellBorder(Doc(), 0, 1, 3), 1);
    table->borderFlags = kTableInnerBorder;
    EXPECT_EQ(TableCellBorder(Doc(), 0, 0, 0), 1);
    EXPECT_EQ(TableCellBorder(Doc(), 0, 0, 3), 1);
    table->borderFlags = 0;
    EXPECT_EQ(TableCellBorder(Doc(), 0, 0, 0), 0);
}

TEST_F(TableModel, LayoutFromInsideATableStartsAtTheRowOrTheRowBefore) {
    AddTable({{1, 1}, {1, 1}, {1, 1}});
    Build();
    // Move every paragraph away: what a partial layout touches comes back.
    for (std::int32_t i = 0; i < Doc()->parCount; ++i) Par(i)->top = -1;
    TableLayoutRows(Doc(), 3, 1);  // cell 1 of row 1: the row's first paragraph is 2
    EXPECT_EQ(Par(1)->top, -1);
    EXPECT_EQ(Par(2)->top, 4 + 20 + 3);
    Par(2)->top = -1;
    TableLayoutRows(Doc(), 4, 1);  // the first paragraph of row 2 starts at row 1
    EXPECT_EQ(Par(2)->top, 27);
    EXPECT_EQ(Par(1)->top, -1);
}

TEST_F(TableModel, HitTestingFindsTheParagraphOfTheCell) {
    AddPlain();
    AddTable({{1, 2}, {1, 1}});
    AddPlain("after");
    Build();
    struct Case {
        std::int32_t x;
        std::int32_t y;
        std::int32_t par;
    } cases[] = {
        {10, 5, 0},    // plain paragraph
        {10, 30, 1},   // row 0, cell 0
        {150, 30, 2},  // row 0, cell 1, first paragraph
        {150, 50, 3},  // its second paragraph
        {400, 50, 3},  // the last cell reaches to the right
        {150, 70, 5},  // row 1, cell 1
        {10, 100, 6},  // below the table
        {10, 500, 6},  // below everything
    };
    for (const Case& c : cases) EXPECT_EQ(ParAtPoint(c.x, c.y, Doc(), 0, -1), c.par) << c.x << "," << c.y;
    EXPECT_EQ(TableRowAtPoint(10, 500, TableAt(1)), -5);
}

TEST_F(TableModel, FormatSetterInACellKeepsTheCellsMinimumLeft) {
    AddTable({{1, 1}});
    Build();
    Caret(1, 0);
    ParFormatValues values;
    values.left = 0;
    SetSelParFormat(Doc(), values);
    EXPECT_GE(Par(1)->left, TableAt(0)->cells[0][1].x + 12);
}

TEST_F(TableModel, InsertingAtATablesFirstParagraph) {
    // In front of a table that opens the document the paragraph stays outside; after plain text it
    // joins the first cell.
    AddTable({{1, 1}});
    Build();
    ASSERT_EQ(SplitPar(&ctx, 0, 0), 0);
    EXPECT_EQ(Par(0)->table, nullptr);
    EXPECT_EQ(Par(0)->tableId, -1);
    EXPECT_EQ(TableAt(1)->firstPar, 1);
    EXPECT_EQ(TableAt(1)->parCount, 2);

    ASSERT_EQ(SplitPar(&ctx, 1, 0), 0);
    EXPECT_EQ(Par(1)->table, TableAt(2));
    EXPECT_EQ(TableAt(1)->parCount, 3);
    EXPECT_EQ(TableAt(1)->cells[0][0].parCount, 2);
    EXPECT_EQ(Par(2)->parInCell, 1);
}

TEST_F(TableModel, DeletionRangesStopAtTablesOrTakeWholeOnes) {
    AddPlain();
    AddTable({{1, 1}, {1, 1}});
    AddPlain();
    Build();
    // From plain text into the table's second row: the range ends at the table.
    std::int32_t end = 3;
    std::int32_t offset = 2;
    EXPECT_EQ(TableClipDeleteRange(Doc(), 0, &end, &offset, 0), 0);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(offset, 0);
    // Inside a cell the range stays in the cell.
    end = 4;
    EXPECT_EQ(TableClipDeleteRange(Doc(), 1, &end, &offset, 0), 0);
    EXPECT_EQ(end, 2);
    // Over the whole table: the table is released and its paragraphs go as plain ones.
    end = 5;
    offset = 3;
    EXPECT_EQ(TableClipDeleteRange(Doc(), 0, &end, &offset, 0), 1);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(Par(1)->table, nullptr);
    EXPECT_EQ(Doc()->tablesPresent, 0);

    TableRelayout(Doc(), 0);
    std::int32_t endPar = 3;
    std::int32_t endOffset = 2;
    TableClipSelRange(Doc(), 0, 1, &endPar, &endOffset);
    EXPECT_EQ(endPar, 0);
    EXPECT_EQ(endOffset, Par(0)->length);
}

TEST_F(TableModel, DeletingParagraphsKeepsTheTableCountsAndFreesCoveredTables) {
    AddPlain();
    AddTable({{3, 1}});
    AddPlain();
    AddTable({{1}}, 96, 0, 1);
    Build();
    DocDeletePars(Doc(), 2, 1);  // the middle paragraph of a cell
    EXPECT_EQ(TableAt(1)->parCount, 3);
    EXPECT_EQ(TableAt(1)->cells[0][0].parCount, 2);
    EXPECT_EQ(Par(2)->parInCell, 1);
    DocDeletePars(Doc(), 4, 2);  // the plain paragraph and the whole second table (ASan sees a leak)
    EXPECT_EQ(Doc()->parCount, 4);
}

TEST_F(TableModel, FramesAreDrawnAroundCellsAndTheTable) {
    AddTable({{1, 1}, {1, 1}});
    Build();
    TableRecord* table = TableAt(0);
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HBITMAP bitmap = win::CreateCompatibleBitmap(dc, 300, 120);
    win::HGDIOBJ old = win::SelectObject(dc, bitmap);
    win::PatBlt(dc, 0, 0, 300, 120, win::WHITENESS);
    const win::COLORREF black = win::RGB(0, 0, 0);
    // Cell (1, 1): x 100, top 27, 100 wide and 20 high; drawn 6 pixels right and 2 up.
    DrawCellFrame(dc, table, 1, 1, 0, 0, win::PS_SOLID);
    EXPECT_EQ(win::GetPixel(dc, 106, 25), black);
    EXPECT_EQ(win::GetPixel(dc, 150, 48), black);
    EXPECT_EQ(win::GetPixel(dc, 150, 30), win::RGB(255, 255, 255));
    // The table: with inner borders from x 5 to 207 and y 1 to 49.
    table->borderFlags = kTableInnerBorder;
    DrawTableFrame(dc, table, 0, 1, 0, 0, win::PS_SOLID);
    EXPECT_EQ(win::GetPixel(dc, 5, 20), black);
    EXPECT_EQ(win::GetPixel(dc, 207, 20), black);
    EXPECT_EQ(win::GetPixel(dc, 60, 1), black);
    // Nothing for a row that does not exist.
    win::PatBlt(dc, 0, 0, 300, 120, win::WHITENESS);
    DrawTableFrame(dc, table, 0, 2, 0, 0, win::PS_SOLID);
    DrawCellFrame(dc, table, 2, 0, 0, 0, win::PS_SOLID);
    EXPECT_EQ(win::GetPixel(dc, 5, 20), win::RGB(255, 255, 255));
    win::SelectObject(dc, old);
    win::DeleteObject(bitmap);
    win::DeleteDC(dc);
}

TEST_F(TableModel, BackspaceAndDeleteRemoveEmptyParagraphsOnlyWithinACell) {
    AddPlain();
    AddTable({{2, 1}});
    AddPlain("after");
    Build();
    for (int p = 1; p <= 3; ++p) ParCutTail(&ctx, Par(p), 0);  // every cell paragraph is empty
    Caret(2, 0);
    InsertText(&ctx, nullptr, kReplaceAll, kDeleteBackward, nullptr);
    EXPECT_EQ(Doc()->parCount, 4);  // the empty paragraph of the same cell went
    EXPECT_EQ(TableAt(1)->cells[0][0].parCount, 1);
    EXPECT_EQ(Par(1)->parInCell, 0);
    Caret(2, 0);
    InsertText(&ctx, nullptr, kReplaceAll, kDeleteBackward, nullptr);  // cell 0 would be left empty: refused
    EXPECT_EQ(Doc()->parCount, 4);
    Caret(1, 0);
    InsertText(&ctx, nullptr, kReplaceAll, kDeleteForward, nullptr);  // the empty cell 1: refused
    EXPECT_EQ(Doc()->parCount, 4);
    EXPECT_EQ(TableAt(1)->cellsPerRow[0], 2);
    EXPECT_EQ(TableAt(1)->parCount, 2);
}

TEST_F(TableModel, ReplacingARangeNeverJoinsTwoCells) {
    AddTable({{1, 1}});
    AddPlain("after");
    Build();
    ReplaceRange(&ctx, 0, 1, 2, 3, nullptr, kReplaceAll, nullptr);  // "r0|c0p0" to "r0c|1p0"
    EXPECT_EQ(DocText(Doc()), "r0|r0c1p0|after|");
    ASSERT_NE(TableAt(0), nullptr);
    EXPECT_EQ(TableAt(0)->parCount, 2);
    EXPECT_EQ(Par(1)->table, TableAt(0));
    // Over the whole table into the text after it: the table goes as plain text.
    ReplaceRange(&ctx, 0, 2, 2, 0, nullptr, kReplaceAll, nullptr);
    EXPECT_EQ(DocText(Doc()), "r0after|");
    EXPECT_EQ(Par(0)->table, nullptr);
    EXPECT_EQ(Doc()->tablesPresent, 0);
}
