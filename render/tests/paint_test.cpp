// Painting a real control window: text where layout puts it, backgrounds, page breaks, borders, the
// off-screen band, and what write protection leaves alone.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "engine/border.h"
#include "engine/call_context.h"
#include "engine/char_format.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/folding.h"
#include "engine/font_table.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/table_record.h"
#include "platform/win/gdi.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/window_widget.h"
#include "render/border_draw.h"
#include "render/doc_layout.h"
#include "render/line_record.h"
#include "render/paint.h"
#include "render/tests/reader_fixture.h"

namespace {

using readertest::ReaderTest;

// White is the page colour that SetUp gives the control.
constexpr win::COLORREF kWhite = win::RGB(255, 255, 255);
// Areas are filled with this green before a paint, so any pixel still green was not touched by it.
constexpr win::COLORREF kMarker = win::RGB(0, 200, 0);

// Converts a COLORREF to the QRgb that QImage::pixel answers, so the two can be compared.
QRgb Rgb(win::COLORREF c) {
    return qRgb(win::GetRValue(c), win::GetGValue(c), win::GetBValue(c));
}

// Fixture that paints a real 300x200 control window on a white page and inspects the window's
// surface as a QImage.
class PaintTest : public ReaderTest {
  protected:
    void SetUp() override {
        ReaderTest::SetUp();
        control.SetBounds(0, 0, 300, 200);
        // On a white page, whatever colour the form gives its controls.
        control.Site().PutLong(control.Site().IdOfName("BackColor"), ole::VT_I4, 0xFFFFFF);
        ResetDocument();
    }
    // Paints the whole client area through WM_PAINT and answers what the window shows.
    QImage Paint() {
        win::InvalidateRect(window, nullptr, win::TRUE);
        win::UpdateWindow(window);
        return WindowSurface(window)->copy();
    }
    // Paints straight onto the window's DC with the window origin at 0,0, so box is taken in
    // client pixels.
    void Fill(const win::RECT& box, win::COLORREF color) {
        win::HDC dc = win::GetDC(window);
        win::SetWindowOrgEx(dc, 0, 0, nullptr);
        FillRectColor(dc, &box, color);
        win::ReleaseDC(window, dc);
    }
    // Draws the first line of a paragraph the way plain GDI draws it, over a cleared box.
    void DrawLineByHand(const ParRecord* par) {
        win::HDC dc = win::GetDC(window);
        win::SetWindowOrgEx(dc, 0, 0, nullptr);
        const win::RECT box{0, par->top, 300, par->top + par->height};
        FillRectColor(dc, &box, kWhite);
        const FontRecord& font = FontAt(Doc()->fonts, DAAt<::Run>(&par->fontRuns, 0)->value);
        win::HGDIOBJ old = win::SelectObject(dc, font.screenFont);
        win::TEXTMETRIC metrics{};
        win::GetTextMetrics(dc, &metrics);
        const LineRecord& line = *DAAt<LineRecord>(&par->lines, 0);
        win::SetBkMode(dc, win::TRANSPARENT);
        win::SetTextColor(dc, 0);
        // The text is placed so its baseline falls at line.ascent below the top. With a line
        // ascent of 16 and a font tmAscent of 13, the text cell starts 3 pixels below par->top.
        win::TextOut(dc, par->left, par->top + line.ascent - metrics.tmAscent, par->text, par->length);
        win::SelectObject(dc, old);
        win::ReleaseDC(window, dc);
    }
    // QRect's bottom and right are inclusive (y + height - 1), so the loops count exactly width *
    // height pixels.
    static int CountColor(const QImage& image, const QRect& area, QRgb color) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) == color ? 1 : 0;
        return count;
    }
    // Counts pixels whose gray value is below 128, so text of any dark colour counts.
    static int CountDark(const QImage& image, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return count;
    }
};

TEST_F(PaintTest, TextAppearsWhereLayoutPutsIt) {
    ASSERT_EQ(ReadTxt("Hello painted world\r\nSecond paragraph"), 1);
    const QImage painted = Paint();
    const ParRecord* first = Par(0);
    const ParRecord* second = Par(1);
    ASSERT_GT(second->top, first->top);
    EXPECT_GT(CountDark(painted, QRect(0, first->top, 300, first->height)), 20);
    EXPECT_GT(CountDark(painted, QRect(0, second->top, 300, second->height)), 20);
    // Rows from 2 pixels below the second paragraph, 20 rows down, must hold no ink.
    EXPECT_EQ(CountDark(painted, QRect(0, second->top + second->height + 2, 300, 20)), 0);

    // Plain GDI puts the same pixels where the engine did.
    DrawLineByHand(first);
    const QImage byHand = WindowSurface(window)->copy();
    const QRect line(0, first->top, 300, first->height);
    // The engine's first line must match plain GDI pixel for pixel.
    EXPECT_EQ(painted.copy(line), byHand.copy(line));
}

TEST_F(PaintTest, OffscreenBandShowsWhatTheDirectPaintShows) {
    ASSERT_EQ(ReadTxt("Band painted off screen\r\nand copied in one blit"), 1);
    const QImage direct = Paint();
    // The green fill means any pixel the off-screen pass failed to copy would stay green and break
    // the equality below.
    Fill({0, 0, 300, 200}, kMarker);
    // With DirectScreenOut cleared and kPassOffscreen given, ContextBeginPaint keeps the window DC
    // in savedWindowDC until ContextEndPaint, per the checks below.
    Doc()->DirectScreenOut = 0;
    CallContext context;
    ContextFromCtrl(&context, control.get());
    ASSERT_TRUE(ContextGetDC(&context));
    ContextClipRect(&context, &context.clip);
    // The band to paint is the whole clip rectangle, so the blit must cover the full client area.
    context.paintBand = context.clip;
    ASSERT_EQ(ContextBeginPaint(&context, kPassOffscreen | kPassTransparentText | kPassClear), 1);
    EXPECT_NE(context.savedWindowDC, nullptr);
    PaintPars(&context, 0);
    ContextEndPaint(&context);
    EXPECT_EQ(context.savedWindowDC, nullptr);
    ContextRelease(&context);
    EXPECT_EQ(*WindowSurface(window), direct);
}

TEST_F(PaintTest, OnlyTheInvalidBandIsRepainted) {
    ASSERT_EQ(ReadTxt("One\r\nTwo\r\nThree"), 1);
    Paint();
    Fill({0, 0, 300, 200}, kMarker);
    const win::RECT band{0, 40, 300, 60};
    // FALSE means no erase. Only rows 40 to 59 may lose their green; rows 0 to 39 (12,000 pixels)
    // and rows 60 to 199 (42,000 pixels) must keep it.
    win::InvalidateRect(window, &band, win::FALSE);
    win::UpdateWindow(window);
    const QImage& shown = *WindowSurface(window);
    EXPECT_EQ(CountColor(shown, QRect(0, 40, 300, 20), Rgb(kMarker)), 0);
    EXPECT_EQ(CountColor(shown, QRect(0, 0, 300, 40), Rgb(kMarker)), 300 * 40);
    EXPECT_EQ(CountColor(shown, QRect(0, 60, 300, 140), Rgb(kMarker)), 300 * 140);
}

TEST_F(PaintTest, WriteProtectLevelTwoPaintsNothing) {
    ASSERT_EQ(ReadTxt("Protected"), 1);
    Paint();
    Fill({0, 0, 300, 200}, kMarker);
    // At write-protect level 2 the paint leaves all 60,000 green pixels as they are.
    Doc()->writeProtect = 2;
    win::InvalidateRect(window, nullptr, win::FALSE);
    win::UpdateWindow(window);
    EXPECT_EQ(CountColor(*WindowSurface(window), QRect(0, 0, 300, 200), Rgb(kMarker)), 300 * 200);
}

TEST_F(PaintTest, EmptyParagraphBoxIsClearedAndPageBreakIsARedBar) {
    ASSERT_EQ(ReadTxt("Above\r\n\r\n\f"), 1);
    Fill({0, 0, 300, 200}, kMarker);
    const QImage painted = Paint();
    const ParRecord* empty = Par(1);
    // The empty second paragraph's whole box is cleared to white over the green.
    EXPECT_EQ(CountColor(painted, QRect(0, empty->top, 300, empty->height), Rgb(kWhite)),
              300 * empty->height);
    const ParRecord* breakPar = Par(2);
    // The page break's bar is looked for 3 rows below the top of its paragraph and must be red
    // across all 300 columns.
    const int y = breakPar->top + 3;
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(CountColor(painted, QRect(0, y, 300, 1), red), 300);
    int thickness = 0;
    // Of the seven rows from y - 3 to y + 3 at column 150, exactly three are red, so the bar is 3
    // pixels thick.
    for (int row = y - 3; row <= y + 3; ++row) thickness += painted.pixel(150, row) == red ? 1 : 0;
    EXPECT_EQ(thickness, 3);
}

TEST_F(PaintTest, ExactLineHeightClipsTheGlyphsToTheLineBox) {
    ASSERT_EQ(ReadTxt("Tall"), 1);
    ParRecord* par = Par(0);
    // A negative lineSpacing asks for an exact height of 6. Clearing kParLinesValid makes
    // DocLayoutFrom lay the lines out again.
    par->lineSpacing = -6;
    par->flags &= ~kParLinesValid;
    DocLayoutFrom(Doc(), 0, 0);
    const QImage painted = Paint();
    // Par(0) is read again after painting, so the checks use the record as it stands now.
    par = Par(0);
    ASSERT_EQ(par->height, 6);
    EXPECT_GT(CountDark(painted, QRect(0, par->top, 300, 6)), 0);
    EXPECT_EQ(CountDark(painted, QRect(0, par->top + 6, 300, 30)), 0);
    // Ink may appear only inside the 6-pixel line box: none below it and none above the paragraph.
    EXPECT_EQ(CountDark(painted, QRect(0, 0, 300, par->top)), 0);
}

TEST_F(PaintTest, ParagraphBorderLinesAtTheirPixels) {
    ASSERT_EQ(ReadTxt("Bordered"), 1);
    ParRecord* par = Par(0);
    par->width = 200;
    // Only the side lines are asked for, so the rows just above and below the paragraph must not
    // be black.
    par->border = kBorderLeft | kBorderRight;  // no top or bottom line
    QImage painted = Paint();
    par = Par(0);
    // The side lines are sampled one pixel outside each edge: at left - 1 and at left + width + 1.
    const int left = par->left - 1;
    const int right = par->left + par->width + 1;
    const QRgb black = qRgb(0, 0, 0);
    for (int y = par->top; y < par->top + par->height; ++y) {
        EXPECT_EQ(painted.pixel(left, y), black) << y;
        EXPECT_EQ(painted.pixel(right, y), black) << y;
    }
    EXPECT_NE(painted.pixel(left + 3, par->top - 1), black);
    EXPECT_NE(painted.pixel(left + 3, par->top + par->height), black);

    // Layout marks the top and bottom lines as drawn and makes room for them.
    par->border = kBorderSides;
    DocLayoutFrom(Doc(), 0, 0);
    // Asking for all sides makes layout set both Drawn bits.
    ASSERT_EQ(par->border & (kBorderTopDrawn | kBorderBottomDrawn), kBorderTopDrawn | kBorderBottomDrawn);
    painted = Paint();
    // The top line sits above the paragraph's space before. With spaceBefore 4 it is at par->top -
    // 3 - 1; the bottom line is one row below the space after.
    EXPECT_EQ(painted.pixel(left + 3, par->top - std::max(par->spaceBefore - 1, 0) - 1), black);
    EXPECT_EQ(painted.pixel(left + 3, par->top + par->height + par->spaceAfter + 1), black);
}

TEST_F(PaintTest, UnderlineRunsUnderTheWordsAtItsDistanceBelowTheBaseline) {
    ASSERT_EQ(ReadTxt("Under lined"), 1);
    ParRecord* par = Par(0);
    FontRecord key = FontAt(Doc()->fonts, DAAt<::Run>(&par->fontRuns, 0)->value);
    // An underlined copy of the first run's font is found or added, and the paragraph's runs are
    // reset to one run of it.
    key.underline = kSingleUnderline;
    const int underlined = FindOrAddFont(Doc(), key, -1, -1);
    DADestruct(&par->fontRuns);
    RunsInit(&par->fontRuns, underlined);
    par->flags &= ~kParLinesValid;
    const QImage painted = Paint();
    par = Par(0);
    const LineRecord& line = *DAAt<LineRecord>(&par->lines, 0);
    // The underline is sampled 2 pixels below the baseline. All but its last 2 pixels under the
    // words must be dark, and nothing from 2 pixels past the line's width.
    const int y = par->top + line.ascent + 2;
    const int width = line.screenWidth;
    EXPECT_EQ(CountDark(painted, QRect(par->left, y, width - 2, 1)), width - 2);
    EXPECT_EQ(CountDark(painted, QRect(par->left + width + 2, y, 50, 1)), 0);
}

TEST_F(PaintTest, WaitingKeyStopsThePaintAfterALineAndTheRestIsPaintedLater) {
    ASSERT_EQ(ReadTxt("First paragraph with words enough to wrap onto lines below it in this window\r\nNext"),
              1);
    Paint();
    const ParRecord* first = Par(0);
    ASSERT_GE(first->lines.count, 2u);
    const LineRecord& line0 = *DAAt<LineRecord>(&first->lines, 0);
    // A band reaching far below the window is recorded as interrupted, so the stopped paint moves
    // its top.
    Doc()->interruptedBand = win::RECT{0, 0, 300, 32000};
    Fill({0, 0, 300, 200}, kWhite);
    // The pending WM_CHAR makes PaintPars with 1 stop after the first line and leave the key in
    // the queue.
    win::PostMessage(window, win::WM_CHAR, 'x', 0);
    CallContext context;
    ContextFromCtrl(&context, control.get());
    ASSERT_TRUE(ContextGetDC(&context));
    ContextClipRect(&context, &context.clip);
    context.paintBand = context.clip;
    ASSERT_EQ(ContextBeginPaint(&context, kPassTransparentText), 1);
    PaintPars(&context, 1);
    ContextEndPaint(&context);
    ContextRelease(&context);
    const int stop = first->top + line0.height;
    EXPECT_EQ(Doc()->interruptedPaint, 0);
    // The band's new top is where the first line ends, which is where the resumed paint starts.
    EXPECT_EQ(Doc()->interruptedBand.top, stop);
    const QRect firstLine(0, first->top, 300, line0.height);
    const QRect rest(0, stop, 300, first->height - line0.height);
    EXPECT_GT(CountDark(*WindowSurface(window), firstLine), 0);
    EXPECT_EQ(CountDark(*WindowSurface(window), rest), 0);
    // The key is still there for its handler.
    win::MSG message{};
    ASSERT_TRUE(win::PeekMessage(&message, window, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(message.message, win::WM_CHAR);

    // The rest of the paragraph is painted later, from where the paint stopped.
    Fill({0, 0, 300, 200}, kWhite);
    CallContext resume;
    ContextFromCtrl(&resume, control.get());
    // ResumeInterruptedPaint paints only from the band's top and sets interruptedPaint to -1. The
    // first line, cleared to white, stays blank.
    ResumeInterruptedPaint(&resume);
    ContextRelease(&resume);
    EXPECT_EQ(Doc()->interruptedPaint, -1);
    EXPECT_EQ(CountDark(*WindowSurface(window), firstLine), 0);
    EXPECT_GT(CountDark(*WindowSurface(window), rest), 0);
}

TEST_F(PaintTest, TableCellsAndOutlineAreFramedAtTheirPixels) {
    ASSERT_EQ(ReadRtf("{\\rtf1 \\trowd\\cellx1500\\cellx3000 \\intbl A\\cell B\\cell\\row "
                      "\\trowd\\cellx1500\\cellx3000 \\intbl C\\cell D\\cell\\row}"),
              1);
    ParRecord* cellPar = nullptr;
    for (int i = 0; i < Count() && cellPar == nullptr; ++i)
        if (Par(i)->table != nullptr) cellPar = Par(i);
    ASSERT_NE(cellPar, nullptr);
    TableRecord* table = cellPar->table;
    ASSERT_EQ(table->rows, 2);
    const QRgb black = qRgb(0, 0, 0);
    // Without inner borders the cells get dotted frames.
    table->borderFlags = 0;
    QImage painted = Paint();
    // The second cell of the first row. Its frame's top line is sampled at cell.top - 2, starting
    // 6 pixels right of cell.x.
    const TableCell& cell = table->cells[0][1];
    const int left = cell.x + 6;
    const int top = cell.top - 2;
    // A dotted frame darkens every other pixel, so half the cell's width is black.
    EXPECT_EQ(CountColor(painted, QRect(left, top, cell.width, 1), black), cell.width / 2);
    // With inner and outer borders: solid cell frames and the table's outline around them.
    table->borderFlags = kTableInnerBorder | kTableOuterBorder;
    painted = Paint();
    EXPECT_EQ(CountColor(painted, QRect(left, top, cell.width, 1), black), cell.width);
    const TableCell& first = table->cells[0][0];
    // These pixels lie on the first cell's frame and on the table's outline above it.
    EXPECT_EQ(painted.pixel(first.x + 5, first.top + 2), black);
    EXPECT_EQ(painted.pixel(first.x + 20, first.top - 3), black);
}

TEST_F(PaintTest, FoldedHiddenTextIsNotPainted) {
    ASSERT_EQ(ReadRtf("{\\rtf1 Shown {\\v HIDDEN WORDS}}"), 1);
    const QImage unfolded = Paint();
    const int row = Par(0)->top;
    const int height = Par(0)->height;
    CallContext context;
    ContextFromCtrl(&context, control.get());
    // With ShowHidden cleared, FoldDocument folds the hidden words away.
    control->Block().ShowHidden = 0;
    FoldDocument(&context);
    ContextRelease(&context);
    const QImage folded = Paint();
    // Folded, the row keeps some ink for "Shown" but less than half of what the unfolded row
    // showed.
    EXPECT_LT(CountDark(folded, QRect(0, row, 300, height)),
              CountDark(unfolded, QRect(0, row, 300, height)) / 2);
    EXPECT_GT(CountDark(folded, QRect(0, row, 300, height)), 0);
}

}  // namespace
