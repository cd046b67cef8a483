/*
 * Tests the metafile emulation: replaying recorded and hand-built metafiles, round-tripping their
 * bytes, refusing malformed input and enumerating records. Metafile builds raw bytes from a list
 * of records, adding a size prefix to each record, an end record and a header that counts the
 * words. Make turns those bytes into a handle with SetMetaFileBitsEx, and MetaFileRecorder
 * produces bytes by recording calls. PlayMetaFile draws onto a testing Canvas whose pixels are
 * then checked.
 */
#include "platform/win/metafile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/tests/gdi_canvas.h"

using namespace win;

namespace {

// A metafile of the given records, with a header that counts them.
std::vector<BYTE> Metafile(const std::vector<std::vector<WORD>>& records, WORD objects = 2) {
    // Nine zero words reserve room for the header, which is copied over them at the end.
    std::vector<WORD> words(9, 0);
    for (const std::vector<WORD>& params : records) {
        // A record's size counts its two size words plus the function word and parameters carried
        // in params; {META_MOVETO, 1, 1} gives 5.
        const DWORD size = static_cast<DWORD>(params.size() + 2);  // the size's own two words, the function
        words.push_back(static_cast<WORD>(size));
        words.push_back(0);
        words.insert(words.end(), params.begin(), params.end());
    }
    // The closing end record is 3 words long, like a record with no parameters.
    words.insert(words.end(), {3, 0, META_EOF});
    // The total size is given in words: one MOVETO record makes 9 + 5 + 3 = 17 words, or 34 bytes.
    METAHEADER header{1, 9, 0x300, static_cast<DWORD>(words.size()), objects, 0, 0};
    std::vector<BYTE> bytes(words.size() * 2);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

HMETAFILE Make(const std::vector<BYTE>& bytes) {
    return SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
}

int CountRecords(HDC, HANDLETABLE*, METARECORD*, int, LPARAM data) {
    auto* count = reinterpret_cast<int*>(data);
    // Asks to continue after the first record and to stop at the second, so EnumMetaFile ends
    // early and returns false.
    return ++*count < 2 ? 1 : 0;
}

}  // namespace

TEST(Metafiles, RecordedDibIsPlayedThroughTheMapping) {
    // A 2 x 1 DIB, red then blue, recorded over a 2 x 1 window and played onto 40 x 20 pixels.
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 2, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // Each row is padded to 4 bytes: 2 pixels of 3 bytes give 6 bytes plus 2 of padding.
    const BYTE bits[8] = {0, 0, 255, 255, 0, 0, 0, 0};
    MetaFileRecorder recorder;
    recorder.SetWindowOrgEx(0, 0);
    recorder.SetWindowExtEx(2, 1);
    recorder.StretchDIBits(0, 0, 2, 1, 0, 0, 2, 1, bits, sizeof bits, &header, sizeof header, SRCCOPY);
    const std::vector<BYTE> bytes = recorder.Close();
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_NE(metafile, nullptr);
    win::testing::Canvas canvas(50, 30);
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetViewportOrgEx(canvas.dc(), 5, 5, nullptr);
    // The 2 x 1 window is mapped onto 40 x 20 pixels at (5, 5), so each DIB pixel covers 20 x 20:
    // x 5–24 is red and x 25–44 is blue.
    SetViewportExtEx(canvas.dc(), 40, 20, nullptr);
    EXPECT_TRUE(PlayMetaFile(canvas.dc(), metafile));
    // Restores device units so that GetPixel reads raw pixels.
    SetMapMode(canvas.dc(), MM_TEXT);
    SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    EXPECT_EQ(GetPixel(canvas.dc(), 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 40, 20), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 2), RGB(255, 255, 255));
    EXPECT_TRUE(DeleteMetaFile(metafile));
    // The handle is already freed, so a second delete fails.
    EXPECT_FALSE(DeleteMetaFile(metafile));
}

TEST(Metafiles, ObjectsMadeByTheRecordsDrawAndAreDeletedAfterwards) {
    // With the default of two object slots, the brush takes slot 0 and the pen slot 1; slot 7 does
    // not exist.
    const std::vector<BYTE> bytes = Metafile({
        {META_CREATEBRUSHINDIRECT, 0, 0x00FF, 0, 0},
        {META_SELECTOBJECT, 0},
        {META_CREATEPENINDIRECT, 5, 0, 0, 0, 0},
        {META_SELECTOBJECT, 1},
        {META_RECTANGLE, 10, 10, 0, 0},
        {META_SELECTOBJECT, 7},  // no such object: ignored
    });
    HMETAFILE metafile = Make(bytes);
    ASSERT_NE(metafile, nullptr);
    win::testing::Canvas canvas(20, 20);
    const HGDIOBJ pen = GetCurrentObject(canvas.dc(), OBJ_PEN);
    PlayMetaFile(canvas.dc(), metafile);
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 15, 15), RGB(255, 255, 255));
    // After playback the DC's original pen is selected again.
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen);
    // Asking with a zero size returns the size needed, which is then used to fetch the bytes.
    std::vector<BYTE> back(GetMetaFileBitsEx(metafile, 0, nullptr));
    EXPECT_EQ(GetMetaFileBitsEx(metafile, static_cast<UINT>(back.size()), back.data()), bytes.size());
    EXPECT_EQ(back, bytes);
    DeleteMetaFile(metafile);
}

TEST(Metafiles, MalformedBytesAreRefused) {
    std::vector<BYTE> good = Metafile({{META_MOVETO, 1, 1}});
    // Ten bytes cannot even hold the 18-byte header.
    EXPECT_EQ(SetMetaFileBitsEx(10, good.data()), nullptr);
    std::vector<BYTE> zeroRecord = good;
    // Byte 18 is the low byte of the first record's size, just past the header.
    zeroRecord[18] = 0;  // a record of no size would never end
    EXPECT_EQ(Make(zeroRecord), nullptr);
    std::vector<BYTE> longRecord = good;
    // A size of 200 words runs past the end of the file.
    longRecord[18] = 200;
    EXPECT_EQ(Make(longRecord), nullptr);
    std::vector<BYTE> badHeader = good;
    // Byte 2 is the header-size word, which becomes 8 instead of 9.
    badHeader[2] = 8;
    EXPECT_EQ(Make(badHeader), nullptr);
    EXPECT_EQ(SetMetaFileBitsEx(0, nullptr), nullptr);
}

TEST(Metafiles, RecordsThatClaimMoreThanTheyHoldDrawNothing) {
    // A DIB header promising 100 x 100 pixels in a record that holds a few bytes, and a polygon
    // counting more points than it carries.
    std::vector<WORD> stretch = {META_STRETCHDIB, 0x0020, 0x00CC, 0, 100, 100, 0, 0, 10, 10, 0, 0};
    const WORD dib[] = {40, 0, 100, 0, 100, 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    stretch.insert(stretch.end(), std::begin(dib), std::end(dib));
    // The polygon claims 50 points but carries only two.
    HMETAFILE metafile = Make(Metafile({stretch, {META_POLYGON, 50, 1, 1, 3, 1}}));
    ASSERT_NE(metafile, nullptr);
    win::testing::Canvas canvas(20, 20);
    PlayMetaFile(canvas.dc(), metafile);
    // Neither record may draw, so the canvas stays white.
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), RGB(255, 255, 255));
    DeleteMetaFile(metafile);
}

TEST(Metafiles, EnumerationStopsWhenTheCallbackSaysSo) {
    HMETAFILE metafile = Make(Metafile({{META_MOVETO, 1, 1}, {META_LINETO, 2, 2}, {META_LINETO, 3, 3}}));
    win::testing::Canvas canvas(5, 5);
    int count = 0;
    EXPECT_FALSE(EnumMetaFile(canvas.dc(), metafile, CountRecords, reinterpret_cast<LPARAM>(&count)));
    // The callback ran twice before it asked to stop, leaving the third record unvisited.
    EXPECT_EQ(count, 2);
    DeleteMetaFile(metafile);
}
