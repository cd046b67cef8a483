// Cutting RTF input at token boundaries, and the carry between pieces.
#include <gtest/gtest.h>

#include <string>

#include "platform/win/message_box.h"
#include "render/rest_buffer.h"
#include "render/rtf_cut.h"

namespace {

TEST(RtfCut, CutPointIsTheLastTokenBoundary) {
    struct Case {
        std::string text;
        std::size_t cut;
    } cases[] = {
        {"\\b bold", 3},           // after the space
        {"line\r\nnext", 6},       // after CR LF
        {"a\nb", 0},               // a bare line feed is no boundary
        {"text\\par", 4},          // before the control word
        {"x{\\*\\RYXcomment", 2},  // before "\*", never between it and its word
        {"x\\\\y", 0},             // an escaped backslash stays whole
        {"x\\", 1},                // a backslash at the end goes to the next chunk
        {"\\par", 0},              // the first byte is never a cut point
        {"a\\'e9", 1},
    };
    for (const Case& test : cases) EXPECT_EQ(FindRtfCut(test.text, test.text.size()), test.cut) << test.text;
}

TEST(RtfCut, LongHexRunCarriesItsLast37Digits) {
    const std::string hex = "{\\pict " + std::string(100, 'a');
    RestBuffer rest;
    std::size_t length = 0;
    char* chunk = rest.PrepareRealRtf(hex.data(), hex.size(), &length);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(std::string(chunk, length), hex.substr(0, hex.size() - 37));
    EXPECT_EQ(rest.carry, std::string(37, 'a'));
    delete[] chunk;
}

TEST(RtfCut, CarryGoesInFrontOfTheNextPieceAndEndsTheInput) {
    RestBuffer rest;
    std::size_t length = 0;
    char* chunk = rest.PrepareRealRtf("{\\rtf1 \\an", 10, &length);
    EXPECT_EQ(std::string(chunk, length), "{\\rtf1 ");
    delete[] chunk;
    EXPECT_EQ(rest.PrepareRealRtf("si", 2, &length), nullptr);
    EXPECT_EQ(rest.carry, "\\ansi");
    chunk = rest.PrepareRealRtf("\\deff0 x", 8, &length);
    EXPECT_EQ(std::string(chunk, length), "\\ansi\\deff0 ");
    delete[] chunk;
    chunk = rest.PrepareRealRtf(nullptr, 0, &length);
    EXPECT_EQ(std::string(chunk, length), "x");
    delete[] chunk;
    EXPECT_EQ(rest.PrepareRealRtf(nullptr, 0, &length), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(RtfCut, PieceBeyondSixtyFourKilobytesIsCutLikeAnyOther) {
    std::string piece = std::string(70000, 'w') + " " + std::string(5000, 'v');
    RestBuffer rest;
    std::size_t length = 0;
    int boxes = 0;
    win::SetMessageBoxHook([&](std::string_view, std::string_view, win::UINT) { return ++boxes, 1; });
    char* chunk = rest.PrepareRealRtf(piece.data(), piece.size(), &length);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(length, 70001u);
    EXPECT_EQ(rest.carry.size(), 5000u);
    delete[] chunk;
    chunk = rest.PrepareRealRtf(piece.data(), piece.size(), &length);
    delete[] chunk;
    EXPECT_EQ(boxes, 1);  // one warning a stream
    win::SetMessageBoxHook({});
}

}  // namespace
