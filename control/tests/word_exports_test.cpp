// Packing and unpacking the format words through the exports of the real library.
#include <gtest/gtest.h>

#include <cstdint>

#include "control/tests/ryx32_library.h"
#include "platform/win/types.h"

namespace {

using i16 = std::int16_t;
using i32 = std::int32_t;

// Each test gets its own library instance and binds the exports it needs by name, with the C
// signature it expects.
class WordExports : public testing::Test {
  protected:
    Ryx32Library library;
};

TEST_F(WordExports, BorderWordsPackSidesStyleAndShadow) {
    const auto make = library.Bind<i32 (*)(i32, i32, i32)>("MAKE_BORDER");
    const auto split = library.Bind<void (*)(i32, i16*, i16*, i16*)>("GET_BORDER");
    // The shadow flag sets 8 in the look nibble and style 2 sets 2, giving 0xA; shifted left by 8
    // that is 0xA00, and sides 5 make 0xA05.
    EXPECT_EQ(make(5, 2, 1), 0xA05);
    // Sides keep their low 4 bits (0xF), style its low 3 bits (7, so 0x700), and 0x10000 has zero
    // low bits, so no shadow.
    EXPECT_EQ(make(0x1F, 0xF, 0x10000), 0x70F);  // only the flag's low 16 bits count
    // The outs start at -1 so that any output the export leaves unwritten shows up as a failure.
    i16 sides = -1, style = -1, shadow = -1;
    split(0xA05, &sides, &style, &shadow);
    EXPECT_EQ(sides, 5);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(shadow, 1);
}

TEST_F(WordExports, ShadowWordsRefuseValuesOutOfRange) {
    const auto make = library.Bind<i16 (*)(i16, i16, i16, i16)>("MAKE_SHADOW");
    const auto split = library.Bind<void (*)(i32, i16*, i16*, i16*, i16*)>("GET_SHADOW");
    const struct {
        i16 a, b, c, d;
        i16 word;
    } cases[] = {{1, 2, 3, 4, 0x1234}, {15, 0, 0, 0, 0}, {14, 15, 15, 15, static_cast<i16>(0xEFFF)},
                 {-1, 0, 0, 0, 0},     {0, 16, 0, 0, 0}, {0, 0, -1, 0, 0}};
    // A is limited to 0..14 and the others to 0..15, so 15, 16 and -1 each give 0, while
    // 14,15,15,15 packs to 0xEFFF.
    for (const auto& c : cases) EXPECT_EQ(make(c.a, c.b, c.c, c.d), c.word) << c.a << c.b << c.c << c.d;
    i16 a = 0, d = 0;
    // Null outs are skipped, and the other outs are still written.
    split(0x1234, &a, nullptr, nullptr, &d);  // outs may be left out
    EXPECT_EQ(a, 1);
    EXPECT_EQ(d, 4);
}

TEST_F(WordExports, UnderlineWordsReadSingleAndMixed) {
    const auto make = library.Bind<i16 (*)(i32, i16, i32)>("MAKE_UNDERLINE");
    const auto split = library.Bind<void (*)(i32, i16*, i16*, i16*)>("GET_UNDERLINE");
    // Style 1 goes to bits 10 and up (0x400), and the flag adds 0x100.
    EXPECT_EQ(make(1, 1, 0), 0x500);
    EXPECT_EQ(make(0, 1, 7), 0);
    // Only the style's low 4 bits count: 0x12 keeps 2, giving 0x800, and low 3 is ORed in.
    EXPECT_EQ(make(0x12, 0, 3), 0x803);
    i16 style = 9, flag = 9, low = 9;
    split(-1, &style, &flag, &low);
    EXPECT_EQ(style, 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(low, 0);
    // Style and flag are reset to 9 so the next call shows that it leaves them untouched.
    style = flag = 9;
    split(-4096, &style, &flag, &low);
    // For -4096 only the low part is written, while style and flag keep 9.
    EXPECT_EQ(low, 16);
    EXPECT_EQ(style, 9);
    EXPECT_EQ(flag, 9);
}

TEST_F(WordExports, ColorIndexFindsTheDefaultColoursAndSixteenForOthers) {
    const auto index = library.Bind<i16 (*)(win::COLORREF)>("COLOR_INDEX");
    EXPECT_EQ(index(win::RGB(0, 0, 0)), 0);
    EXPECT_EQ(index(win::RGB(255, 0, 0)), 12);
    EXPECT_EQ(index(win::RGB(255, 255, 255)), 15);
    // A colour outside the defaults answers 16, not 0, so it cannot be confused with black.
    EXPECT_EQ(index(win::RGB(10, 200, 100)), 16);
}

}  // namespace
