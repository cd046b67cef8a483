#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/tests/gdi_canvas.h"

namespace win {
namespace {

// Colours with every bit pattern mixed, so that each raster code shows in every channel.
constexpr COLORREF kDest = RGB(0x12, 0xF0, 0x5A);
constexpr COLORREF kSource = RGB(0x3C, 0x0F, 0xA5);
constexpr COLORREF kPattern = RGB(0x66, 0x99, 0xC3);
constexpr COLORREF kMask = 0xFFFFFF;

struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF expected;
};

const RopCase kRopCases[] = {
    {"SRCCOPY", SRCCOPY, kSource},
    {"SRCINVERT", SRCINVERT, kSource ^ kDest},
    {"SRCAND", SRCAND, kSource& kDest},
    {"SRCPAINT", SRCPAINT, kSource | kDest},
    {"SRCERASE", SRCERASE, kSource & ~kDest& kMask},
    {"NOTSRCCOPY", NOTSRCCOPY, ~kSource& kMask},
    {"NOTSRCERASE", NOTSRCERASE, ~(kSource | kDest) & kMask},
    {"MERGECOPY", MERGECOPY, kSource& kPattern},
    {"MERGEPAINT", MERGEPAINT, (~kSource | kDest) & kMask},
    {"PATCOPY", PATCOPY, kPattern},
    {"PATINVERT", PATINVERT, kPattern ^ kDest},
    {"PATPAINT", PATPAINT, (kPattern | ~kSource | kDest) & kMask},
    {"DSTINVERT", DSTINVERT, ~kDest& kMask},
    {"BLACKNESS", BLACKNESS, 0},
    {"WHITENESS", WHITENESS, kMask},
};

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Each raster code combines brush, source and destination pixels as its truth table says, only
// inside the destination rectangle.
TEST(RasterOps, BitBltCombinesPatternSourceAndDestination) {
    testing::Canvas source(4, 4);
    Fill(source.dc(), {0, 0, 4, 4}, kSource);
    for (const RopCase& c : kRopCases) {
        testing::Canvas dest(4, 4);
        Fill(dest.dc(), {0, 0, 4, 4}, kDest);
        HBRUSH brush = CreateSolidBrush(kPattern);
        HGDIOBJ old = SelectObject(dest.dc(), brush);
        ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, 2, 2, source.dc(), 0, 0, c.rop)) << c.name;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
                EXPECT_EQ(GetPixel(dest.dc(), x, y), inside ? c.expected : kDest)
                    << c.name << " at " << x << "," << y;
            }
        }
        SelectObject(dest.dc(), old);
        DeleteObject(brush);
    }
}

TEST(RasterOps, PatBltTakesOnlyCodesWithoutSource) {
    testing::Canvas dest(3, 3);
    Fill(dest.dc(), {0, 0, 3, 3}, kDest);
    HBRUSH brush = CreateSolidBrush(kPattern);
    HGDIOBJ old = SelectObject(dest.dc(), brush);
    EXPECT_FALSE(PatBlt(dest.dc(), 0, 0, 3, 3, SRCCOPY));
    EXPECT_TRUE(PatBlt(dest.dc(), 0, 0, 2, 1, PATINVERT));
    EXPECT_EQ(GetPixel(dest.dc(), 1, 0), kPattern ^ kDest);
    EXPECT_EQ(GetPixel(dest.dc(), 2, 0), kDest);
    EXPECT_TRUE(PatBlt(dest.dc(), 0, 0, 2, 1, PATINVERT));
    EXPECT_EQ(GetPixel(dest.dc(), 1, 0), kDest);
    SelectObject(dest.dc(), old);
    DeleteObject(brush);
}

TEST(RasterOps, InvertRectTwiceRestoresThePixels) {
    testing::Canvas canvas(60, 30);
    Fill(canvas.dc(), {5, 5, 40, 20}, RGB(200, 30, 90));
    TextOut(canvas.dc(), 2, 2, "Kelvor", 6);
    const auto before = canvas.Pixels();
    const RECT rect{3, 4, 50, 25};
    ASSERT_TRUE(InvertRect(canvas.dc(), &rect));
    const auto inverted = canvas.Pixels();
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            const size_t i = static_cast<size_t>(y * 60 + x);
            const bool inside = x >= 3 && x < 50 && y >= 4 && y < 25;
            ASSERT_EQ(inverted[i], inside ? ~before[i] & kMask : before[i]) << x << "," << y;
        }
    }
    InvertRect(canvas.dc(), &rect);
    EXPECT_EQ(canvas.Pixels(), before);
}

// A monochrome source paints its black in the text colour and its white in the background
// colour; a colour source blitted to a monochrome bitmap turns the background colour white.
TEST(RasterOps, MonochromeBitmapsConvertThroughTextAndBackgroundColours) {
    const unsigned char bits[] = {0x40, 0x00};  // black, white
    HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
    HDC monoDc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldMono = SelectObject(monoDc, mono);
    testing::Canvas colour(2, 1);
    SetTextColor(colour.dc(), RGB(255, 0, 0));
    SetBkColor(colour.dc(), RGB(0, 0, 255));
    BitBlt(colour.dc(), 0, 0, 2, 1, monoDc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(colour.dc(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(colour.dc(), 1, 0), RGB(0, 0, 255));

    Fill(colour.dc(), {0, 0, 1, 1}, RGB(10, 20, 30));
    Fill(colour.dc(), {1, 0, 2, 1}, RGB(0, 0, 255));
    BitBlt(monoDc, 0, 0, 2, 1, colour.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(monoDc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(monoDc, 1, 0), RGB(255, 255, 255));

    // Text drawn on a monochrome bitmap stays black and white.
    HBITMAP wide = CreateBitmap(60, 20, 1, 1, nullptr);
    SelectObject(monoDc, wide);
    TextOut(monoDc, 2, 2, "Kelvor", 6);
    int black = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            const COLORREF c = GetPixel(monoDc, x, y);
            ASSERT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << x << "," << y;
            black += c == RGB(0, 0, 0);
        }
    }
    EXPECT_GT(black, 10);
    SelectObject(monoDc, oldMono);
    DeleteObject(mono);
    DeleteObject(wide);
    DeleteDC(monoDc);
}

TEST(RasterOps, StretchBltScalesAndBlitOntoItselfMovesAsAWhole) {
    testing::Canvas source(2, 1);
    Fill(source.dc(), {0, 0, 1, 1}, RGB(255, 0, 0));
    Fill(source.dc(), {1, 0, 2, 1}, RGB(0, 255, 0));
    testing::Canvas dest(8, 2);
    ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 8, 2, source.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(dest.dc(), 3, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dest.dc(), 4, 0), RGB(0, 255, 0));

    // Overlapping copy within one bitmap, as scrolling does.
    BitBlt(dest.dc(), 2, 0, 6, 2, dest.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dest.dc(), 5, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dest.dc(), 6, 0), RGB(0, 255, 0));
}

TEST(RasterOps, PatternBrushTilesFromTheDeviceOrigin) {
    const unsigned char bits[] = {0x80, 0, 0x00, 0};  // 2 x 2 rows of 16 bits: white, black / black, black
    HBITMAP tile = CreateBitmap(2, 2, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(tile);
    testing::Canvas canvas(4, 4);
    const RECT all{0, 0, 4, 4};
    FillRect(canvas.dc(), &all, brush);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), RGB(0, 0, 0));
    DeleteObject(brush);
    DeleteObject(tile);
}

// A DIB section's memory and the drawing on it are one: what the caller writes shows when the
// bitmap is drawn, and what is drawn shows in the memory.
TEST(Dibs, DibSectionMemoryAndDrawingStayInStep) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* memory = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    auto* bits = static_cast<unsigned char*>(memory);
    bits[0] = 0xFF;  // bottom row, first pixel: blue (rows are bottom-up, stored blue-green-red)
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    testing::Dot(dc, 2, 0, RGB(1, 2, 3));
    const size_t stride = 12;  // 9 bytes padded to 4
    EXPECT_EQ(bits[stride + 6], 3);
    EXPECT_EQ(bits[stride + 7], 2);
    EXPECT_EQ(bits[stride + 8], 1);
    BITMAP described{};
    ASSERT_EQ(GetObject(dib, sizeof described, &described), static_cast<int>(sizeof described));
    EXPECT_EQ(described.bmBits, memory);
    EXPECT_EQ(described.bmWidthBytes, 12);
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
}

// Drawing on a DIB section of 8 bits writes indexes into the caller's own colour table.
TEST(Dibs, PalettedDibSectionKeepsItsColourTable) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[3];
    } info{{sizeof(BITMAPINFOHEADER), 4, 1, 1, 8, BI_RGB, 0, 0, 0, 3, 0},
           {{255, 255, 255, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}}};  // white, red, blue
    void* memory = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                   &memory, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    testing::Dot(dc, 1, 0, RGB(250, 0, 0));
    testing::Dot(dc, 2, 0, RGB(0, 0, 255));
    testing::Dot(dc, 3, 0, RGB(255, 255, 255));
    const auto* bits = static_cast<const unsigned char*>(memory);
    EXPECT_EQ(bits[1], 1);
    EXPECT_EQ(bits[2], 2);
    EXPECT_EQ(bits[3], 0);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
}

TEST(Dibs, PalettedDibsDrawAndReadBack) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info{{sizeof(BITMAPINFOHEADER), 2, -2, 1, 8, BI_RGB, 0, 0, 0, 2, 0}, {{0, 0, 255, 0}, {0, 255, 0, 0}}};
    const unsigned char bits[] = {0, 1, 0, 0, 1, 1, 0, 0};  // top-down rows of 2 padded to 4
    testing::Canvas canvas(4, 4);
    const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(&info);
    EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits, bitmapInfo, DIB_RGB_COLORS, SRCCOPY),
              2);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 3), RGB(0, 255, 0));

    std::vector<unsigned char> out(4 * 4 * 3);
    BITMAPINFO query{};
    query.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    ASSERT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 4, out.data(), &query, DIB_RGB_COLORS), 4);
    // Bottom-up: the first row in memory is the bottom one, green then green.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 255);
    EXPECT_EQ(out[2], 0);
}

// A DIB drawn whole is decoded only where the destination shows; the pixels are those of the same
// DIB made a bitmap and stretched, for both row orders, scaled up and down, partly off the canvas
// and clipped.
TEST(Dibs, StretchedDibDrawsLikeItsBitmapWhereverItShows) {
    constexpr int kWidth = 37, kHeight = 53;
    std::vector<unsigned char> bits((kWidth * 3 + 3) / 4 * 4 * kHeight);  // rows padded to 4 bytes
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<unsigned char>(i * 7 + i / 97);
    struct Place {
        int x, y, width, height;
        RECT clip;
    };
    for (LONG height : {LONG{kHeight}, LONG{-kHeight}}) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        for (const Place& p :
             {Place{3, 4, 37, 53, {0, 0, 60, 60}}, Place{-20, -70, 90, 160, {5, 9, 41, 30}},
              Place{10, 2, 20, 17, {0, 0, 60, 60}}, Place{-5, 30, 70, 200, {0, 0, 60, 60}}}) {
            testing::Canvas direct(60, 60), viaBitmap(60, 60);
            for (testing::Canvas* canvas : {&direct, &viaBitmap}) {
                IntersectClipRect(canvas->dc(), p.clip.left, p.clip.top, p.clip.right, p.clip.bottom);
            }
            // Of the source, a part that starts a few rows and columns in.
            EXPECT_EQ(StretchDIBits(direct.dc(), p.x, p.y, p.width, p.height, 2, 3, kWidth - 4, kHeight - 6,
                                    bits.data(), &info, DIB_RGB_COLORS, SRCCOPY),
                      kHeight);
            HBITMAP bitmap =
                CreateDIBitmap(viaBitmap.dc(), &info.bmiHeader, CBM_INIT, bits.data(), &info, DIB_RGB_COLORS);
            HDC memory = CreateCompatibleDC(viaBitmap.dc());
            HGDIOBJ old = SelectObject(memory, bitmap);
            // The DIB's rectangle counts rows from the bottom of a bottom-up DIB.
            const int top = height > 0 ? kHeight - 3 - (kHeight - 6) : 3;
            StretchBlt(viaBitmap.dc(), p.x, p.y, p.width, p.height, memory, 2, top, kWidth - 4, kHeight - 6,
                       SRCCOPY);
            SelectObject(memory, old);
            DeleteDC(memory);
            DeleteObject(bitmap);
            EXPECT_EQ(direct.Pixels(), viaBitmap.Pixels())
                << "height " << height << " at " << p.x << "," << p.y;
            EXPECT_LT(direct.Inked(), 3600);
        }
    }
}

// Bands of a bottom-up DIB handed over one at a time draw only their own rows.
TEST(Dibs, SetDIBitsToDeviceDrawsTheBandsItIsGiven) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const DWORD rows[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x000000};  // bottom row first
    testing::Canvas canvas(1, 4);
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 1, 4, 0, 0, 2, 2, &rows[2], &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(0, 0, 0));  // DIB row 3
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 2), RGB(255, 255, 255));  // not handed over yet
    SetDIBitsToDevice(canvas.dc(), 0, 0, 1, 4, 0, 0, 0, 2, &rows[0], &info, DIB_RGB_COLORS);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 2), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 3), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 1), RGB(255, 0, 0));
}

// Old-style DIBs (a 12-byte header, three-byte colours) are read like the others.
TEST(Dibs, CoreHeaderDibsAreRead) {
    const unsigned char packed[] = {
        12,   0, 0,   0, 2,   0, 1, 0, 1, 0, 1, 0,  // BITMAPCOREHEADER: 2 x 1, 1 bit
        0,    0, 255, 0, 255, 0,                    // red, green as blue-green-red
        0x40, 0, 0,   0,                            // pixels 0 and 1
    };
    const auto* info = reinterpret_cast<const BITMAPINFO*>(packed);
    testing::Canvas canvas(2, 1);
    HBITMAP bitmap =
        CreateDIBitmap(canvas.dc(), &info->bmiHeader, CBM_INIT, packed + 18, info, DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(Dibs, MalformedHeadersAreRefused) {
    const unsigned char bits[64] = {};
    BITMAPINFO info{};
    const BITMAPINFOHEADER bad[] = {
        {sizeof(BITMAPINFOHEADER), 0, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0},
        {sizeof(BITMAPINFOHEADER), 4, 0, 1, 24, BI_RGB, 0, 0, 0, 0, 0},
        {sizeof(BITMAPINFOHEADER), 4, 4, 1, 7, BI_RGB, 0, 0, 0, 0, 0},
        {sizeof(BITMAPINFOHEADER), 4, 4, 1, 8, 1 /* run-length */, 0, 0, 0, 0, 0},
        {sizeof(BITMAPINFOHEADER), 0x7FFFFFFF, 0x7FFFFFFF, 1, 32, BI_RGB, 0, 0, 0, 0, 0},
        {20, 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0},
    };
    testing::Canvas canvas(4, 4);
    for (const auto& header : bad) {
        info.bmiHeader = header;
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
        EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 4, 4, 0, 0, 4, 4, bits, &info, DIB_RGB_COLORS, SRCCOPY),
                  0);
    }
    EXPECT_EQ(canvas.Inked(), 0);
}

// A bitmap made from a DIB of one byte a pixel keeps that DIB and is read from it where it shows:
// blitted, stretched, clipped, through other raster codes and read back in bands, its pixels are
// those of the same picture made from 24-bit bits; drawn into, it keeps what was drawn.
TEST(Dibs, PalettedBitmapDrawsAndReadsBackLikeItsTrueColourTwin) {
    constexpr int kWidth = 29, kHeight = 41;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } paletted{};
    for (int i = 0; i < 256; ++i) {
        paletted.colors[i] = {static_cast<BYTE>(i * 5), static_cast<BYTE>(255 - i),
                              static_cast<BYTE>(i * 3 + 1), 0};
    }
    constexpr std::size_t kStride24 = (kWidth * 3 + 3) / 4 * 4;
    for (const WORD depth : {WORD{8}, WORD{4}, WORD{1}}) {
        // Pixel x of the DIB's row y in memory takes colour indexAt(x, y).
        const auto indexAt = [depth](int x, int y) { return (x * 11 + y * 7 + (x * y) % 13) % (1 << depth); };
        const std::size_t stride = (kWidth * depth + 31) / 32 * 4;
        std::vector<unsigned char> indexes(stride * kHeight), rgb(kStride24 * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int index = indexAt(x, y);
                const int perByte = 8 / depth, shift = (perByte - 1 - x % perByte) * depth;
                indexes[y * stride + x / perByte] |= static_cast<unsigned char>(index << shift);
                const RGBQUAD& c = paletted.colors[index];
                rgb[y * kStride24 + x * 3] = c.rgbBlue;
                rgb[y * kStride24 + x * 3 + 1] = c.rgbGreen;
                rgb[y * kStride24 + x * 3 + 2] = c.rgbRed;
            }
        }
        struct Place {
            int x, y, width, height;
            RECT clip;
            DWORD rop;
        };
        const Place places[] = {
            {3, 4, kWidth, kHeight, {0, 0, 50, 50}, SRCCOPY},
            {-9, -6, kWidth, kHeight, {0, 0, 50, 50}, SRCCOPY},
            {-20, -30, 90, 120, {5, 9, 41, 30}, SRCCOPY},
            {10, 2, 11, 17, {0, 0, 50, 50}, SRCCOPY},
            {2, 2, 40, 9, {0, 0, 50, 50}, SRCINVERT},
            {-5, 30, 70, 200, {0, 0, 50, 50}, MERGECOPY},
        };
        for (LONG height : {LONG{kHeight}, LONG{-kHeight}}) {
            paletted.header = {sizeof(BITMAPINFOHEADER), kWidth, height, 1, depth, BI_RGB, 0, 0, 0, 0, 0};
            BITMAPINFO trueColour{};
            trueColour.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
            const auto* palettedInfo = reinterpret_cast<const BITMAPINFO*>(&paletted);
            HBITMAP packed = CreateDIBitmap(nullptr, &paletted.header, CBM_INIT, indexes.data(), palettedInfo,
                                            DIB_RGB_COLORS);
            HBITMAP twin = CreateDIBitmap(nullptr, &trueColour.bmiHeader, CBM_INIT, rgb.data(), &trueColour,
                                          DIB_RGB_COLORS);
            ASSERT_NE(packed, nullptr);
            BITMAP size{};
            ASSERT_NE(GetObject(packed, sizeof size, &size), 0);
            EXPECT_EQ(size.bmWidth, kWidth);
            EXPECT_EQ(size.bmHeight, kHeight);
            for (const Place& p : places) {
                testing::Canvas fromPacked(50, 50), fromTwin(50, 50);
                for (auto [canvas, bitmap] : {std::pair{&fromPacked, packed}, std::pair{&fromTwin, twin}}) {
                    IntersectClipRect(canvas->dc(), p.clip.left, p.clip.top, p.clip.right, p.clip.bottom);
                    HBRUSH brush = CreateSolidBrush(RGB(0x66, 0x99, 0xC3));
                    HGDIOBJ oldBrush = SelectObject(canvas->dc(), brush);
                    HDC memory = CreateCompatibleDC(canvas->dc());
                    HGDIOBJ old = SelectObject(memory, bitmap);
                    if (p.width == kWidth && p.height == kHeight) {
                        BitBlt(canvas->dc(), p.x, p.y, p.width, p.height, memory, 0, 0, p.rop);
                    } else {
                        StretchBlt(canvas->dc(), p.x, p.y, p.width, p.height, memory, 1, 2, kWidth - 3,
                                   kHeight - 5, p.rop);
                    }
                    SelectObject(memory, old);
                    DeleteDC(memory);
                    SelectObject(canvas->dc(), oldBrush);
                    DeleteObject(brush);
                }
                EXPECT_EQ(fromPacked.Pixels(), fromTwin.Pixels())
                    << depth << " bits, height " << height << " at " << p.x << "," << p.y;
            }
            // Read back in bands of rows, in both row orders and with and without a colour table.
            for (WORD bits : {WORD{24}, WORD{32}, WORD{8}}) {
                for (LONG order : {LONG{1}, LONG{-1}}) {
                    struct {
                        BITMAPINFOHEADER header;
                        RGBQUAD colors[256];
                    } query[2]{};
                    std::vector<unsigned char> out[2];
                    HBITMAP bitmaps[2] = {packed, twin};
                    for (int i = 0; i < 2; ++i) {
                        query[i].header = {sizeof(BITMAPINFOHEADER),
                                           kWidth,
                                           order * kHeight,
                                           1,
                                           bits,
                                           BI_RGB,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0};
                        const std::size_t stride = (kWidth * bits / 8 + 3) / 4 * 4;
                        out[i].assign(stride * kHeight, 0xEE);
                        auto* info = reinterpret_cast<BITMAPINFO*>(&query[i]);
                        for (int first = 0; first < kHeight; first += 16) {
                            EXPECT_EQ(GetDIBits(nullptr, bitmaps[i], static_cast<UINT>(first), 16,
                                                out[i].data() + stride * static_cast<std::size_t>(first),
                                                info, DIB_RGB_COLORS),
                                      std::min(16, kHeight - first));
                        }
                    }
                    EXPECT_EQ(out[0], out[1]) << bits << " bits, order " << order;
                }
            }
            // Drawn into, the bitmap shows what was drawn over its own pixels.
            HDC memory = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(memory, packed);
            testing::Dot(memory, 4, 5, RGB(1, 2, 3));
            EXPECT_EQ(GetPixel(memory, 4, 5), RGB(1, 2, 3));
            // Rows of the DIB run from the bottom when its height is positive: either way the pixel is image
            // row 6.
            const RGBQUAD& kept = paletted.colors[indexAt(4, height > 0 ? kHeight - 1 - 6 : 6)];
            EXPECT_EQ(GetPixel(memory, 4, 6), RGB(kept.rgbRed, kept.rgbGreen, kept.rgbBlue));
            SelectObject(memory, old);
            DeleteDC(memory);
            DeleteObject(packed);
            DeleteObject(twin);
        }
    }
}

}  // namespace
}  // namespace win
