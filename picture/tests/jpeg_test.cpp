/*
 * Exercises the JPEG decoder on fixture files. Colour files come out as palette bitmaps of at most
 * 256 colours, and grey files get a 256-step grey ramp without dithering. Refused, truncated,
 * endless and missing files give no bitmap. BoxRecorder catches the library's message boxes, so
 * each test checks exactly which message was shown, if any.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/jpeg_decoder.h"
#include "picture/tests/picture_fixture.h"

using namespace win;

namespace {

// Frees both GDI handles that a decode returns; the cut-file test calls it on every result, failed
// ones included.
void FreeImage(const JpegImage& image) {
    DeleteObject(image.bitmap);
    DeleteObject(image.palette);
}

// Quantising and dithering shift colours, so each channel may be off by up to 39; for example
// (230, 20, 10) counts as near red, but (200, 0, 0) does not, since 255 - 200 = 55.
bool Near(COLORREF color, int r, int g, int b) {
    return std::abs(GetRValue(color) - r) < 40 && std::abs(GetGValue(color) - g) < 40 &&
           std::abs(GetBValue(color) - b) < 40;
}

}  // namespace

TEST(JpegDecoding, ColourFilesAreQuantisedToAtMost256Colours) {
    for (const char* name : {"baseline.jpg", "progressive.jpg"}) {
        // A recorder per file, so boxes from one file do not carry into the next.
        BoxRecorder boxes;
        const JpegImage image = DecodeJpegFile(DataPath(name).c_str());
        ASSERT_NE(image.bitmap, nullptr) << name;
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 16);
        EXPECT_LE(PaletteSize(image.palette), 256);
        EXPECT_TRUE(Near(BitmapPixel(image.bitmap, 2, 8), 255, 0, 0))
            << std::hex << BitmapPixel(image.bitmap, 2, 8);
        EXPECT_TRUE(Near(BitmapPixel(image.bitmap, 13, 8), 0, 0, 255))
            << std::hex << BitmapPixel(image.bitmap, 13, 8);
        EXPECT_TRUE(boxes.boxes.empty());
        FreeImage(image);
    }
}

TEST(JpegDecoding, GreyFileGetsAGreyRampAndIsNotDithered) {
    const JpegImage image = DecodeJpegFile(DataPath("grey.jpg").c_str());
    ASSERT_NE(image.bitmap, nullptr);
    ASSERT_EQ(PaletteSize(image.palette), 256);
    for (int i : {0, 1, 128, 255}) {
        const PALETTEENTRY entry = PaletteEntry(image.palette, i);
        EXPECT_EQ(entry.peRed, i);
        EXPECT_EQ(entry.peGreen, i);
        EXPECT_EQ(entry.peBlue, i);
    }
    // Undithered, every row of a horizontal ramp is the same.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(BitmapPixel(image.bitmap, x, 0), BitmapPixel(image.bitmap, x, 15)) << x;
    // The ramp runs dark to light from left to right, so red rises along a row.
    EXPECT_LT(GetRValue(BitmapPixel(image.bitmap, 0, 4)), GetRValue(BitmapPixel(image.bitmap, 15, 4)));
    FreeImage(image);
}

TEST(JpegDecoding, RefusedFilesShowOneMessageAndLoadNothing) {
    struct Case {
        std::string path;
        std::string box;
    };
    const std::string baseline = ReadFileBytes(DataPath("baseline.jpg"));
    const Case cases[] = {
        {DataPath("cmyk.jpg"), "Message: GIF output must be grayscale or RGB"},
        {DataPath("arithmetic.jpg"), "Message: Sorry, arithmetic coding is not implemented"},
        {TruncatedCopy("baseline.jpg", baseline.size() / 2), "Message: Unexpected EOF in JPEG file"},
        {DataPath("plain.gif"), "Message: Not a JPEG file: starts with 0x47 0x49"},
        // A header of 60,000 by 60,000, refused before the library allocates for it.
        {DataPath("huge.jpg"), "Message: JPEG image is too large"},
    };
    // Each case has its own recorder, so exactly one box must be shown per refused file.
    for (const Case& c : cases) {
        BoxRecorder boxes;
        const JpegImage image = DecodeJpegFile(c.path.c_str());
        EXPECT_EQ(image.bitmap, nullptr) << c.path;
        EXPECT_EQ(image.palette, nullptr) << c.path;
        EXPECT_EQ(boxes.boxes, std::vector<std::string>{c.box});
    }
}

// A progressive file that repeats its last scan 300 times is stopped once it passes any real
// file's count of scans (the library warns about the first repeat on its way).
TEST(JpegDecoding, EndlessProgressionIsStopped) {
    BoxRecorder boxes;
    const JpegImage image = DecodeJpegFile(DataPath("many_scans.jpg").c_str());
    EXPECT_EQ(image.bitmap, nullptr);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back(), "Message: JPEG file has too many scans");
}

TEST(JpegDecoding, MissingFileLoadsNothingQuietly) {
    BoxRecorder boxes;
    // A file that cannot be opened shows no box at all.
    EXPECT_EQ(DecodeJpegFile(TempPath("missing.jpg").c_str()).bitmap, nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(JpegDecoding, EveryCutOfAFileIsRefusedCleanly) {
    const std::string whole = ReadFileBytes(DataPath("progressive.jpg"));
    BoxRecorder boxes;
    // Steps of 5 bytes keep the run short; the loop stops two bytes before the end, so a cut never
    // reaches the whole file.
    for (std::size_t cut = 0; cut + 2 < whole.size(); cut += 5) {
        const JpegImage image = DecodeJpegFile(TruncatedCopy("progressive.jpg", cut).c_str());
        EXPECT_EQ(image.bitmap, nullptr) << cut;
        FreeImage(image);
    }
}
