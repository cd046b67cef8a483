/*
 * Tests the conversions between Windows-1252 bytes and UTF-16 and the case helpers that change
 * only ASCII letters.
 */
#include "platform/win/codepage.h"

#include <gtest/gtest.h>

namespace win {
namespace {

TEST(Codepage, EveryByteSurvivesTheRoundTrip) {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    const std::u16string wide = AnsiToWide(all);
    EXPECT_EQ(wide[0x80], u'\u20AC');
    // 0x81 has no character in Windows-1252 yet maps to U+0081, which lets every one of the 256
    // bytes convert back unchanged.
    EXPECT_EQ(wide[0x81], u'\u0081');
    EXPECT_EQ(wide[0xE9], u'\u00E9');
    EXPECT_EQ(WideToAnsi(wide), all);
}

TEST(Codepage, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(WideToAnsi(u"a\u4E2Db\u20AC"), "a?b\x80");
}

TEST(Codepage, CaseMappingTouchesOnlyAscii) {
    EXPECT_EQ(ToUpperBytes("abc\xE9z"), "ABC\xE9Z");
    EXPECT_EQ(CompareNoCase("Kelvor.INI", "kelvor.ini"), 0);
    // Letters are compared folded to one case, so "a" sorts before "B".
    EXPECT_LT(CompareNoCase("a", "B"), 0);
}

}  // namespace
}  // namespace win
