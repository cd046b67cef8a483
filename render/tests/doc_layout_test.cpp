/*
 * Tests the document layout, which stacks paragraphs that have already been laid out line by line.
 * DocLayoutFrom sets each paragraph's top, and its left inside tables, from its height, its
 * spacing and the table cells built by TablesBuild. ParAtY maps a y, and an x inside a table row,
 * back to a paragraph index. DocSetWidth refuses widths that are too small and otherwise narrows
 * the paragraphs. The fixture builds three one-line paragraphs and lays out each one through a
 * ParCursor before stacking them. The tests then change spacing, widths or fonts and call
 * DocLayoutFrom again before they check the positions.
 */
#include "render/doc_layout.h"
#include "engine/par_cursor.h"
#include "engine/table_record.h"
#include "render/layout.h"
#include "render/tests/layout_fixture.h"

namespace {

class DocLayoutTest : public LayoutTest {
  protected:
    // Three laid-out paragraphs of one line each, stacked.
    void ThreePars() {
        // The later paragraphs are copies of this first one, so they share its font and width, and
        // only their text and length are replaced.
        SetPar("first", mono, 300);
        for (const char* text : {"second", "third"}) {
            ParRecord copy;
            ParCopy(&copy, DocPar(Doc(), 0));
            // The terminating zero is copied too, and length is set on the next line because
            // ParCopy carried over the length of "first".
            std::memcpy(copy.text, text, std::strlen(text) + 1);
            copy.length = static_cast<std::int32_t>(std::strlen(text));
            DocInsertPar(Doc(), -1, &copy);
            ParFree(&copy);
        }
        for (std::int32_t p = 0; p < Doc()->parCount; ++p) {
            ParCursor cursor;
            ParCursorInit(&cursor, Doc(), p);
            // Each paragraph needs its lines laid out (answer 1) before DocLayoutFrom stacks them,
            // since stacking works from each paragraph's height.
            ASSERT_EQ(ParEnsureLaidOut(&ctx, &cursor), 1);
        }
        DocLayoutFrom(Doc(), 0, 0);
    }
};

TEST_F(DocLayoutTest, ParagraphsStackWithTheirSpacing) {
    ThreePars();
    ParRecord* a = DocPar(Doc(), 0);
    ParRecord* b = DocPar(Doc(), 1);
    b->spaceBefore = 6;  // 5 pixels
    a->spaceAfter = 3;
    // Setting the spacing fields moves nothing by itself, so the layout has to run again before
    // the tops reflect them.
    DocLayoutFrom(Doc(), 0, 0);
    EXPECT_EQ(a->top, 0);
    // The gap is a's spaceAfter of 3, counted as 3 pixels, plus b's spaceBefore of 6, counted as 5
    // pixels as noted above; the two are added, not merged.
    EXPECT_EQ(b->top, a->height + 3 + 5);
    EXPECT_EQ(Doc()->docHeight, DocPar(Doc(), 2)->top + DocPar(Doc(), 2)->height);
    // A y at b's top belongs to b and one pixel above it belongs to a, while a y above the
    // document lands on the first paragraph.
    EXPECT_EQ(ParAtY(Doc(), b->top, 0), 1);
    EXPECT_EQ(ParAtY(Doc(), b->top - 1, 0), 0);
    EXPECT_EQ(ParAtY(Doc(), -5, 0), 0);
}

TEST_F(DocLayoutTest, SpaceBeforeOfZeroKeepsTheTopSteady) {
    ThreePars();
    ParRecord* b = DocPar(Doc(), 1);
    b->spaceBefore = 0;
    DocLayoutFrom(Doc(), 0, 0);
    const std::int32_t top = b->top;
    // Laying out again from paragraph 1 and then from 0 must leave b's top where the full layout
    // put it, directly under paragraph 0 with no gap.
    DocLayoutFrom(Doc(), 1, 0);
    DocLayoutFrom(Doc(), 0, 0);
    EXPECT_EQ(b->top, top);
    EXPECT_EQ(top, DocPar(Doc(), 0)->height);
}

TEST_F(DocLayoutTest, WidthBelowTheMinimumIsIgnored) {
    ThreePars();
    Doc()->docWidth = 400;
    for (std::int32_t p = 0; p < 3; ++p) DocPar(Doc(), p)->width = 400 - 4;
    DocPar(Doc(), 1)->width = 400 - 100;  // indents of 100 pixels
    // Both 39 and 99 are refused here while 100 is accepted, and a refusal leaves the document
    // width and the paragraph widths untouched.
    for (const std::int32_t refused : {39, 99}) {
        DocSetWidth(&ctx, refused);
        EXPECT_EQ(Doc()->docWidth, 400);
        EXPECT_EQ(DocPar(Doc(), 1)->width, 300);
    }
    DocSetWidth(&ctx, 100);
    EXPECT_EQ(Doc()->docWidth, 100);
    // At 100, paragraph 1's 100 pixels of indents leave it a width of 0, and paragraph 0 keeps its
    // 4 pixels (100 - 4 = 96). Its lines are marked stale, so they have to be laid out again.
    EXPECT_EQ(DocPar(Doc(), 1)->width, 0);
    EXPECT_EQ(DocPar(Doc(), 0)->width, 96);
    EXPECT_EQ(DocPar(Doc(), 0)->flags & kParLinesValid, 0u);
}

TEST_F(DocLayoutTest, PrinterWithWiderFontsBreaksAtPrinterWidths) {
    const std::string text = "aaa bbb ccc ddd eee fff ggg hhh iii jjj";
    // The width is just enough for "aaa bbb ccc " in the screen font, so the screen layout puts
    // exactly those words on the first line.
    const std::int32_t width = Width(mono, "aaa bbb ccc ");
    ParRecord* par = SetPar(text, mono, width);
    Layout(par);
    EXPECT_EQ(LineTexts(par).front(), "aaa bbb ccc ");

    // A printer whose version of the format is twice as large.
    Doc()->printerDC = win::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(Doc()->printerDC, nullptr);
    FontRecord& record = Doc()->fonts.records[mono];
    win::LOGFONT large{};
    FontRecordToLogFont(large, record);
    large.lfHeight *= 2;
    const win::HFONT wide = win::CreateFontIndirect(&large);
    // The record's own printer font is kept so it can be restored at the end, because the font
    // record belongs to the document that the other tests use.
    const win::HFONT kept = record.printerFont;
    record.printerFont = wide;
    par = SetPar(text, mono, width);
    Layout(par);
    EXPECT_GT(Item(par, 0).printerDiff, 0);
    // An item's width is its screen width plus printerDiff, the extra room the larger printer font
    // needs. Breaking at the same paragraph width therefore fits at most 8 characters on the first
    // line.
    EXPECT_EQ(Item(par, 0).width, Item(par, 0).printerDiff + Width(mono, "aaa "));
    EXPECT_LE(LineTexts(par).front().size(), 8u);

    // A difference far beyond what 10 bits hold is kept whole.
    par = SetPar(std::string(150, 'a'), mono, 30000);
    Layout(par);
    EXPECT_GT(Item(par, 0).printerDiff, 1023);
    EXPECT_EQ(Item(par, 0).width, Item(par, 0).printerDiff + Width(mono, std::string(150, 'a')));

    record.printerFont = kept;
    win::DeleteObject(wide);
    win::DeleteDC(Doc()->printerDC);
    Doc()->printerDC = nullptr;
}

}  // namespace

TEST_F(DocLayoutTest, TablesStandAsRowsOfCellsSideBySide) {
    ThreePars();
    for (std::int32_t p = 1; p < 3; ++p) {
        ParRecord* par = DocPar(Doc(), p);
        // Paragraphs 1 and 2 become cells 0 and 1 of row 0 of table 0. TablesBuild has to see
        // these fields before DocLayoutFrom places the cells.
        par->tableId = 0;
        par->row = 0;
        par->cell = p - 1;
        par->width = 96;
    }
    TablesBuild(Doc(), 0, -1, 0);
    DocLayoutFrom(Doc(), 0, 0);
    const ParRecord* first = DocPar(Doc(), 0);
    const ParRecord* left = DocPar(Doc(), 1);
    const ParRecord* right = DocPar(Doc(), 2);
    // The row starts 4 pixels below the paragraph above it and ends 4 pixels above the document's
    // bottom, and both cells share its top.
    EXPECT_EQ(left->top, first->top + first->height + 4);
    EXPECT_EQ(right->top, left->top);
    EXPECT_EQ(right->left, 100 + 12);
    EXPECT_EQ(Doc()->docHeight, left->top + left->height + 4);
    // Inside a table row the x picks the cell: x 150 falls in the right cell, which starts at 112,
    // and x 50 falls in the left one.
    EXPECT_EQ(ParAtY(Doc(), left->top + 1, 150), 2);
    EXPECT_EQ(ParAtY(Doc(), left->top + 1, 50), 1);
}

// Laying out from any paragraph gives what laying out from the top gives, with tables among the
// paragraphs and spaces before that pull paragraphs up over the ones before them.
TEST_F(DocLayoutTest, LayoutFromAnyParagraphEqualsLayoutFromTheTop) {
    constexpr std::int32_t kPars = 16;
    const std::int32_t spacesBefore[] = {-9, -1, 0, 1, 4, 12};
    const std::int32_t spacesAfter[] = {0, 2, 7};
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        // Seeding with the loop value makes every case repeat exactly, and SCOPED_TRACE names the
        // seed when a case fails.
        std::srand(seed);
        SetPar("p", mono, 300);
        for (std::int32_t i = 1; i < kPars; ++i) {
            ParRecord copy;
            ParCopy(&copy, DocPar(Doc(), 0));
            DocInsertPar(Doc(), -1, &copy);
            ParFree(&copy);
        }
        // Up to two tables of 1-2 rows of 1-3 cells, with a paragraph before and between them.
        std::int32_t at = 1 + std::rand() % 3;
        for (std::int32_t t = 0; t < 2 && at < kPars; ++t) {
            const std::int32_t rows = 1 + std::rand() % 2;
            const std::int32_t cells = 1 + std::rand() % 3;
            // A table that would reach the last paragraph is dropped, so at least one plain
            // paragraph always follows each table.
            if (at + rows * cells >= kPars) break;
            for (std::int32_t k = 0; k < rows * cells; ++k) {
                ParRecord* par = DocPar(Doc(), at + k);
                par->tableId = t;
                par->row = k / cells;
                par->cell = k % cells;
                par->width = 80;
            }
            // The next table starts at least one plain paragraph after this one, and at most
            // three.
            at += rows * cells + 1 + std::rand() % 3;
        }
        for (std::int32_t p = 0; p < kPars; ++p) {
            ParRecord* par = DocPar(Doc(), p);
            // Negative spaces before pull a paragraph up over the one before it, which is the case
            // a partial layout most easily gets wrong.
            par->spaceBefore = spacesBefore[std::rand() % 6];
            par->spaceAfter = spacesAfter[std::rand() % 3];
            ParCursor cursor;
            ParCursorInit(&cursor, Doc(), p);
            ASSERT_EQ(ParEnsureLaidOut(&ctx, &cursor), 1);
        }
        TablesBuild(Doc(), 0, -1, 0);
        DocLayoutFrom(Doc(), 0, 0);
        std::vector<std::pair<std::int32_t, std::int32_t>> expected;
        for (std::int32_t p = 0; p < kPars; ++p)
            expected.emplace_back(DocPar(Doc(), p)->top, DocPar(Doc(), p)->left);
        const std::int32_t height = Doc()->docHeight;
        for (std::int32_t from = 1; from < kPars; ++from) {
            SCOPED_TRACE(from);
            // Setting the tops to 7777 makes sure that stale positions left from the full layout
            // cannot pass as correct ones.
            for (std::int32_t p = from; p < kPars; ++p) DocPar(Doc(), p)->top = 7777;
            DocLayoutFrom(Doc(), from, 0);
            for (std::int32_t p = 0; p < kPars; ++p) {
                EXPECT_EQ(DocPar(Doc(), p)->top, expected[p].first) << "paragraph " << p;
                EXPECT_EQ(DocPar(Doc(), p)->left, expected[p].second) << "paragraph " << p;
            }
            EXPECT_EQ(Doc()->docHeight, height);
        }
    }
}
