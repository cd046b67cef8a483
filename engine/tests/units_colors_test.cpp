/*
 * Tests for the pixel-to-twip conversions and for colour quantising onto the default colour table.
 * InitScreenUnits sets per-axis factors that persist between tests, so the Units fixture puts them
 * back to 96 and 96 after each one.
 */
#include <gtest/gtest.h>

#include "engine/colors.h"
#include "engine/units.h"

namespace {

class Units : public testing::Test {
  protected:
    // Restores the 96-and-96 factors after every test, so the 100/120 test below cannot change the
    // factors seen by the tests that follow it.
    void TearDown() override { InitScreenUnits(96, 96); }
};

TEST_F(Units, TruncateTowardZeroBothWaysAt96PerInch) {
    InitScreenUnits(96, 96);
    struct Case {
        int pixels, twipsFromPixels;
        int twips, pixelsFromTwips;
    };
    // At 96 per inch a pixel is 1440 / 96 = 15 twips. Twips become pixels by truncating toward
    // zero: 14 twips is 0.93 px, giving 0, and -29 twips is -1.93 px, giving -1 rather than -2.
    // Likewise 105 twips gives 7 px, but 104 twips gives 6.93 px, giving 6.
    const Case cases[] = {
        {0, 0, 0, 0},       {1, 15, 14, 0},         {2, 30, 15, 1},   {-1, -15, -14, 0},
        {-3, -45, -29, -1}, {400, 6000, 6000, 400}, {7, 105, 104, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " px, " << c.twips << " twips");
        EXPECT_EQ(PxToTwipsX(c.pixels), c.twipsFromPixels);
        EXPECT_EQ(PxToTwipsY(c.pixels), c.twipsFromPixels);
        EXPECT_EQ(TwipsToPxX(c.twips), c.pixelsFromTwips);
        EXPECT_EQ(TwipsToPxY(c.twips), c.pixelsFromTwips);
    }
}

TEST_F(Units, AxesKeepTheirOwnFactorsAndExtremesSaturate) {
    // On X, 3 px is 43.2 twips, giving 43, and 100 twips is 6.94 px, giving 6. On Y, 3 px is
    // exactly 36 twips, and 100 twips is 8.33 px, giving 8.
    InitScreenUnits(100, 120);  // 14.4 and 12 twips a pixel
    EXPECT_EQ(PxToTwipsX(3), 43);
    EXPECT_EQ(PxToTwipsY(3), 36);
    EXPECT_EQ(TwipsToPxX(100), 6);
    EXPECT_EQ(TwipsToPxY(100), 8);
    // INT32_MAX pixels times 12 does not fit in 32 bits, so the result is expected to clamp to the
    // int32 limits instead of wrapping.
    EXPECT_EQ(PxToTwipsY(INT32_MAX), INT32_MAX);
    EXPECT_EQ(PxToTwipsY(INT32_MIN), INT32_MIN);
}

TEST(Colors, ColorToIndexQuantisesOntoTheDefaultTable) {
    struct Case {
        win::COLORREF color;
        int index;
    };
    // Components are first raised to a level: (0, 0, 100) becomes (0, 0, 128), expected to be
    // index 1. A value with the high byte 0xFF is read as an index in its low four bits: 0x...5C
    // gives 12.
    const Case cases[] = {
        {win::RGB(0, 0, 100), 1},
        {win::RGB(200, 200, 200), 15},
        {win::RGB(130, 130, 130), 7},
        {0xFF000007, 7},
        {0xFF12345C, 12},
        {win::RGB(0, 0, 0), 0},
        {win::RGB(1, 0, 0), 4},
        {win::RGB(255, 255, 0), 14},
        {win::RGB(128, 128, 128), 8},
        {win::RGB(100, 200, 0), 0},  // (128, 255, 0) is no default colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color);
        EXPECT_EQ(ColorToIndex(c.color), c.index);
    }
}

TEST(Colors, QuantizeRaisesToTheNextLevel) {
    // A component is raised to the smallest of the levels 0, 128, 192 and 255 that is not below
    // it; for example, 129 becomes 192.
    const std::pair<int, int> cases[] = {{0, 0},     {1, 128},   {128, 128}, {129, 192},
                                         {192, 192}, {193, 255}, {255, 255}};
    for (auto [component, level] : cases) {
        EXPECT_EQ(QuantizeColorComponent(static_cast<win::BYTE>(component)), level) << component;
    }
}

}  // namespace
