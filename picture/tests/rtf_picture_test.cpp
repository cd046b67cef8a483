/*
 * Round-trips pictures through their RTF \pict groups. Objects are made in a host window and
 * written by WriteRtf into a string stream. They are read back by ReadRtf from a stream that
 * starts after "{\pict". The fixture records every object it makes and disposes of each one in
 * TearDown before the host window is destroyed. The tests cover bitmaps stored as metafile groups,
 * hex user strings, scale words, groups from other writers, short or damaged data, and extreme
 * sizes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "picture/module.h"
#include "picture/picture_object.h"
#include "picture/tests/host_entries.h"
#include "picture/tests/picture_fixture.h"
#include "platform/win/message_box.h"
#include "platform/win/window.h"

using namespace win;

namespace {

class RtfPicture : public ::testing::Test {
  protected:
    // The host window and the host entries must exist before any object is made, because
    // New_EXTOBJ is given the window.
    void SetUp() override {
        hostWindow = MakeHostWindow();
        BindHostEntries();
    }
    // Objects are disposed of first, while the window they were made in still exists.
    void TearDown() override {
        for (PictureObject* picture : made_) ExtObjectDispose(picture);
        DestroyWindow(hostWindow);
    }

    PictureObject* NewPicture() {
        auto* picture = static_cast<PictureObject*>(New_EXTOBJ(hostWindow, "RYXpic", 3));
        made_.push_back(picture);
        return picture;
    }
    // A picture of a solid red bitmap.
    PictureObject* RedPicture(int size) {
        PictureObject* picture = NewPicture();
        // The one-pixel canvas only supplies a screen-compatible format for the bitmap.
        MemoryCanvas screen(1, 1);
        HBITMAP bitmap = CreateCompatibleBitmap(screen.dc(), size, size);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT all{0, 0, size, size};
        FillRect(dc, &all, red);
        DeleteObject(red);
        // The bitmap is deselected before DeleteDC, so the memory DC no longer holds it.
        SelectObject(dc, old);
        DeleteDC(dc);
        ole::PICTDESC desc{};
        desc.cbSizeofstruct = sizeof desc;
        desc.picType = ole::PICTYPE_BITMAP;
        desc.bmp = {bitmap, nullptr};
        picture->TakeDescription(desc);
        // The object is set to the bitmap's own size, so a written group carries no \picscale
        // words.
        picture->width = picture->height = size;
        return picture;
    }
    static std::string Written(PictureObject* picture) {
        StringStream stream;
        static_cast<ExtObject*>(picture)->WriteRtf(&stream, nullptr);
        return stream.Output();
    }
    // Reads a group as the control's reader hands it over: after its "\pict".
    PictureObject* ReadBack(const std::string& group, int* result = nullptr) {
        const std::string prefix = "{\\pict";
        // rfind(prefix, 0) == 0 is a starts-with test. Hand-written groups that already begin
        // after "\pict" are passed through unchanged.
        StringStream stream(group.rfind(prefix, 0) == 0 ? group.substr(prefix.size()) : group);
        PictureObject* picture = NewPicture();
        const int read = static_cast<ExtObject*>(picture)->ReadRtf(&stream, nullptr);
        if (result) *result = read;
        return picture;
    }

  private:
    std::vector<PictureObject*> made_;
};

}  // namespace

TEST_F(RtfPicture, BitmapIsWrittenAsAMetafileGroupAndReadBackAtItsSize) {
    PictureObject* picture = RedPicture(30);
    const std::string group = Written(picture);
    // The bitmap is written as a metafile whose header is pinned word for word, followed by the
    // module's own size, frame and descent words.
    EXPECT_EQ(group.rfind("{\\pict\\wmetafile8\\picw792\\pich792\\picwgoal449\\pichgoal449 \\picbmp\\picbpp1"
                          "\\ryxwidth30\\ryxheight30\\ryxframe0\\ryxdiscent4\r\n",
                          0),
              0u)
        << group.substr(0, 200);
    EXPECT_EQ(group.find("picscale"), std::string::npos);
    EXPECT_EQ(group.back(), '}');
    int result = 0;
    PictureObject* copy = ReadBack(group, &result);
    EXPECT_EQ(result, 1);
    // The bitmap comes back as a metafile, not as a bitmap.
    EXPECT_EQ(static_cast<SHORT>(copy->desc->picType), ole::PICTYPE_METAFILE);
    EXPECT_EQ(copy->width, 30);
    EXPECT_EQ(copy->height, 30);
    EXPECT_EQ(copy->descent, 4);
    MemoryCanvas canvas(40, 40);
    copy->Draw(canvas.dc(), 0, 0);
    // The point (18, 18) lies inside the 30 by 30 red square drawn at the origin.
    EXPECT_EQ(canvas.Pixel(18, 18), RGB(255, 0, 0));
}

TEST_F(RtfPicture, EveryByteValueIsWrittenAsItsTwoDigitsAndReadBack) {
    // The bytes 1 to 255 as a user string: whole eight-byte steps and a shorter end.
    std::string text;
    // Byte 0 is left out because the string is passed as a C string, where a 0 would end it. 255
    // bytes make 31 eight-byte steps and 7 more.
    for (int c = 1; c < 256; ++c) text.push_back(static_cast<char>(c));
    std::string digits;
    for (unsigned char c : text) {
        char pair[3];
        // Each byte becomes two lowercase hex digits, for example 10 -> "0a".
        std::snprintf(pair, sizeof pair, "%02x", c);
        digits += pair;
    }
    PictureObject* picture = NewPicture();
    picture->SetParam("RYXpic", 5, text.c_str(), 1);
    const std::string group = Written(picture);
    std::string unbroken = group;
    // Line breaks are removed because the writer may break the hex run across lines.
    std::erase(unbroken, '\r');
    std::erase(unbroken, '\n');
    EXPECT_NE(unbroken.find("{\\*\\ryxusersone1" + digits + "}"), std::string::npos) << group;
    // The closing brace is replaced by one more word and a line end, so the user string is read
    // back even though it is not the last word of the group.
    PictureObject* copy = ReadBack(group.substr(0, group.size() - 1) + "\\ryxwidth1 \r\n}");
    ASSERT_NE(copy->userStrings[0], nullptr);
    // EXPECT_EQ compares the stored C string with the std::string by content.
    EXPECT_EQ(copy->userStrings[0], text);
}

TEST_F(RtfPicture, ScaleAppearsOnlyWhenTheObjectIsNotAtItsPictureSize) {
    PictureObject* picture = RedPicture(30);
    picture->width = 60;
    const std::string group = Written(picture);
    // Width 60 over a 30-pixel picture is a ratio of 2, written as \picscalex200. The height
    // matches, so no y scale is written.
    EXPECT_NE(group.find("\\picscalex200"), std::string::npos);
    EXPECT_EQ(group.find("\\picscaley"), std::string::npos);
    PictureObject* copy = ReadBack(group);
    // The width is rebuilt from the scale when the group is read.
    EXPECT_EQ(copy->width, 60);
    EXPECT_EQ(copy->height, 30);
}

TEST_F(RtfPicture, UserStringsFrameAndDescentTravelInTheModulesOwnWords) {
    PictureObject* picture = NewPicture();
    picture->SetParam("RYXpic", 5, "abc", 1);
    // An empty user string is not written at all: the group below has no \ryxuserstwo.
    picture->SetParam("RYXpic", 6, "", 1);
    picture->SetParam("RYXpic", 7, "x y", 1);
    picture->SetParam("RYXpic", 0, "2", 5);
    picture->SetParam("RYXpic", 1, "6", 2);
    const std::string group = Written(picture);
    // Each user string is written as its bytes in hex ("abc" -> 616263). An object that was never
    // sized writes width and height 30.
    EXPECT_EQ(group,
              "{\\pict{\\*\\ryxusersone1616263}{\\*\\ryxusersthr3782079}"
              "\\ryxwidth30\\ryxheight30\\ryxframe2\\ryxdiscent6\r\n}");
    // The line end stands for no data: the group reads back as an object without a picture.
    int result = 0;
    const PictureObject* empty = ReadBack(group, &result);
    // A group that ends in a line end with no data still reads successfully, as an object without
    // a picture.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(empty->width, 30);
    EXPECT_EQ(empty->FrameKind(), 2);
    EXPECT_STREQ(empty->userStrings[2], "x y");
    // A group without any data, as other writers may leave one, is refused.
    ReadBack("{\\pict\\ryxwidth30\\ryxheight30}", &result);
    // Without the line end there is no data, and the reader returns 0.
    EXPECT_EQ(result, 0);
    PictureObject* copy =
        ReadBack("{\\pict{\\*\\ryxusersone1616263}\\ryxwidth12\\ryxheight7\\ryxframe2 \r\n}");
    EXPECT_STREQ(copy->userStrings[0], "abc");
    // Strings absent from the group stay null.
    EXPECT_EQ(copy->userStrings[1], nullptr);
    EXPECT_EQ(copy->width, 12);
    EXPECT_EQ(copy->height, 7);
    EXPECT_EQ(copy->FrameKind(), 2);
}

TEST_F(RtfPicture, GroupsOfOtherWritersReadWithoutAPictureOrAsTheirBitmap) {
    PictureObject* foreign = ReadBack("\\dibitmap0\\picw2\\pich2\\ryxwidth12\\ryxheight7 0a0b0c}");
    // A \dibitmap group yields no picture, but the module's own size words are still applied.
    EXPECT_EQ(static_cast<SHORT>(foreign->desc->picType), ole::PICTYPE_NONE);
    EXPECT_EQ(foreign->width, 12);
    EXPECT_EQ(foreign->height, 7);
    // A monochrome bitmap whose data is shorter than its size: the rest reads as zeros.
    PictureObject* bitmap = ReadBack("\\wbitmap0\\picw16\\pich2\\wbmbitspixel1\\wbmplanes1 ff00}");
    ASSERT_EQ(static_cast<SHORT>(bitmap->desc->picType), ole::PICTYPE_BITMAP);
    EXPECT_EQ(BitmapPixel(bitmap->desc->bmp.hbitmap, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(BitmapPixel(bitmap->desc->bmp.hbitmap, 9, 0), RGB(0, 0, 0));
    EXPECT_EQ(BitmapPixel(bitmap->desc->bmp.hbitmap, 0, 1), RGB(0, 0, 0));
}

// A colour bitmap whose data stops short (here past a row's middle, beyond the first 64 rows) reads
// as the same bitmap as with the missing bytes given as zeros, and is written the same.
TEST_F(RtfPicture, ShortColourDataReadsAsIfPaddedWithZeros) {
    constexpr int kWidth = 70, kHeight = 70, kStride = 212;  // 24 bits a pixel, rows to 32 bits
    std::string given;
    for (int i = 0; i < kStride * 65 + 10; ++i) {
        static constexpr char kDigits[] = "0123456789abcdef";
        // The byte value depends on both position and row, so a misplaced or shifted row changes
        // the pixels.
        const int byte = (i * 7 + i / kStride) & 0xFF;
        given += kDigits[byte >> 4];
        given += kDigits[byte & 15];
    }
    const std::string head = "\\wbitmap0\\picw" + std::to_string(kWidth) + "\\pich" +
                             std::to_string(kHeight) +
                             "\\wbmbitspixel24\\wbmplanes1\\ryxwidth70\\ryxheight70 ";
    // The full bitmap is kStride * kHeight bytes, two hex digits each. The short data is filled
    // out to that with '0' digits.
    const std::string padded = given + std::string(2 * kStride * kHeight - given.size(), '0');
    PictureObject* shortPicture = ReadBack(head + given + "}");
    PictureObject* paddedPicture = ReadBack(head + padded + "}");
    ASSERT_EQ(static_cast<SHORT>(shortPicture->desc->picType), ole::PICTYPE_BITMAP);
    ASSERT_EQ(static_cast<SHORT>(paddedPicture->desc->picType), ole::PICTYPE_BITMAP);
    // One pixel from the given rows must be non-black, so the comparison is not between two
    // all-black bitmaps.
    EXPECT_NE(BitmapPixel(shortPicture->desc->bmp.hbitmap, 5, 64), RGB(0, 0, 0));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // ASSERT stops at the first differing pixel instead of reporting up to 4900 failures.
            ASSERT_EQ(BitmapPixel(shortPicture->desc->bmp.hbitmap, x, y),
                      BitmapPixel(paddedPicture->desc->bmp.hbitmap, x, y))
                << x << "," << y;
        }
    }
    // Besides drawing alike, both objects must write identical groups.
    EXPECT_EQ(Written(shortPicture), Written(paddedPicture));
}

TEST_F(RtfPicture, MetafileGroupRoundTripsItsBytesAndExtents) {
    PictureObject* picture = NewPicture();
    ASSERT_EQ(picture->LoadFromFile(("RYXpic " + DataPath("halves.wmf")).c_str()), 1);
    const std::string group = Written(picture);
    // The 192 by 96 screen-pixel picture, two inches by one, is written with goals of 2880 by 1440
    // twips.
    EXPECT_NE(group.find("\\picwgoal2880\\pichgoal1440 "), std::string::npos);
    // A picture that is already a metafile is written without the \picbmp word.
    EXPECT_EQ(group.find("\\picbmp"), std::string::npos);
    PictureObject* copy = ReadBack(group);
    ASSERT_EQ(static_cast<SHORT>(copy->desc->picType), ole::PICTYPE_METAFILE);
    EXPECT_EQ(copy->desc->wmf.xExt, 2880);
    EXPECT_EQ(copy->desc->wmf.yExt, 1440);
    // The file opens with the 22-byte placeable metafile header, which the metafile bits do not
    // include.
    const std::string original = ReadFileBytes(DataPath("halves.wmf")).substr(22);
    // A first call with no buffer returns the size; the second call copies the bits.
    std::string bytes(GetMetaFileBitsEx(copy->desc->wmf.hmeta, 0, nullptr), '\0');
    GetMetaFileBitsEx(copy->desc->wmf.hmeta, static_cast<UINT>(bytes.size()), bytes.data());
    EXPECT_EQ(bytes, original);
}

TEST_F(RtfPicture, IconIsStoredAsABitmapMetafile) {
    PictureObject* picture = NewPicture();
    ASSERT_EQ(picture->LoadFromFile(("RYXpic " + DataPath("icon.ico")).c_str()), 1);
    const std::string group = Written(picture);
    // The icon is written as a bitmap metafile with pinned goals and a 94 percent scale in both
    // directions.
    EXPECT_NE(group.find("\\picwgoal479\\pichgoal479 \\picscalex94\\picscaley94\\picbmp\\picbpp1"),
              std::string::npos)
        << group.substr(0, 160);
    PictureObject* copy = ReadBack(group);
    EXPECT_EQ(static_cast<SHORT>(copy->desc->picType), ole::PICTYPE_METAFILE);
    EXPECT_EQ(copy->width, 30);
}

TEST_F(RtfPicture, DamagedGroupsNeverReadPastTheirData) {
    const std::string group = Written(RedPicture(8));
    int readable = 0;
    // Every third prefix is read, starting with the empty one; none may read beyond what it was
    // given. The results add up, so some prefixes must read successfully.
    for (std::size_t cut = 0; cut < group.size(); cut += 3) {
        int result = 0;
        ReadBack(group.substr(0, cut), &result);
        readable += result;
    }
    EXPECT_GT(readable, 0);
    // Bytes that are no metafile give an object without a picture.
    PictureObject* garbage = ReadBack("\\wmetafile8\\picw10\\pich10\\ryxwidth5\\ryxheight5 0100090000}");
    EXPECT_EQ(static_cast<SHORT>(garbage->desc->picType), ole::PICTYPE_NONE);
    // The unreadable data leaves no picture, but the group's size words still apply.
    EXPECT_EQ(garbage->width, 5);
}

// Sizes, goals and scales at the ends of their numbers: a group reads to a picture no larger than
// can be drawn, and it draws, extents and writes back anywhere on the coordinates, even set by a
// parameter to the largest size.
TEST_F(RtfPicture, HugeSizesGoalsAndScalesStayWithinWhatCanBeDrawn) {
    const std::string metafile = Written(RedPicture(4));
    // This keeps the data part of a real 4 by 4 group, from the space after its control words, so
    // each hand-made head below is followed by valid metafile data.
    const std::string body = metafile.substr(metafile.find(' '));
    const std::string groups[] = {
        "\\wmetafile8\\picw2147483647\\pich5\\picwgoal2147483647\\pichgoal2147483647" + body,
        "\\wmetafile8\\picw10\\pich10\\picwgoal999999999\\pichgoal10\\picscalex999999999\\picscaley1" + body,
        "\\dibitmap0\\ryxwidth2147483647\\ryxheight2147483647 00}",
        // A bitmap of 260 million pixels is refused before anything is allocated for it.
        "\\wbitmap0\\picw20000\\pich13000\\wbmbitspixel32\\wbmplanes1 ff00}",
    };
    for (const std::string& group : groups) {
        SCOPED_TRACE(group.substr(0, 80));
        PictureObject* picture = ReadBack(group);
        EXPECT_GE(picture->width, 0);
        EXPECT_LE(picture->width, kMaxPictureSide);
        EXPECT_LE(picture->height, kMaxPictureSide);
        RECT extent{};
        picture->GetExtent(&extent);
        EXPECT_LE(extent.right, kMaxPictureSide + 6);
        MemoryCanvas canvas(16, 16);
        // Drawing at 0, near INT_MAX and at INT_MIN puts the picture's far edge outside the int
        // range. Every draw call has to get through this.
        for (int at : {0, INT_MAX - 2, INT_MIN}) {
            picture->Draw(canvas.dc(), at, at);
            picture->DrawToDevice(canvas.dc(), at, at);
        }
        EXPECT_NE(Written(picture).find("\\pict"), std::string::npos);
    }
    PictureObject* set = RedPicture(4);
    // Parameters 2 and 3 are set to the largest int. The written group must then carry a scale,
    // because the object is no longer at its 4-pixel picture size.
    EXPECT_EQ(set->SetParam("RYXpic", 2, "2147483647", 2), 0);
    EXPECT_EQ(set->SetParam("RYXpic", 3, "2147483647", 2), 0);
    EXPECT_NE(Written(set).find("\\picscalex"), std::string::npos);
}
