// Scrolling a real control window: bar ranges for long documents, line, page and thumb steps that
// move the view and its pixels, positions from the program, and the scroll events.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/par_cursor.h"
#include "engine/units.h"
#include "platform/win/gdi.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/scrollbar.h"
#include "platform/win/window.h"
#include "platform/win/window_widget.h"
#include "render/doc_layout.h"
#include "render/layout.h"
#include "render/paint.h"
#include "render/scroll.h"
#include "render/tests/reader_fixture.h"

namespace {

// Dispids of the vertical and horizontal scroll events; ScrollSink keeps these and hands every
// other dispid to ErrorSink.
constexpr DISPID kVScrollClick = 5;
constexpr DISPID kHScrollClick = 12;

// Records each scroll event as its dispid paired with its first argument as a 32-bit integer, in
// firing order, so a test can count the events and check the value each one carried.
class ScrollSink : public readertest::ErrorSink {
  public:
    void OnEvent(DISPID dispid, ole::EventArgs& args) override {
        if (dispid == kVScrollClick || dispid == kHScrollClick) {
            clicks.emplace_back(dispid, args.Long(0));
            return;
        }
        ErrorSink::OnEvent(dispid, args);
    }
    std::vector<std::pair<DISPID, std::int32_t>> clicks;
};

// The control is 500 by 200 with the scroll sink attached and an empty document before each test;
// each helper builds its own call context from the control and releases it before returning.
class ScrollTest : public readertest::ReaderTest {
  protected:
    void SetUp() override {
        ReaderTest::SetUp();
        control.SetEventSink(&scrollSink);
        control.SetBounds(0, 0, 500, 200);
        ResetDocument();
    }
    EngineBlock& Block() { return control->Block(); }
    // Each line is ended by CR LF, so the reader also gives a last, empty paragraph after the
    // count numbered ones.
    void LoadLines(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "Line " + std::to_string(i) + "\r\n";
        ASSERT_EQ(ReadTxt(text), 1);
        // Every paragraph laid out, so that painting changes no height.
        CallContext context;
        ContextFromCtrl(&context, control.get());
        ParCursor cursor;
        for (ParCursorInit(&cursor, Doc(), 0); cursor.index < Doc()->parCount; ParCursorNext(&cursor))
            ASSERT_EQ(ParEnsureLaidOut(&context, &cursor), 1);
        // Runs only after the loop, so it starts from paragraphs that are all laid out.
        DocLayoutFrom(Doc(), 0, 0);
        ContextRelease(&context);
    }
    void UpdateBars() {
        CallContext context;
        ContextFromCtrl(&context, control.get());
        UpdateScrollBars(&context);
        ContextRelease(&context);
    }
    // Goes straight to OnScrollMessage with SB_THUMBPOSITION instead of through the window, and
    // tests use it to put the view at a start position of their choosing.
    void ProgramScroll(win::UINT message, std::int32_t position) {
        CallContext context;
        ContextFromCtrl(&context, control.get());
        OnScrollMessage(&context, message, win::SB_THUMBPOSITION, position, 1);
        ContextRelease(&context);
    }
    // The scroll code goes in the low word of wParam and the thumb position in the high word;
    // lParam 0 marks the window's own bar rather than a bar control.
    void Scroll(win::UINT message, win::WORD code, win::WORD position = 0) {
        win::SendMessage(window, message, win::MAKEWPARAM(code, position), 0);
    }
    // UpdateWindow runs any pending paint first, so the copy shows what invalidation asked for and
    // stays fixed while later painting changes the surface.
    QImage Shown() {
        win::UpdateWindow(window);
        return WindowSurface(window)->copy();
    }
    // SIF_ALL fills range, page, position and track position; the fields start at zero, so a
    // failed call reads as an empty bar.
    win::SCROLLINFO Bar(int bar) {
        win::SCROLLINFO info{sizeof(info), win::SIF_ALL, 0, 0, 0, 0, 0};
        win::GetScrollInfo(window, bar, &info);
        return info;
    }
    ScrollSink scrollSink;
};

// The furthest scroll is docHeight minus half the client height, so the document's end can reach
// mid-window. For example, docHeight 1000 and clientHeight 200 give a range of 900 and an nMax of
// 1100, one page above the range.
TEST_F(ScrollTest, LongDocumentGetsAVerticalRangeUntilItsEndIsMidWindow) {
    LoadLines(60);
    const std::int32_t clientHeight = Block().clientHeight;
    ASSERT_GT(Doc()->docHeight, clientHeight);
    UpdateBars();
    EXPECT_EQ(Block().vScrollShown, 1);
    const win::SCROLLINFO info = Bar(win::SB_VERT);
    const std::int32_t range = Doc()->docHeight - clientHeight / 2;
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(static_cast<std::int32_t>(info.nPage), clientHeight);
    EXPECT_EQ(info.nMax, range + clientHeight);
    // The document is narrower than the window: no horizontal bar.
    EXPECT_EQ(Block().hScrollShown, 0);
}

// Setting ScrollBarV to 2 shows the bar even when nothing can scroll, and nMax of one more than
// the client height is a range of 1.
TEST_F(ScrollTest, ShortDocumentHidesTheAutomaticBarAndShowsAnAlwaysBar) {
    LoadLines(2);
    UpdateBars();
    EXPECT_EQ(Block().vScrollShown, 0);
    Block().ScrollBarV = 2;
    UpdateBars();
    EXPECT_EQ(Block().vScrollShown, 1);
    EXPECT_EQ(Bar(win::SB_VERT).nMax, 1 + Block().clientHeight);
}

// The asserts hold the range between 96000 and 128000, so dividing by 4 puts it between 24000 and
// 32000; the page is then a quarter of the client height.
TEST_F(ScrollTest, HugeDocumentIsScaledBelow32000) {
    LoadLines(6500);
    ASSERT_GE(Doc()->docHeight - Block().clientHeight / 2, 96000);
    ASSERT_LT(Doc()->docHeight - Block().clientHeight / 2, 128000);
    UpdateBars();
    const win::SCROLLINFO info = Bar(win::SB_VERT);
    EXPECT_LT(info.nMax, 32000);
    EXPECT_EQ(static_cast<std::int32_t>(info.nPage), Block().clientHeight / 4);
    // The thumb's position times the scale is the pixel position.
    Scroll(win::WM_VSCROLL, win::SB_THUMBPOSITION, 1000);
    // Thumb position 1000 times 4 gives 4000 pixels in both the block and the document, while the
    // bar keeps the unscaled 1000.
    EXPECT_EQ(Block().ScrollVert, 4000);
    EXPECT_EQ(Doc()->scrollVert, 4000);
    EXPECT_EQ(win::GetScrollPos(window, win::SB_VERT), 1000);
}

TEST_F(ScrollTest, LineDownMovesTheViewAndItsPixels) {
    LoadLines(60);
    UpdateBars();
    win::InvalidateRect(window, nullptr, win::TRUE);
    const QImage before = Shown();
    Scroll(win::WM_VSCROLL, win::SB_LINEDOWN);
    EXPECT_EQ(Block().ScrollVert, 32);
    EXPECT_EQ(Doc()->scrollVert, 32);
    const QImage after = Shown();
    const int height = Block().clientHeight;
    // After a 32-pixel step, each row y of the new image must equal row y + 32 of the old one
    // across the client area.
    EXPECT_EQ(after.copy(0, 0, Block().clientWidth, height - 32),
              before.copy(0, 32, Block().clientWidth, height - 32));
    ASSERT_EQ(scrollSink.clicks.size(), 1u);
    // The event carries the new position in twips, not pixels.
    EXPECT_EQ(scrollSink.clicks[0], std::make_pair(kVScrollClick, PxToTwipsY(32)));

    // The bar's end-of-scroll notice leaves the view where it is.
    Scroll(win::WM_VSCROLL, win::SB_ENDSCROLL);
    EXPECT_EQ(Block().ScrollVert, 32);
    EXPECT_EQ(scrollSink.clicks.size(), 1u);
}

TEST_F(ScrollTest, StepsStopAtTheirLimits) {
    LoadLines(60);
    UpdateBars();
    const std::int32_t height = Block().clientHeight;
    // The furthest position a step may reach, the same range the bar was given.
    const std::int32_t limit = Doc()->docHeight - height / 2;
    struct Case {
        win::WORD code;
        std::int32_t from;
        std::int32_t expected;
    };
    // A page is 15 sixteenths of the client height after rounding it down to a multiple of 16: a
    // height of 200 gives 12 × 15 = 180. Every other step is clamped to 0 or to the limit.
    const Case cases[] = {
        {win::SB_LINEUP, 10, 0},
        {win::SB_LINEDOWN, limit - 5, limit},
        {win::SB_PAGEDOWN, 0, (height / 16) * 15},
        {win::SB_PAGEDOWN, limit - 1, limit},
        {win::SB_PAGEUP, 20, 0},
        {win::SB_BOTTOM, 0, limit},
        {win::SB_TOP, 77, 0},
    };
    for (const Case& c : cases) {
        ProgramScroll(win::WM_VSCROLL, c.from);
        // Vertical positions from the program are taken as given, with no rounding.
        ASSERT_EQ(Block().ScrollVert, c.from);
        Scroll(win::WM_VSCROLL, c.code);
        EXPECT_EQ(Block().ScrollVert, c.expected) << "code " << c.code << " from " << c.from;
        EXPECT_EQ(Doc()->scrollVert, c.expected);
    }
}

TEST_F(ScrollTest, ProgramPositionsAreRoundedAndKeptAboveZero) {
    LoadLines(60);
    ProgramScroll(win::WM_HSCROLL, 37);
    // A horizontal position of 37 comes out as 32, and a negative vertical one as 0.
    EXPECT_EQ(Block().ScrollHorz, 32);
    ProgramScroll(win::WM_VSCROLL, -50);
    EXPECT_EQ(Block().ScrollVert, 0);
    // While nothing may be painted the program's position is still taken.
    Doc()->writeProtect = 2;
    ProgramScroll(win::WM_VSCROLL, 90);
    EXPECT_EQ(Block().ScrollVert, 90);
    EXPECT_EQ(Doc()->scrollVert, 90);
    // The window's line step leaves the view where it is while writeProtect is 2.
    Scroll(win::WM_VSCROLL, win::SB_LINEDOWN);
    EXPECT_EQ(Block().ScrollVert, 90);
}

TEST_F(ScrollTest, CaretBelowTheViewScrollsItsBottomIntoTheWindow) {
    LoadLines(60);
    CallContext context;
    ContextFromCtrl(&context, control.get());
    const std::int32_t height = Block().clientHeight;
    ScrollCaretIntoView(&context, 10, 500, 1, 16);
    // The caret lies below the view, so the view moves just far enough that the caret's bottom, y
    // 500 plus height 16, meets the window's bottom edge.
    EXPECT_EQ(Block().ScrollVert, 500 + 16 - height);
    ScrollCaretIntoView(&context, 10, 20, 1, 16);
    // The caret now lies above the view, so its top becomes the view's top.
    EXPECT_EQ(Block().ScrollVert, 20);
    ContextRelease(&context);
}

TEST_F(ScrollTest, HeightChangeMovesOnlyTheContentBelowTheChangedLine) {
    LoadLines(2);
    win::HDC dc = win::GetDC(window);
    // Origin 0,0, so the fills below are in window coordinates.
    win::SetWindowOrgEx(dc, 0, 0, nullptr);
    const win::RECT all{0, 0, 500, 200};
    FillRectColor(dc, &all, win::RGB(255, 255, 255));
    const win::RECT above{0, 30, 500, 40};
    const win::RECT below{0, 100, 500, 110};
    FillRectColor(dc, &above, win::RGB(0, 0, 255));
    FillRectColor(dc, &below, win::RGB(0, 0, 255));
    win::ReleaseDC(window, dc);
    Doc()->scrollVert = 10;
    // Document y 70 minus scrollVert 10 is window y 60. The band at 30 to 40 is above it and
    // stays, while the band at 100 to 110 moves down by 20 to 120 to 130.
    ScrollAfterChange(Doc(), window, 70, 20, 10);  // window y 60
    // A reference, so the checks after the second call see the surface as that call left it.
    const QImage& shown = *WindowSurface(window);
    const QRgb blue = qRgb(0, 0, 255);
    EXPECT_EQ(shown.pixel(5, 35), blue);
    EXPECT_EQ(shown.pixel(5, 125), blue);
    EXPECT_NE(shown.pixel(5, 105), blue);
    // Shrinking pulls it back up.
    ScrollAfterChange(Doc(), window, 70, -20, 10);
    EXPECT_EQ(shown.pixel(5, 105), blue);
    EXPECT_EQ(shown.pixel(5, 35), blue);
}

}  // namespace
