/*
 * Checks ChooseFont through a hook that stands in for the dialog: Answer records the CHOOSEFONT
 * the dialog starts from in g_seen and returns g_answer. SetUp installs the hook and fills a
 * LOGFONT and CHOOSEFONT as a caller would, with sizes limited to 4 to 191 points, and TearDown
 * clears the hook again. Each test sets g_answer, calls ChooseFont and reads back what the call
 * wrote into lf and cf.
 */
#include "platform/win/choose_font.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using win::RGB;

win::ChooseFontAnswer g_answer;
win::CHOOSEFONT g_seen{};

win::ChooseFontAnswer Answer(const win::CHOOSEFONT& start) {
    g_seen = start;
    return g_answer;
}

struct ChooseFontTest : ::testing::Test {
    void SetUp() override {
        win::SetChooseFontHook(Answer);
        g_answer = {};
        std::strcpy(lf.lfFaceName, "Arial");
        lf.lfHeight = -16;  // 12 points on the screen
        lf.lfWeight = win::FW_NORMAL;
        lf.lfCharSet = 1;
        lf.lfPitchAndFamily = 0x20;
        cf.lStructSize = sizeof cf;
        cf.lpLogFont = &lf;
        cf.Flags = win::CF_SCREENFONTS | win::CF_INITTOLOGFONTSTRUCT | win::CF_LIMITSIZE;
        cf.nSizeMin = 4;
        cf.nSizeMax = 191;
        cf.rgbColors = RGB(0, 0, 128);
    }
    void TearDown() override { win::SetChooseFontHook(nullptr); }
    win::LOGFONT lf{};
    win::CHOOSEFONT cf{};
};

TEST_F(ChooseFontTest, ChoicesComeBackInTheLogFont) {
    g_answer.face = "Courier New";
    // 20 points at 96 pixels per inch is 20 * 96 / 72 = 26.67 pixels, which comes back as lfHeight
    // -27; iPointSize counts tenths of a point, so 200.
    g_answer.points = 20;
    g_answer.bold = 1;
    g_answer.setColor = true;
    g_answer.color = RGB(255, 0, 0);
    ASSERT_TRUE(win::ChooseFont(&cf));
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    EXPECT_EQ(lf.lfHeight, -27);
    EXPECT_EQ(cf.iPointSize, 200);
    EXPECT_EQ(lf.lfWeight, win::FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
    EXPECT_EQ(cf.Flags & (win::CF_NOSIZESEL | win::CF_NOSTYLESEL), 0u);
    EXPECT_EQ(lf.lfCharSet, 0);  // another face: the caller keeps its own
}

TEST_F(ChooseFontTest, SizeIsKeptWithinTheLimits) {
    // 500 points is held to nSizeMax, 191, so iPointSize is 1910; an answer of 0 points then
    // leaves the size the first call set instead of falling to the minimum, which would give 40.
    g_answer.points = 500;
    ASSERT_TRUE(win::ChooseFont(&cf));
    EXPECT_EQ(cf.iPointSize, 1910);
    g_answer.points = 0;
    ASSERT_TRUE(win::ChooseFont(&cf));
    EXPECT_EQ(cf.iPointSize, 1910);
}

TEST_F(ChooseFontTest, UnchosenSizeAndStyleAreReported) {
    // A height of 0 gives the dialog no size to show, so ChooseFont marks CF_NOSIZESEL and leaves
    // lfHeight at 0.
    lf.lfHeight = 0;
    cf.Flags |= win::CF_USESTYLE | win::CF_NOSTYLESEL;
    ASSERT_TRUE(win::ChooseFont(&cf));
    EXPECT_NE(cf.Flags & win::CF_NOSIZESEL, 0u);
    EXPECT_NE(cf.Flags & win::CF_NOSTYLESEL, 0u);
    EXPECT_EQ(lf.lfHeight, 0);
    EXPECT_EQ(g_seen.rgbColors, RGB(0, 0, 128));
    // Picking a style clears the mark.
    cf.Flags |= win::CF_NOSTYLESEL;
    g_answer.italic = 1;
    ASSERT_TRUE(win::ChooseFont(&cf));
    EXPECT_EQ(cf.Flags & win::CF_NOSTYLESEL, 0u);
    EXPECT_EQ(lf.lfItalic, 1);
}

TEST_F(ChooseFontTest, CancelChangesNothing) {
    g_answer.ok = false;
    g_answer.points = 30;
    const win::LOGFONT before = lf;
    EXPECT_FALSE(win::ChooseFont(&cf));
    EXPECT_EQ(std::memcmp(&before, &lf, sizeof lf), 0);
    EXPECT_EQ(cf.rgbColors, RGB(0, 0, 128));
}

}  // namespace
