/*
 * Exercises the BMP and placeable-metafile readers against fixture files and against byte-edited
 * copies written to temporary paths. LoadDib opens a file into a global DIB block, builds a
 * palette from it, then builds a bitmap with that palette, and frees the block. The tests then own
 * the bitmap and palette and delete both. Other tests cover the round trip back into a DIB,
 * refusal of cut, foreign, inconsistent or oversized files, header sizing, and metafile extents.
 */
#include <gtest/gtest.h>

#include "picture/dib.h"
#include "picture/file_io.h"
#include "picture/global_lock.h"
#include "picture/tests/picture_fixture.h"
#include "platform/win/metafile.h"

using namespace win;

namespace {

// The palette is null for a true-colour file, as the 24-bit test checks; the caller deletes
// whichever handles are set.
struct LoadedDib {
    HPALETTE palette;
    HBITMAP bitmap;
};

// The palette is made first because BitmapFromDib takes it. The tests use both handles after the
// DIB block is freed.
LoadedDib LoadDib(const std::string& path) {
    HGLOBAL dib = OpenDibFile(path.c_str());
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_NE(dib, nullptr) << path;
    HPALETTE palette = CreateDibPalette(dib);
    HBITMAP bitmap = BitmapFromDib(dib, palette);
    GlobalFree(dib);
    return {palette, bitmap};
}

}  // namespace

TEST(BitmapFiles, CoreHeaderTakesItsPaletteFromThreeByteEntries) {
    const LoadedDib dib = LoadDib(DataPath("core8.bmp"));
    ASSERT_EQ(PaletteSize(dib.palette), 256);
    const PALETTEENTRY entry = PaletteEntry(dib.palette, 3);
    EXPECT_EQ(entry.peRed, 3);
    EXPECT_EQ(entry.peGreen, 252);
    EXPECT_EQ(entry.peBlue, 0);
    // The file stores its bottom row first: indexes 3 and 4 are on top.
    EXPECT_EQ(BitmapPixel(dib.bitmap, 0, 0), RGB(3, 252, 0));
    EXPECT_EQ(BitmapPixel(dib.bitmap, 1, 1), RGB(2, 253, 0));
    DeleteObject(dib.bitmap);
    DeleteObject(dib.palette);
}

TEST(BitmapFiles, UsedColourCountSizesThePalette) {
    const LoadedDib dib = LoadDib(DataPath("used20.bmp"));
    EXPECT_EQ(PaletteSize(dib.palette), 20);
    EXPECT_EQ(BitmapPixel(dib.bitmap, 2, 0), RGB(200, 0, 190));
    DeleteObject(dib.bitmap);
    DeleteObject(dib.palette);
}

TEST(BitmapFiles, TrueColourBitmapHasNoPaletteAndRoundTripsThroughADib) {
    const LoadedDib dib = LoadDib(DataPath("rgb24.bmp"));
    EXPECT_EQ(dib.palette, nullptr);
    EXPECT_EQ(BitmapPixel(dib.bitmap, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(BitmapPixel(dib.bitmap, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(BitmapPixel(dib.bitmap, 0, 1), RGB(0, 0, 255));
    HGLOBAL again = DibFromBitmap(dib.bitmap, nullptr);
    ASSERT_NE(again, nullptr);
    HBITMAP copy = BitmapFromDib(again, nullptr);
    EXPECT_EQ(BitmapPixel(copy, 1, 1), RGB(0, 255, 0));
    GlobalFree(again);
    DeleteObject(copy);
    DeleteObject(dib.bitmap);
}

TEST(BitmapFiles, ShortOrForeignFilesGiveNothing) {
    const std::string whole = ReadFileBytes(DataPath("core8.bmp"));
    // Cuts at 0, 7, 14 and so on up to the file's size; each shorter copy must be refused.
    for (std::size_t cut = 0; cut < whole.size(); cut += 7) {
        EXPECT_EQ(OpenDibFile(TruncatedCopy("core8.bmp", cut).c_str()), nullptr) << cut;
    }
    EXPECT_EQ(OpenDibFile(DataPath("plain.gif").c_str()), nullptr);
    EXPECT_EQ(OpenDibFile(TempPath("missing.bmp").c_str()), nullptr);
}

TEST(BitmapFiles, HeaderThatPromisesMoreThanTheFileHoldsIsRefused) {
    // A 40 x 40 picture in a file with the bits of 2 x 2: no reader may run past the block.
    std::string bytes = ReadFileBytes(DataPath("rgb24.bmp"));
    // Offsets 18 and 22 are the low bytes of the info header's width and height, right after the
    // 14-byte file header.
    bytes[18] = 40;
    bytes[22] = 40;
    WriteFileBytes(TempPath("liar.bmp"), bytes);
    EXPECT_EQ(OpenDibFile(TempPath("liar.bmp").c_str()), nullptr);
    // A colour table longer than the room before the bits.
    bytes = ReadFileBytes(DataPath("used20.bmp"));
    // Offset 46 is the info header's used-colour count; 200 entries of 4 bytes need 800 bytes.
    bytes[46] = static_cast<char>(200);
    WriteFileBytes(TempPath("table.bmp"), bytes);
    EXPECT_EQ(OpenDibFile(TempPath("table.bmp").c_str()), nullptr);
}

// A file that truly holds every row of a picture too large for a plan is refused before it is
// decoded, however cheap its bits are to store: one bit a pixel, 8,192 by 2,049.
TEST(BitmapFiles, PictureLargerThanAPlanCanHoldIsRefused) {
    const auto bitmapFile = [](int width, int height) {
        // Rows are padded to whole 32-bit words: 8,192 pixels give 1,024 bytes, so 2,049 rows hold
        // 2,098,176 bytes of bits.
        const std::size_t rowBytes = (static_cast<std::size_t>(width) + 31) / 32 * 4;
        // 14-byte file header, 40-byte info header, then two 4-byte colour entries.
        const std::size_t bitsAt = 14 + 40 + 8;
        std::string bytes(bitsAt + rowBytes * static_cast<std::size_t>(height), '\0');
        const auto put = [&bytes](std::size_t at, std::uint32_t value, int size) {
            for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put(2, static_cast<std::uint32_t>(bytes.size()), 4);
        // The offset of the bits, then header size, width, height, planes (26) and bit count (28).
        put(10, bitsAt, 4);
        put(14, 40, 4);
        put(18, static_cast<std::uint32_t>(width), 4);
        put(22, static_cast<std::uint32_t>(height), 4);
        put(26, 1, 2);
        put(28, 1, 2);
        // The first colour stays all zero, which is black.
        put(bitsAt - 4, 0xFFFFFF, 4);  // the second colour white
        return bytes;
    };
    WriteFileBytes(TempPath("large.bmp"), bitmapFile(8192, 2049));
    EXPECT_EQ(OpenDibFile(TempPath("large.bmp").c_str()), nullptr);
    // 64 by 8 at one bit a pixel is small enough to load, so the refusal above comes from the size
    // alone.
    WriteFileBytes(TempPath("wide.bmp"), bitmapFile(64, 8));
    HGLOBAL dib = OpenDibFile(TempPath("wide.bmp").c_str());
    EXPECT_NE(dib, nullptr);
    GlobalFree(dib);
}

TEST(BitmapFiles, InfoHeaderSizesTheImageInWholeWords) {
    BITMAPINFOHEADER header;
    // The expectations show 32 bits stored as 24; 3 pixels take 9 bytes, padded to 12, times 2
    // rows gives 24.
    InitBitmapInfoHeader(&header, 3, 2, 32);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biSizeImage, 24u);
    // 3 bits become 4; 9 pixels take 36 bits, padded to 64, which is 8 bytes.
    InitBitmapInfoHeader(&header, 9, 1, 3);
    EXPECT_EQ(header.biBitCount, 4);
    EXPECT_EQ(header.biSizeImage, 8u);
}

TEST(PlaceableMetafiles, ExtentsFollowTheUnitsPerInch) {
    struct Case {
        const char* file;
        int x, y;
    };
    for (const Case& c : {Case{"halves.wmf", 2880, 1440}, Case{"halves576.wmf", 7200, 3600}}) {
        ole::PICTDESC desc{};
        ASSERT_EQ(ReadPlaceableMetafile(DataPath(c.file).c_str(), &desc), 1) << c.file;
        EXPECT_EQ(desc.picType, static_cast<UINT>(ole::PICTYPE_METAFILE));
        EXPECT_EQ(desc.wmf.xExt, c.x);
        EXPECT_EQ(desc.wmf.yExt, c.y);
        DeleteMetaFile(desc.wmf.hmeta);
    }
}

TEST(PlaceableMetafiles, ShortOrForeignFilesAreRefused) {
    const std::string whole = ReadFileBytes(DataPath("halves.wmf"));
    ole::PICTDESC desc{};
    // Every length is tried, not every seventh, so each field of the header is cut somewhere.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        EXPECT_EQ(ReadPlaceableMetafile(TruncatedCopy("halves.wmf", cut).c_str(), &desc), 0) << cut;
    }
    EXPECT_EQ(ReadPlaceableMetafile(DataPath("rgb24.bmp").c_str(), &desc), 0);
    std::string noUnits = whole;
    // Bytes 14 and 15 of a placeable header hold its units per inch; a zero there must be refused.
    noUnits[14] = noUnits[15] = 0;
    WriteFileBytes(TempPath("nounits.wmf"), noUnits);
    EXPECT_EQ(ReadPlaceableMetafile(TempPath("nounits.wmf").c_str(), &desc), 0);
}
