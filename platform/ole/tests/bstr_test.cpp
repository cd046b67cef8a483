/*
 * Tests the BSTR helpers: byte strings round-trip exactly, odd lengths and embedded NULs included,
 * wide strings keep their length, null BSTRs read as empty, and ANSI text converts through
 * Windows-1252.
 */
#include "platform/ole/bstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ole {
namespace {

using namespace std::string_literals;

TEST(Bstr, EightBitBytesAreHeldExactly) {
    const std::string cases[] = {""s, "a"s, "abc"s, "ab\0cd"s, "\xE9\x80\xFF\x01"s, "\0\0\0"s};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        BSTR bstr = BstrFromBytes(bytes);
        ASSERT_NE(bstr, nullptr);
        EXPECT_EQ(SysStringByteLen(bstr), bytes.size());
        // SysStringLen counts whole 16-bit units, so an odd byte count rounds down: the five bytes
        // of "ab\0cd" give 2.
        EXPECT_EQ(SysStringLen(bstr), bytes.size() / 2);
        EXPECT_EQ(BytesFromBstr(bstr), bytes);
        // Two NUL bytes follow the text, so a reader that stops at NUL never runs off the end.
        const auto* raw = reinterpret_cast<const unsigned char*>(bstr);
        EXPECT_EQ(raw[bytes.size()], 0);
        EXPECT_EQ(raw[bytes.size() + 1], 0);
        SysFreeString(bstr);
    }
}

TEST(Bstr, WideStringsKnowTheirLengthWithEmbeddedNuls) {
    BSTR plain = SysAllocString(u"h\u00E9llo");
    EXPECT_EQ(SysStringLen(plain), 5u);
    EXPECT_EQ(SysStringByteLen(plain), 10u);
    EXPECT_EQ(BstrView(plain), u"h\u00E9llo");

    BSTR withNul = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(SysStringLen(withNul), 3u);
    EXPECT_EQ(BstrView(withNul), std::u16string_view(u"a\0b", 3));

    BSTR zeroed = SysAllocStringLen(nullptr, 3);
    EXPECT_EQ(BstrView(zeroed), std::u16string_view(u"\0\0\0", 3));
    // A null source with a byte length gives that many zero bytes.
    BSTR zeroedBytes = SysAllocStringByteLen(nullptr, 5);
    EXPECT_EQ(BytesFromBstr(zeroedBytes), std::string(5, '\0'));

    // A null source makes no string, every length or byte read of a null BSTR answers zero or
    // empty, and freeing null is allowed.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    EXPECT_EQ(BytesFromBstr(nullptr), "");
    SysFreeString(nullptr);

    for (BSTR b : {plain, withNul, zeroed, zeroedBytes}) SysFreeString(b);
}

TEST(Bstr, AnsiTextConvertsThroughWindows1252) {
    BSTR bstr = BstrFromAnsi("Caf\xE9 \x80");
    EXPECT_EQ(BstrView(bstr), u"Caf\u00E9 \u20AC");
    EXPECT_EQ(AnsiFromBstr(bstr), "Caf\xE9 \x80");
    SysFreeString(bstr);

    BSTR foreign = SysAllocString(u"a\u4E2Db");
    // A character with no Windows-1252 byte comes back as "?".
    EXPECT_EQ(AnsiFromBstr(foreign), "a?b");
    SysFreeString(foreign);
}

}  // namespace
}  // namespace ole
