// Layout measures words from the advance tables the document keeps for its formats; every byte, in
// several faces, sizes and styles, must measure exactly as the platform measures it on the screen.
#include <string>
#include <vector>

#include "render/tests/layout_fixture.h"

namespace {

struct Format {
    const char* face;
    int points;
    int bold;
    int italic;
    int width;  // 0: the face's own
};

const std::vector<Format> kFormats = {
    {"Arial", 10, 0, 0, 0},           {"Times New Roman", 12, 1, 0, 0}, {"Courier New", 9, 0, 1, 0},
    {"Arial", 16, 1, 1, 0},           {"Times New Roman", 7, 0, 0, 0},  {"DejaVu Sans", 24, 0, 0, 0},
    {"Times New Roman", 11, 0, 0, 4},
};

class MeasureTest : public LayoutTest {
  protected:
    int AddFormat(const Format& format) {
        FontRecord key;
        SetFontFace(key, format.face, 64);
        key.height = FontPointsToHeight(format.points);
        key.bold = format.bold;
        key.italic = format.italic;
        key.width = format.width;
        return FindOrAddFont(Doc(), key, -1, -1);
    }
    // The platform's width of the text in the format's screen font.
    std::int32_t PlatformWidth(int font, const char* text, int count) {
        const win::HGDIOBJ old = win::SelectObject(ctx.dc, FontAt(Doc()->fonts, font).screenFont);
        win::SIZE size{};
        EXPECT_TRUE(win::GetTextExtentPoint32(ctx.dc, text, count, &size));
        win::SelectObject(ctx.dc, old);
        return size.cx;
    }
};

TEST_F(MeasureTest, EveryByteMeasuresAsThePlatformMeasuresIt) {
    std::string bytes;
    for (int c = 1; c < 256; ++c) bytes += static_cast<char>(c);
    for (const Format& format : kFormats) {
        SCOPED_TRACE(std::string(format.face) + " " + std::to_string(format.points));
        const int font = AddFormat(format);
        const ParRecord* par = SetPar(bytes, font, 400);
        for (std::int32_t i = 0; i < par->length; ++i) {
            std::int32_t end = i + 1;
            std::uint32_t run = 0;
            std::int32_t diff = -1;
            const std::int32_t width = MeasureSpan(&ctx, par, i, &end, &run, &diff, kMaxTextWidth);
            ASSERT_EQ(width, PlatformWidth(font, par->text + i, 1)) << "byte " << i + 1;
            EXPECT_EQ(end, i + 1);
            EXPECT_EQ(diff, 0);
        }
        // A whole text is the sum of its characters, as drawn.
        std::int32_t end = par->length;
        std::uint32_t run = 0;
        EXPECT_EQ(MeasureSpan(&ctx, par, 0, &end, &run, nullptr, kMaxTextWidth),
                  PlatformWidth(font, par->text, par->length));
    }
}

TEST_F(MeasureTest, AWordCutAtTheLimitTakesWhatThePlatformFitsThere) {
    const int font = AddFormat(kFormats[1]);
    const std::string word = "Forecastingcustomersalesbyquarter";
    const ParRecord* par = SetPar(word, font, 400);
    const std::int32_t whole = PlatformWidth(font, word.c_str(), static_cast<int>(word.size()));
    for (const std::int32_t limit : {1, whole / 3, whole / 2, whole - 1}) {
        std::int32_t end = par->length;
        std::uint32_t run = 0;
        const std::int32_t width = MeasureSpan(&ctx, par, 0, &end, &run, nullptr, limit);
        ASSERT_GE(end, 1);
        EXPECT_EQ(width, PlatformWidth(font, word.c_str(), end)) << "limit " << limit;
        // As many characters as fit, and at least one.
        if (end > 1) {
            EXPECT_LE(width, limit);
        }
        if (end < par->length) {
            EXPECT_GT(PlatformWidth(font, word.c_str(), end + 1), limit);
        }
    }
}

}  // namespace
