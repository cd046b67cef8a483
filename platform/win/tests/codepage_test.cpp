#include "platform/win/codepage.h"

#include <gtest/gtest.h>

namespace win {
namespace {

TEST(Codepage, EveryByteSurvivesTheRoundTrip) {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    const std::u16string wide = AnsiToWide(all);
    EXPECT_EQ(wide[0x80], u'\u20AC');
    EXPECT_EQ(wide[0x81], u'\u0081');
    EXPECT_EQ(wide[0xE9], u'\u00E9');
    EXPECT_EQ(WideToAnsi(wide), all);

    WCHAR buf[256];
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, all.data(), 256, buf, 256), 256);
    char back[256];
    BOOL usedDefault = TRUE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, buf, 256, back, 256, nullptr, &usedDefault), 256);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(std::string(back, 256), all);
}

TEST(Codepage, SizesAndUnmappableCharacters) {
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    WCHAR small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);

    const WCHAR text[] = u"a\u4E2Db";
    char out[4];
    BOOL usedDefault = FALSE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, out, 4, nullptr, &usedDefault), 4);
    EXPECT_STREQ(out, "a?b");
    EXPECT_TRUE(usedDefault);
}

TEST(Codepage, CaseMappingTouchesOnlyAscii) {
    EXPECT_EQ(ToUpperBytes("abc\xE9z"), "ABC\xE9Z");
    EXPECT_EQ(CompareNoCase("Kelvor.INI", "kelvor.ini"), 0);
    EXPECT_LT(CompareNoCase("a", "B"), 0);
}

}  // namespace
}  // namespace win
