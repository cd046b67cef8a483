/*
 * Checks that text measured and drawn through the GDI text calls agrees with itself and with the
 * Qt painter's own layout. Each test builds a font from a LOGFONT, selects it into one or more
 * `testing::Canvas` device contexts, draws or measures, and compares whole canvases through
 * `Pixels()`, or compares metrics. Where the expected picture comes from Qt, `RealizeFont` is
 * given the same LOGFONT. Its `font`, `metrics` and `Width` then place each character from
 * `CharFromByte` on a `QImage`. Fonts are selected before any measuring or drawing and deselected
 * before `DeleteObject`.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/font.h"
#include "platform/win/gdi.h"
#include "platform/win/tests/gdi_canvas.h"

namespace win {
namespace {

// Starts from a value-initialised LOGFONT, so every field not set here is zero. Copying at most
// LF_FACESIZE - 1 bytes keeps the final zero, so a longer face name is cut short but still
// terminated. The caller owns the returned HFONT and deletes it.
HFONT MakeFont(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE italic = 0) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

// One font for the TextHalves suite; a negative height asks for the character height and a
// positive one for the cell height.
struct FontCase {
    const char* face;
    LONG height;
    LONG weight;
    BYTE italic;
};

class TextHalves : public ::testing::TestWithParam<FontCase> {};

// Drawing a string whole or as two pieces, the second placed at the first's measured width, gives
// the same pixels: measuring and painting agree, with no kerning between the pieces to lose.
TEST_P(TextHalves, StringDrawsLikeItsTwoHalvesPlacedAtTheMeasuredWidth) {
    const FontCase c = GetParam();
    // Holds pairs such as "AV" and "Wo" that a kerning layout would tighten, plus bytes above
    // 0x7F, so the byte-to-character mapping is exercised too.
    const std::string text = "AVATAR Wolf Type, fly: Kelvor 1234 \xE9t\xE9 \x80";
    HFONT font = MakeFont(c.face, c.height, c.weight, c.italic);
    testing::Canvas whole(900, 90);
    HGDIOBJ oldWhole = SelectObject(whole.dc(), font);
    SetBkMode(whole.dc(), TRANSPARENT);
    ASSERT_TRUE(TextOut(whole.dc(), 5, 10, text.data(), static_cast<int>(text.size())));
    // More than 50 inked pixels shows the reference string really drew, so two blank canvases
    // cannot pass the comparison below.
    EXPECT_GT(whole.Inked(), 50);
    // Splits after the first character, the second, the seventh, the middle and before the last.
    // Split 1, for example, draws "A" alone and then "VATAR…" at x = 5 plus the width of "A".
    for (size_t split : {size_t{1}, size_t{2}, size_t{7}, text.size() / 2, text.size() - 1}) {
        testing::Canvas halves(900, 90);
        HGDIOBJ oldHalves = SelectObject(halves.dc(), font);
        SetBkMode(halves.dc(), TRANSPARENT);
        SIZE first{};
        // Measured on the same DC after the font is selected, so the width comes from the font
        // that draws the first piece.
        ASSERT_TRUE(GetTextExtentPoint32(halves.dc(), text.data(), static_cast<int>(split), &first));
        TextOut(halves.dc(), 5, 10, text.data(), static_cast<int>(split));
        TextOut(halves.dc(), 5 + first.cx, 10, text.data() + split, static_cast<int>(text.size() - split));
        EXPECT_EQ(halves.Pixels(), whole.Pixels()) << c.face << " " << c.height << " split at " << split;
        // The one font is shared by every canvas, so it is only deselected here and is deleted
        // once, after `whole` releases it.
        SelectObject(halves.dc(), oldHalves);
    }
    SelectObject(whole.dc(), oldWhole);
    DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(
    StandardFaces, TextHalves,
    ::testing::Values(FontCase{"Arial", -11, FW_NORMAL, 0}, FontCase{"Arial", -16, FW_BOLD, 0},
                      FontCase{"Arial", 27, FW_NORMAL, 1}, FontCase{"Times New Roman", -13, FW_NORMAL, 0},
                      FontCase{"Times New Roman", -21, FW_NORMAL, 1},
                      FontCase{"Times New Roman", 40, FW_BOLD, 0}, FontCase{"Courier New", -12, FW_NORMAL, 0},
                      FontCase{"Courier New", -19, FW_BOLD, 0}, FontCase{"Courier New", 33, FW_NORMAL, 1}),
    [](const ::testing::TestParamInfo<FontCase>& info) {
        // Builds names such as "Times New Roman_char13", which becomes "TimesNewRoman_char13", or
        // "Arial_cell27" for positive heights. Weight and italic are left out, so two cases that
        // differ only in those would produce the same name, and names must stay unique.
        std::string name = std::string(info.param.face) + "_" + (info.param.height < 0 ? "char" : "cell") +
                           std::to_string(std::abs(info.param.height));
        // gtest allows only letters, digits and underscores in parameter names, so the spaces in
        // face names are removed.
        std::erase(name, ' ');
        return name;
    });

// Glyphs go to the painter together as one run; the pixels are those of the painter's own text
// layout drawing each character at its place, for every byte, in plain, bold, italic, stretched
// and unsmoothed faces (and a face without the character, which falls back to another face).
TEST(TextGlyphs, RunOfGlyphsDrawsLikeTheTextLayoutCharacterByCharacter) {
    std::string all;
    // Collects every byte from 0x21 to 0xFF, 223 in all. The loop below draws them in six runs of
    // at most 40, the last holding 23.
    for (int b = 0x21; b < 0x100; ++b) all += static_cast<char>(b);
    // A nonzero width asks for a stretched face. Quality is copied straight into lfQuality.
    struct Case {
        const char* face;
        LONG height, width, weight;
        BYTE italic, quality;
    };
    for (const Case& c :
         {Case{"Arial", -13, 0, FW_NORMAL, 0, 0}, Case{"Times New Roman", -20, 0, FW_BOLD, 1, 0},
          Case{"Courier New", -15, 0, FW_NORMAL, 0, 3}, Case{"Arial", -16, 14, FW_NORMAL, 0, 0},
          Case{"DejaVu Sans", -12, 0, FW_NORMAL, 1, 0}}) {
        LOGFONT lf{};
        lf.lfHeight = c.height;
        lf.lfWidth = c.width;
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        lf.lfQuality = c.quality;
        std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
        HFONT font = CreateFontIndirect(&lf);
        // Built from the very LOGFONT that made the HFONT, so the expected picture and the drawn
        // one share every setting.
        const auto realized = RealizeFont(lf, 96);
        for (size_t from = 0; from < all.size(); from += 40) {
            const std::string text = all.substr(from, 40);
            // Each run gets a fresh canvas, so nothing drawn by the previous run remains.
            testing::Canvas canvas(1400, 60);
            HGDIOBJ old = SelectObject(canvas.dc(), font);
            SetBkMode(canvas.dc(), TRANSPARENT);
            ASSERT_TRUE(TextOut(canvas.dc(), 5, 10, text.data(), static_cast<int>(text.size())));
            SelectObject(canvas.dc(), old);

            // Starts white, as a fresh canvas does, so untouched pixels compare equal.
            QImage expected(1400, 60, QImage::Format_RGB32);
            expected.fill(Qt::white);
            {
                // The painter is scoped so that it finishes painting before the image is read.
                QPainter painter(&expected);
                painter.setFont(realized->font);
                painter.setPen(Qt::black);
                int x = 5;
                for (unsigned char byte : text) {
                    // TextOut's y is the top of the cell, while drawText takes the baseline, hence
                    // the added ascent.
                    painter.drawText(QPoint(x, 10 + realized->metrics.tmAscent), QString(CharFromByte(byte)));
                    // Advances by the realised width of each byte, so the second character lands
                    // at 5 plus the first's width, and so on.
                    x += realized->Width(byte);
                }
            }
            const std::vector<DWORD> got = canvas.Pixels();
            for (int y = 0; y < 60; ++y) {
                for (int x = 0; x < 1400; ++x) {
                    // `QImage::pixel` carries alpha in the top byte; masking to 0xFFFFFF compares
                    // only the colour that `Pixels()` holds.
                    ASSERT_EQ(got[static_cast<size_t>(y * 1400 + x)], expected.pixel(x, y) & 0xFFFFFF)
                        << c.face << " " << c.height << " from byte " << from + 0x21 << " at " << x << ","
                        << y;
                }
            }
        }
        DeleteObject(font);
    }
}

// Characters outside the clipping are passed over, so a clipped string must still show every
// pixel that falls inside: the edges' characters, italic overhangs, and lines reaching in from far
// away on either side.
TEST(TextClipping, ClippedTextShowsExactlyItsPixelsInsideTheClip) {
    // The run of 300 M's makes the line far wider than the 400-pixel canvas. Drawn from -4000 it
    // can still cross the canvas, and drawn from 250 it runs off the right edge.
    const std::string line = "Wolf AVATAR italic fly: Kelvor 1234 \xE9t\xE9 " + std::string(300, 'M');
    struct Case {
        int x;
        RECT clip;
    };
    for (BYTE italic : {BYTE{0}, BYTE{1}}) {
        HFONT font = MakeFont("Times New Roman", -21, FW_NORMAL, italic);
        for (const Case& c :
             {Case{5, {101, 0, 203, 60}}, Case{-4000, {0, 22, 150, 40}}, Case{250, {0, 0, 260, 60}}}) {
            testing::Canvas whole(400, 60), clipped(400, 60);
            for (testing::Canvas* canvas : {&whole, &clipped}) {
                SelectObject(canvas->dc(), font);
                SetBkMode(canvas->dc(), TRANSPARENT);
            }
            // Only `clipped` gets the clip; `whole` is the unclipped reference.
            IntersectClipRect(clipped.dc(), c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
            TextOut(whole.dc(), c.x, 20, line.data(), static_cast<int>(line.size()));
            TextOut(clipped.dc(), c.x, 20, line.data(), static_cast<int>(line.size()));
            const std::vector<DWORD> expected = whole.Pixels(), got = clipped.Pixels();
            int inked = 0;
            for (int y = 0; y < 60; ++y) {
                for (int x = 0; x < 400; ++x) {
                    const bool inside =
                        x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                    // Outside the clip the pixel must stay white. Inside it must match the
                    // unclipped drawing exactly.
                    const DWORD want = inside ? expected[static_cast<size_t>(y * 400 + x)] : 0xFFFFFF;
                    ASSERT_EQ(got[static_cast<size_t>(y * 400 + x)], want)
                        << "at " << x << "," << y << " drawn from " << c.x << (italic ? " italic" : "");
                    // Counts inked pixels inside the clip. Requiring more than 20 shows the clip
                    // really caught text, not just blank paper that matches trivially.
                    inked += want != 0xFFFFFF;
                }
            }
            EXPECT_GT(inked, 20) << "drawn from " << c.x;
        }
        DeleteObject(font);
    }
}

TEST(TextMeasure, ExtentIsTheSumOfTheCharacterWidths) {
    testing::Canvas canvas(10, 10);
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        HFONT font = MakeFont(face, -15);
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        const std::string text = "Type AV Wolf\xE9\x93quoted\x94";
        int sum = 0;
        // A reference, so `&c` points into the string and each character is measured in place, one
        // at a time.
        for (const char& c : text) {
            SIZE one{};
            ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), &c, 1, &one));
            sum += one.cx;
        }
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), text.data(), static_cast<int>(text.size()), &size));
        // Equality means the whole-string extent adds nothing to the single widths: no kerning and
        // no overhang.
        EXPECT_EQ(size.cx, sum) << face;
        TEXTMETRIC tm{};
        GetTextMetrics(canvas.dc(), &tm);
        EXPECT_EQ(size.cy, tm.tmHeight);
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
}

// Every byte's width is the advance the font metrics give that character alone, whichever face
// draws it: the primary face, a fallback face, or none (control characters, unknown faces).
TEST(TextMeasure, CharacterWidthsAreTheMetricsAdvancesOfEveryByte) {
    // Besides real faces, includes an unknown face and an empty name. Heights go from a tiny -3 to
    // a 40-pixel cell, making 48 fonts with 256 bytes each.
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "Symbol", "No Such Face", ""}) {
        for (const LONG height : {-3, -13, -29, 40}) {
            for (const bool bold : {false, true}) {
                LOGFONT font{};
                font.lfHeight = height;
                font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
                // Bold also turns on italic, so each size is checked plain and bold-italic.
                font.lfItalic = bold ? 1 : 0;
                // Every face in the list is shorter than LF_FACESIZE, which `strcpy` needs here.
                std::strcpy(font.lfFaceName, face);
                const auto realized = RealizeFont(font, 96);
                const QFontMetrics metrics(realized->font);
                for (int b = 0; b < 256; ++b) {
                    const QChar c = CharFromByte(static_cast<unsigned char>(b));
                    // Control bytes below 0x20 are included; their width must still be the
                    // metrics' advance for the mapped character.
                    ASSERT_EQ(realized->Width(static_cast<unsigned char>(b)), metrics.horizontalAdvance(c))
                        << face << " " << height << " " << bold << " byte " << b;
                }
            }
        }
    }
}

TEST(TextMeasure, StandardFacesResolveToTheMetricCompatibleFonts) {
    const std::pair<const char*, const char*> cases[] = {{"Arial", "Liberation Sans"},
                                                         {"Times New Roman", "Liberation Serif"},
                                                         {"Courier New", "Liberation Mono"}};
    for (const auto& [face, family] : cases) {
        LOGFONT font{};
        font.lfHeight = -16;
        std::strcpy(font.lfFaceName, face);
        // `QFontInfo` reports the family actually matched, so the listed families must be
        // installed for this to pass.
        EXPECT_EQ(QFontInfo(RealizeFont(font, 96)->font).family(), family);
    }
}

// A negative height is the character height (cell less internal leading), a positive one the cell.
TEST(TextMeasure, NegativeHeightIsCharacterHeightPositiveIsCellHeight) {
    testing::Canvas canvas(10, 10);
    for (LONG height : {-11, -16, -24, 13, 20, 37}) {
        HFONT font = MakeFont("Times New Roman", height);
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
        // The cell is exactly ascent plus descent, with no extra rows.
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        if (height < 0) {
            // For -16, for example, tmHeight minus the internal leading must be 16.
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height);
        } else {
            // A positive height gives a cell at most one pixel short: asking for 20 allows 19 or
            // 20.
            EXPECT_LE(tm.tmHeight, height);
            EXPECT_GE(tm.tmHeight, height - 1);
        }
        // The top four bits hold the family, and Times New Roman must report the roman family.
        EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_ROMAN);
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
}

TEST(TextMeasure, MetricsFollowTheLogFont) {
    testing::Canvas canvas(10, 10);
    LOGFONT lf{};
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    std::strcpy(lf.lfFaceName, "Courier New");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc(), &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_TRUE(tm.tmItalic);
    EXPECT_TRUE(tm.tmUnderlined);
    EXPECT_FALSE(tm.tmStruckOut);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // the bit marks proportional fonts
    EXPECT_EQ(tm.tmAveCharWidth, tm.tmMaxCharWidth);
    char face[LF_FACESIZE];
    // "Courier New" is 11 characters; the returned 12 counts the terminator.
    EXPECT_EQ(GetTextFace(canvas.dc(), sizeof face, face), 12);
    EXPECT_STREQ(face, "Courier New");
    char small[4];
    // With room for 4 bytes, three characters and the terminator are copied, and the count is what
    // was copied.
    EXPECT_EQ(GetTextFace(canvas.dc(), sizeof small, small), 4);
    EXPECT_STREQ(small, "Cou");
    SelectObject(canvas.dc(), old);
    DeleteObject(font);

    // A face that is not installed reports the face chosen in its place, as GDI does.
    HFONT missing = MakeFont("No Such Face Here", -16);
    old = SelectObject(canvas.dc(), missing);
    GetTextFace(canvas.dc(), sizeof face, face);
    EXPECT_STRNE(face, "No Such Face Here");
    EXPECT_GT(std::strlen(face), 0u);
    SelectObject(canvas.dc(), old);
    DeleteObject(missing);
}

// SetBkMode is never called, so the DC's default opaque mode fills the text cell with the
// background colour.
TEST(TextOutput, OpaqueBackgroundSpansTheMeasuredWidth) {
    testing::Canvas canvas(200, 40);
    HFONT font = MakeFont("Arial", -16);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SIZE size{};
    GetTextExtentPoint32(canvas.dc(), "Plan", 4, &size);
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    TextOut(canvas.dc(), 100, 5, "Plan", 4);
    // The opaque cell starts at the reference point and spans the measured width.
    EXPECT_EQ(GetPixel(canvas.dc(), 100, 6), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc(), 99, 6), RGB(255, 255, 255));
    // The cell covers columns 100 to 99 + cx; with cx = 30, columns 100 to 129 turn blue and
    // column 130 stays white.
    EXPECT_EQ(GetPixel(canvas.dc(), 99 + size.cx, 6), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc(), 100 + size.cx, 6), RGB(255, 255, 255));
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
}

TEST(TextOutput, ExtTextOutOpaquesAndClipsToItsRectangle) {
    testing::Canvas canvas(120, 40);
    HFONT font = MakeFont("Arial", -30, FW_BOLD);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetBkColor(canvas.dc(), RGB(0, 255, 0));
    const RECT box{10, 5, 40, 30};
    // The text starts above the box, and six bold W's are far wider than its 30 pixels. Clipping
    // therefore has to cut on both axes, and the opaque fill must stay inside the box.
    ASSERT_TRUE(ExtTextOut(canvas.dc(), 12, 2, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWWWW", 6, nullptr));
    const auto pixels = canvas.Pixels();
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            if (!inside) {
                ASSERT_EQ(pixels[static_cast<size_t>(y * 120 + x)], 0xFFFFFFu) << x << "," << y;
            }
        }
    }
    // The box's top-left corner takes the background colour because ETO_OPAQUE fills the whole
    // rectangle.
    EXPECT_EQ(GetPixel(canvas.dc(), 10, 5), RGB(0, 255, 0));
    // An advance array places each character where it says.
    testing::Canvas spaced(120, 40);
    SelectObject(spaced.dc(), font);
    // Each advance is 40, so the second "l" starts at x = 40, where the second plain TextOut draws
    // it.
    const int dx[] = {40, 40};
    ExtTextOut(spaced.dc(), 0, 0, 0, nullptr, "ll", 2, dx);
    testing::Canvas single(120, 40);
    SelectObject(single.dc(), font);
    TextOut(single.dc(), 0, 0, "l", 1);
    TextOut(single.dc(), 40, 0, "l", 1);
    EXPECT_EQ(spaced.Pixels(), single.Pixels());
    SelectObject(canvas.dc(), old);
    SelectObject(spaced.dc(), old);
    SelectObject(single.dc(), old);
    DeleteObject(font);
}

}  // namespace
}  // namespace win
