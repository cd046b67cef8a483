/*
 * Checks icon extraction from a file: the first image comes with colour and mask bitmaps, a second
 * index gives nothing, and every truncated or non-icon file gives no icon.
 */
#include <gtest/gtest.h>

#include "picture/tests/picture_fixture.h"
#include "platform/win/icon.h"

using namespace win;

TEST(IconFiles, FirstImageIsReadWithItsMask) {
    HICON icon = ExtractIcon(nullptr, DataPath("icon.ico").c_str(), 0);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_EQ(BitmapPixel(info.hbmColor, 2, 10), RGB(255, 0, 0));
    EXPECT_EQ(BitmapPixel(info.hbmColor, 12, 10), RGB(0, 0, 255));
    EXPECT_EQ(BitmapPixel(info.hbmMask, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(BitmapPixel(info.hbmMask, 8, 8), RGB(0, 0, 0));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // Index 1 finds nothing, since the fixture holds only one image.
    EXPECT_EQ(ExtractIcon(nullptr, DataPath("icon.ico").c_str(), 1), nullptr);
    EXPECT_TRUE(DestroyIcon(icon));
    // A handle that is already destroyed is refused the second time.
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST(IconFiles, ShortOrForeignFilesGiveNoIcon) {
    const std::string whole = ReadFileBytes(DataPath("icon.ico"));
    // Every prefix, from empty up to one byte short of the whole file, must be refused.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        EXPECT_EQ(ExtractIcon(nullptr, TruncatedCopy("icon.ico", cut).c_str(), 0), nullptr) << cut;
    }
    for (const char* name : {"rgb24.bmp", "plain.gif", "missing.ico"}) {
        EXPECT_EQ(ExtractIcon(nullptr, DataPath(name).c_str(), 0), nullptr) << name;
    }
}
