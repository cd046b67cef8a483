#include <gtest/gtest.h>

#include "picture/gif_reader.h"
#include "picture/tests/picture_fixture.h"

using namespace win;

namespace {

HBITMAP LoadGif(const std::string& path, int* colors = nullptr) {
    GifReader reader;
    HBITMAP bitmap = reader.LoadBitmap(path.c_str());
    if (colors) {
        HPALETTE palette = reader.CreatePalette();
        *colors = PaletteSize(palette);
        DeleteObject(palette);
    }
    return bitmap;
}

}  // namespace

TEST(GifReader, DecodesThePixelsTopRowFirst) {
    HBITMAP bitmap = LoadGif(DataPath("plain.gif"));
    ASSERT_NE(bitmap, nullptr);
    const COLORREF expected[2][4] = {{RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                     {RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0), RGB(0, 0, 0)}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(BitmapPixel(bitmap, x, y), expected[y][x]) << x << "," << y;
    }
    DeleteObject(bitmap);
}

TEST(GifReader, InterlacedRowsLandInTheirPasses) {
    // Each row of the file carries its own row number as colour; the passes must put it back there.
    HBITMAP bitmap = LoadGif(DataPath("interlaced.gif"));
    ASSERT_NE(bitmap, nullptr);
    for (int row = 0; row < 10; ++row) {
        const BYTE grey = static_cast<BYTE>(row * 16);
        EXPECT_EQ(BitmapPixel(bitmap, 0, row), RGB(grey, grey, grey)) << row;
    }
    DeleteObject(bitmap);
}

TEST(GifReader, LocalColourTableWinsOverTheGlobalOne) {
    int colors = 0;
    HBITMAP bitmap = LoadGif(DataPath("local.gif"), &colors);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(colors, 16);
    EXPECT_EQ(BitmapPixel(bitmap, 0, 0), RGB(254, 0, 1));
    EXPECT_EQ(BitmapPixel(bitmap, 1, 0), RGB(240, 0, 15));
    DeleteObject(bitmap);
}

TEST(GifReader, CodeBeyondTheNextFreeEntryDecodesLikeTheEqualCase) {
    HBITMAP bitmap = LoadGif(DataPath("exceed.gif"));
    ASSERT_NE(bitmap, nullptr);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(BitmapPixel(bitmap, x, 0), RGB(255, 0, 0)) << x;
    DeleteObject(bitmap);
}

TEST(GifReader, RefusesWhatItDoesNotRead) {
    for (const char* name : {"transparent.gif", "badcodesize.gif", "rgb24.bmp", "missing.gif"}) {
        EXPECT_EQ(LoadGif(DataPath(name)), nullptr) << name;
    }
}

TEST(GifReader, FileCutShortKeepsWhatWasDecodedAndNeverReadsPast) {
    const std::string whole = ReadFileBytes(DataPath("plain.gif"));
    // Up to the end of the colour table and image descriptor the file is refused; after that the image
    // keeps what its data gave.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        HBITMAP bitmap = LoadGif(TruncatedCopy("plain.gif", cut));
        EXPECT_EQ(bitmap != nullptr, cut >= 36) << cut;
        DeleteObject(bitmap);
    }
    HBITMAP partial = LoadGif(TruncatedCopy("plain.gif", 42));
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(BitmapPixel(partial, 1, 0), RGB(255, 0, 0));
    DeleteObject(partial);
}

// A header that claims a 16,384 by 16,384 image (a gigabyte once drawable) is refused before anything is
// allocated; data that runs on past the image's last row, without an end code, is not decoded.
TEST(GifReader, HugeImagesAreRefusedAndDecodingEndsWithTheLastRow) {
    EXPECT_EQ(LoadGif(DataPath("huge.gif")), nullptr);
    HBITMAP bitmap = LoadGif(DataPath("endless.gif"));
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
}
