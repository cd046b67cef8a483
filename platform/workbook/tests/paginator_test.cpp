// Page decisions for printing: scale, fitting, orientation, margins, hidden columns, page order.
#include <gtest/gtest.h>

#include "platform/workbook/print/paginator.h"

namespace workbook {
namespace {

// Letter paper at 100 units an inch: 700 x 900 inside the margins, 950 x 650 when turned.
constexpr PaperSize kLetter{850, 1100, 100, 100};

// Builds a grid from A1 with one column per width and every row the same height; the range's first
// field is 0.
PrintExtents Grid(std::vector<double> widths, int rows, double rowHeight) {
    RangeAddress range{0, 0, 0, rows - 1, static_cast<int>(widths.size()) - 1};
    return {range, std::move(widths), std::vector<double>(static_cast<size_t>(rows), rowHeight)};
}

// Gives each page's cells as reference text, in page order.
std::vector<std::string> PageTexts(const PrintLayout& layout) {
    std::vector<std::string> texts;
    for (const PrintPage& page : layout.pages) texts.push_back(RangeText(page.cells));
    return texts;
}

// Fitting is off and one page by one page unless the caller asks otherwise.
PrintSettings Settings(bool landscape, int percent, bool fit = false, int wide = 1, int high = 1) {
    PrintSettings settings;
    settings.landscape = landscape;
    settings.scalePercent = percent;
    settings.fitToPages = fit;
    settings.pagesWide = wide;
    settings.pagesHigh = high;
    return settings;
}

// At 100%, the 700-unit width takes seven 100-unit columns (A:G) and the 900-unit height takes 45
// rows of 20, so rows 46 to 50 go on a second page before columns H:J start. Fitting 1000 units of
// width into 700 gives 0.7, which also fits the height, so allowing two pages high changes
// nothing.
TEST(Paginator, PagesRunDownThenAcrossInsideTheMargins) {
    struct Case {
        const char* what;
        PrintSettings settings;
        std::vector<std::string> pages;
        double scale;
    };
    std::vector<Case> cases{
        {"portrait at 100%", Settings(false, 100), {"A1:G45", "A46:G50", "H1:J45", "H46:J50"}, 1.0},
        {"landscape", Settings(true, 100), {"A1:I32", "A33:I50", "J1:J32", "J33:J50"}, 1.0},
        {"half size", Settings(false, 50), {"A1:J50"}, 0.5},
        {"fit one page", Settings(false, 100, true), {"A1:J50"}, 0.7},
        {"fit up to two high", Settings(false, 100, true, 1, 2), {"A1:J50"}, 0.7},
    };
    for (const Case& c : cases) {
        PrintLayout layout =
            Paginator(kLetter, c.settings).Layout(Grid(std::vector<double>(10, 100), 50, 20));
        EXPECT_EQ(PageTexts(layout), c.pages) << c.what;
        EXPECT_NEAR(layout.scale, c.scale, 1e-9) << c.what;
    }
    // The printable area is centred on the page: (850 - 700) / 2 gives a left edge of 75 and (1100
    // - 900) / 2 a top of 100. Landscape swaps the paper but keeps the same margins.
    PrintLayout portrait = Paginator(kLetter, Settings(false, 100)).Layout(Grid({100}, 1, 20));
    EXPECT_EQ((std::vector<double>{portrait.left, portrait.top, portrait.width, portrait.height}),
              (std::vector<double>{75, 100, 700, 900}));
    PrintLayout landscape = Paginator(kLetter, Settings(true, 100)).Layout(Grid({100}, 1, 20));
    EXPECT_EQ((std::vector<double>{landscape.left, landscape.top, landscape.width, landscape.height}),
              (std::vector<double>{75, 100, 950, 650}));
}

// A grid that already fits keeps a scale of 1, because fitting never enlarges.
TEST(Paginator, FittingOnlyShrinksAndHonoursWholeColumns) {
    PrintLayout small = Paginator(kLetter, Settings(false, 100, true)).Layout(Grid({100, 100}, 3, 20));
    EXPECT_EQ(small.scale, 1.0);
    EXPECT_EQ(PageTexts(small), std::vector<std::string>{"A1:B3"});

    // 15 columns of 100 on two pages: 1400/1500 would leave 7 columns a page, so it shrinks to 8.
    PrintLayout twoWide = Paginator(kLetter, Settings(false, 100, true, 2, 1))
                              .Layout(Grid(std::vector<double>(15, 100), 10, 20));
    EXPECT_EQ(twoWide.pagesAcross, 2);
    EXPECT_EQ(twoWide.pagesDown, 1);
    EXPECT_LE(twoWide.scale, 0.875);
    EXPECT_GT(twoWide.scale, 0.85);
}

TEST(Paginator, HiddenColumnsAndOversizedColumns) {
    // Hidden columns take no room and never start a page; a column wider than the page has its own.
    PrintLayout hidden =
        Paginator(kLetter, Settings(false, 100)).Layout(Grid({0, 400, 0, 300, 0, 200, 0}, 1, 20));
    // Visible B (400) and D (300) fill the first page's 700 units, and the second page starts at F
    // rather than at the hidden E.
    EXPECT_EQ(PageTexts(hidden), (std::vector<std::string>{"B1:E1", "F1:G1"}));
    PrintLayout wide = Paginator(kLetter, Settings(false, 100)).Layout(Grid({100, 2000, 100}, 1, 20));
    EXPECT_EQ(PageTexts(wide), (std::vector<std::string>{"A1", "B1", "C1"}));
    // When every column is hidden, no page is made.
    PrintLayout nothing = Paginator(kLetter, Settings(false, 100)).Layout(Grid({0, 0}, 2, 20));
    EXPECT_TRUE(nothing.pages.empty());
}

// With no entries there is no range. Entries at zero-based (3,2) and (9,4) give the used range
// C4:E10, and a print area replaces it.
TEST(Paginator, RangeIsThePrintAreaOrTheUsedRange) {
    Workbook book;
    EXPECT_FALSE(PrintRange(book));
    book.SetEntry(0, 3, 2, "x");
    book.SetEntry(0, 9, 4, "y");
    EXPECT_EQ(RangeText(*PrintRange(book)), "C4:E10");
    book.InsertSheets(1, 1);
    book.print.printArea = book.ParseReference("Sheet1!$A$1:$B$2");
    EXPECT_EQ(book.AbsoluteReferenceText(*PrintRange(book)), "Sheet1!$A$1:$B$2");

    Sheet& sheet = book.SheetAt(0);
    // With 10 per character, 12 * 256 width units become 120 and a hidden column 0; row heights
    // scale by 600/1440, so 720 becomes 300.
    sheet.columns[1] = {12 * 256, false, 0};
    sheet.columns[2].hidden = true;
    sheet.rowHeights[1] = 720;
    PrintExtents extents = MeasureRange(sheet, book.ParseReference("Sheet1!A1:C2"), 10, 600);
    EXPECT_EQ(extents.columnWidths, (std::vector<double>{90, 120, 0}));
    EXPECT_EQ(extents.rowHeights, (std::vector<double>{kDefaultRowHeight * 600 / 1440.0, 300}));
}

}  // namespace
}  // namespace workbook
