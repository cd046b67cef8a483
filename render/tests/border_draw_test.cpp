// Patterned lines drawn into a real window: dash phases anchored to the coordinate, and pieces of
// one line drawn apart joining seamlessly.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "platform/win/gdi.h"
#include "platform/win/paint.h"
#include "platform/win/window_widget.h"
#include "render/border_draw.h"
#include "render/paint.h"

namespace {

constexpr win::COLORREF kInk = win::RGB(0, 0, 255);

class StyledLineTest : public testing::Test {
  protected:
    void SetUp() override {
        window = control.Window();
        ASSERT_NE(window, nullptr);
        dc = win::GetDC(window);
        win::SetWindowOrgEx(dc, 0, 0, nullptr);
    }
    void TearDown() override { win::ReleaseDC(window, dc); }
    void Clear() {
        const win::RECT all{0, 0, 120, 40};
        FillRectColor(dc, &all, win::RGB(255, 255, 255));
    }
    // Which pixels of row 10, x 0 to 99, carry the ink.
    std::string Row() {
        std::string row;
        for (int x = 0; x < 100; ++x)
            row += WindowSurface(window)->pixel(x, 10) == qRgb(0, 0, 255) ? '#' : '.';
        return row;
    }
    SitedControl control{{.width = 120, .height = 40}};
    win::HWND window = nullptr;
    win::HDC dc = nullptr;
};

TEST_F(StyledLineTest, PatternsAreAnchoredSoPiecesJoinSeamlessly) {
    struct Case {
        int style;
        const char* period;  // the first period of the pattern
    };
    const Case cases[] = {
        {0, "##############"}, {1, "####..####..##"}, {2, "##..##..##..##"},
        {3, "####..##..####"}, {4, "####..##..##.."},
    };
    for (const Case& c : cases) {
        Clear();
        DrawHLine(dc, 0, 100, 10, 1, c.style, kInk);
        const std::string whole = Row();
        EXPECT_EQ(whole.substr(0, 14), c.period) << "style " << c.style;
        Clear();
        DrawHLine(dc, 0, 37, 10, 1, c.style, kInk);
        DrawHLine(dc, 37, 100, 10, 1, c.style, kInk);
        EXPECT_EQ(Row(), whole) << "style " << c.style;
        // A line that starts inside a period keeps the period's phase.
        Clear();
        DrawHLine(dc, 5, 100, 10, 1, c.style, kInk);
        EXPECT_EQ(Row(), std::string(5, '.') + whole.substr(5)) << "style " << c.style;
    }
}

TEST_F(StyledLineTest, EmptyReversedAndUnknownLinesDrawNothing) {
    Clear();
    DrawHLine(dc, 20, 20, 10, 1, 0, kInk);
    DrawHLine(dc, 40, 30, 10, 1, 0, kInk);
    DrawHLine(dc, 0, 100, 10, 1, 5, kInk);
    EXPECT_EQ(Row(), std::string(100, '.'));
    // Vertical lines follow the same rules.
    DrawVLine(dc, 0, 40, 50, 1, 2, kInk);
    EXPECT_EQ(WindowSurface(window)->pixel(50, 9), qRgb(0, 0, 255));
    EXPECT_EQ(WindowSurface(window)->pixel(50, 10), qRgb(255, 255, 255));
}

}  // namespace

// A line is cut to what the window can show before it is drawn: one that runs billions of pixels
// past both edges (a cell as wide as a stored position allows) draws at once, the same pixels as
// a line across the window alone, and one that lies wholly outside draws nothing.
TEST_F(StyledLineTest, LinesFarPastTheWindowAreCutToItWithTheirPhase) {
    constexpr std::int32_t kFar = 2'000'000'000;
    for (int style : {0, 1, 2, 3, 4}) {
        Clear();
        DrawHLine(dc, 0, 120, 10, 1, style, kInk);
        const std::string near = Row();
        Clear();
        DrawHLine(dc, -kFar, kFar, 10, 1, style, kInk);
        EXPECT_EQ(Row(), near) << "style " << style;
        Clear();
        DrawHLine(dc, 6, kFar, 10, 1, style, kInk);
        EXPECT_EQ(Row(), std::string(6, '.') + near.substr(6)) << "style " << style;
    }
    Clear();
    DrawHLine(dc, -kFar, kFar, kFar, 1, 2, kInk);
    DrawVLine(dc, -kFar, kFar, -kFar, 1, 2, kInk);
    DrawHLine(dc, kFar - 10, kFar, 10, 1, 0, kInk);
    EXPECT_EQ(Row(), std::string(100, '.'));
}
