/*
 * Tests picture objects that the module makes for the host window: creation from each kind of
 * file, refusal of unreadable or incomplete files, drawing on screen and on a device with each
 * frame style, clipping, and reading, writing, naming and typing their parameters. Before each
 * test the fixture builds the host window and binds the host entries. Every object made through
 * NewPicture is kept and disposed in TearDown before the window goes, so tests need not free their
 * pictures. Created checks that Create, given the type name, a space and a path, returns 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "picture/module.h"
#include "picture/picture_object.h"
#include "picture/tests/host_entries.h"
#include "picture/tests/picture_fixture.h"
#include "platform/ole/bstr.h"
#include "platform/win/window.h"

using namespace win;

namespace {

class PictureObjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hostWindow = MakeHostWindow();
        BindHostEntries();
    }
    void TearDown() override {
        for (PictureObject* picture : made_) ExtObjectDispose(picture);
        DestroyWindow(hostWindow);
    }

    PictureObject* NewPicture() {
        auto* picture = static_cast<PictureObject*>(New_EXTOBJ(hostWindow, "RYXpic", 3));
        made_.push_back(picture);
        return picture;
    }
    PictureObject* Created(const std::string& path) {
        PictureObject* picture = NewPicture();
        EXPECT_EQ(picture->Create(("RYXpic " + path).c_str()), 1) << path;
        return picture;
    }
    // Reads a parameter back as text and frees the BSTR; a nonzero result from GetParam comes back
    // as "<refused>", so refusals compare like any other value.
    std::string Param(PictureObject* picture, int index, int kind = 0) {
        ole::BSTR value = nullptr;
        if (picture->GetParam("RYXpic", index, &value, kind) != 0) return "<refused>";
        std::string text = ole::BytesFromBstr(value);
        ole::SysFreeString(value);
        return text;
    }

  private:
    std::vector<PictureObject*> made_;
};

}  // namespace

TEST_F(PictureObjectTest, CreationLoadsEachKindOfFileAndInsertsThePicture) {
    struct Case {
        const char* file;
        SHORT type;
        int width, height;
    };
    const Case cases[] = {
        {"rgb24.bmp", ole::PICTYPE_BITMAP, 2, 2},       {"core8.bmp", ole::PICTYPE_BITMAP, 2, 2},
        {"plain.gif", ole::PICTYPE_BITMAP, 4, 2},       {"baseline.jpg", ole::PICTYPE_BITMAP, 16, 16},
        {"halves.wmf", ole::PICTYPE_METAFILE, 192, 96}, {"icon.ico", ole::PICTYPE_ICON, 30, 30},
    };
    for (const Case& c : cases) {
        // The log is cleared for each file, so this picture must be the only insertion made for
        // it.
        insertedObjects.clear();
        PictureObject* picture = Created(DataPath(c.file));
        EXPECT_EQ(insertedObjects, std::vector<void*>{static_cast<ExtObject*>(picture)}) << c.file;
        // The picture's description and its holder must agree on the type: bitmap for BMP, GIF and
        // JPEG, metafile for WMF, and icon for ICO.
        EXPECT_EQ(static_cast<SHORT>(picture->desc->picType), c.type) << c.file;
        EXPECT_EQ(picture->holder->GetType(), c.type) << c.file;
        // The icon keeps the default size of 30 that a new picture has.
        EXPECT_EQ(picture->width, c.width) << c.file;
        EXPECT_EQ(picture->height, c.height) << c.file;
    }
}

TEST_F(PictureObjectTest, UnreadableFilesInsertNothing) {
    // The dot in the folder name is the first in the path, so this valid GIF takes its type from
    // the folder and is refused.
    std::filesystem::create_directories(TempPath("pictures.v2"));
    std::filesystem::copy_file(DataPath("plain.gif"), TempPath("pictures.v2/plain.gif"));
    // The other paths are a C source file, a missing file and a name with no dot.
    for (const std::string& path : {TempPath("pictures.v2/plain.gif"), DataPath("make_jpegs.c"),
                                    TempPath("missing.gif"), DataPath("data")}) {
        insertedObjects.clear();
        EXPECT_EQ(NewPicture()->Create(("RYXpic " + path).c_str()), 0) << path;
        EXPECT_TRUE(insertedObjects.empty());
    }
    // A type name with no path, and no text at all, are refused too.
    EXPECT_EQ(NewPicture()->Create("RYXpic"), 0);
    EXPECT_EQ(NewPicture()->Create(nullptr), 0);
}

// A JPEG that does not hold its picture is refused as a file cut short, however large the header
// says the picture is: the decoder's message box says why once and nothing is inserted. A scan
// whose data stops at a marker before its blocks are complete; a progressive file whose AC scans
// come for a component without its DC scan; a file that ends before a component came in any scan.
// The last three each declare 4,096 x 4,096 pixels in 219 to 2,172 bytes.
TEST_F(PictureObjectTest, JpegThatDoesNotHoldItsPictureShowsTheMessageAndInsertsNothing) {
    const std::string baseline = ReadFileBytes(DataPath("baseline.jpg"));
    // Dropping the last 20 bytes and closing with an end-of-image marker stops the scan short.
    WriteFileBytes(TempPath("scan_cut.jpg"), baseline.substr(0, baseline.size() - 20) + "\xFF\xD9");
    std::string restart = ReadFileBytes(DataPath("restart.jpg"));
    restart.erase(restart.find("\xFF\xD1") - 4, 4);  // the second interval loses its end
    WriteFileBytes(TempPath("interval_cut.jpg"), restart);
    // A 320 by 240 frame header over data for 16 by 16 pixels.
    WriteFileBytes(TempPath("declaring.jpg"), JpegDeclaring(320, 240));
    // Copied, as a path's first dot gives the picture's type.
    for (const char* name : {"at_limit.jpg", "without_dc.jpg", "one_small_component.jpg"})
        WriteFileBytes(TempPath(name), ReadFileBytes(DataPath(std::string("../fuzz/jpg_corpus/") + name)));
    const std::string cut = "Message: Corrupt JPEG data: premature end of data segment";
    const std::pair<std::string, std::string> cases[] = {
        {"scan_cut.jpg", cut},
        {"interval_cut.jpg", cut},
        {"declaring.jpg", cut},
        {"at_limit.jpg", cut},
        {"without_dc.jpg", "Message: Inconsistent progression sequence for component 0 coefficient 0"},
        {"one_small_component.jpg", "Message: Unexpected EOF in JPEG file"},
    };
    // Each file gets a fresh recorder and a cleared insertion log, so exactly its one message and
    // no insertion are checked.
    for (const auto& [name, box] : cases) {
        insertedObjects.clear();
        BoxRecorder boxes;
        EXPECT_EQ(NewPicture()->Create(("RYXpic " + TempPath(name)).c_str()), 0) << name;
        EXPECT_TRUE(insertedObjects.empty()) << name;
        EXPECT_EQ(boxes.boxes, std::vector<std::string>{box}) << name;
    }
}

// Whole files load as they always have: with restart markers between their intervals, or with stray
// bytes after their scan (the library's warning is shown, and the picture is the file's own).
TEST_F(PictureObjectTest, WholeJpegsWithRestartMarkersOrStrayBytesLoad) {
    const std::string baseline = ReadFileBytes(DataPath("baseline.jpg"));
    // The end-of-image marker is pushed 20 bytes later, behind bytes that belong to no segment.
    WriteFileBytes(TempPath("stray.jpg"),
                   baseline.substr(0, baseline.size() - 2) + std::string(20, '\x11') + "\xFF\xD9");
    for (const std::string& path : {DataPath("restart.jpg"), TempPath("stray.jpg")}) {
        BoxRecorder boxes;
        PictureObject* picture = Created(path);
        EXPECT_EQ(picture->width, 16) << path;
        EXPECT_EQ(picture->height, 16) << path;
        MemoryCanvas canvas(30, 30);
        picture->Draw(canvas.dc(), 0, 0);
        // Drawn at (0, 0), the picture starts 3 pixels in, so decoded pixel (2, 8) lands at (5,
        // 11).
        EXPECT_EQ(canvas.Pixel(3 + 2, 3 + 8), RGB(255, 0, 0)) << path;
        EXPECT_EQ(canvas.Pixel(3 + 13, 3 + 8), RGB(0, 0, 255)) << path;
    }
}

TEST_F(PictureObjectTest, IconKeepsTheDefaultSizeAndIsDrawnScaledToIt) {
    PictureObject* picture = Created(DataPath("icon.ico"));
    RECT extent{};
    // The extent is the 30-pixel size plus 3 on each side, 36 in all.
    picture->GetExtent(&extent);
    EXPECT_EQ(extent.right, 36);
    EXPECT_EQ(extent.bottom, 36);
    MemoryCanvas canvas(40, 40);
    picture->Draw(canvas.dc(), 0, 0);
    EXPECT_EQ(canvas.Pixel(4, 4), RGB(255, 255, 255));  // the icon's mask lets the background through
    // The icon is stretched to fill the 30 by 30 area that starts at (3, 3).
    EXPECT_EQ(canvas.Pixel(6, 25), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(28, 25), RGB(0, 0, 255));
}

TEST_F(PictureObjectTest, BitmapAndMetafileAreDrawnInsideTheFrame) {
    PictureObject* gif = Created(DataPath("plain.gif"));
    ASSERT_EQ(gif->SetParam("RYXpic", 2, "120", 2), 0);  // 8 pixels wide
    ASSERT_EQ(gif->SetParam("RYXpic", 0, "1", 5), 0);
    MemoryCanvas canvas(60, 40);
    gif->Draw(canvas.dc(), 10, 10);
    EXPECT_EQ(canvas.Pixel(12, 12), RGB(0, 0, 0));  // the single frame
    EXPECT_EQ(canvas.Pixel(13, 13), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(20, 13), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(20, 14), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(21, 13), RGB(0, 0, 0));  // the frame's right side

    PictureObject* wmf = Created(DataPath("halves.wmf"));
    MemoryCanvas page(200, 110);
    // The probes fall in the left and right halves of the 192-pixel-wide metafile: red on the
    // left, white on the right.
    wmf->Draw(page.dc(), 0, 0);
    EXPECT_EQ(page.Pixel(40, 50), RGB(255, 0, 0));
    EXPECT_EQ(page.Pixel(150, 50), RGB(255, 255, 255));
}

TEST_F(PictureObjectTest, FramesDrawTheirLinesOnScreenAndPlainerOnPaper) {
    struct Probe {
        int x, y;
        COLORREF color;
    };
    struct Case {
        int frame;
        DWORD background;
        bool printed;
        std::vector<Probe> probes;
    };
    // The frame of a 30 x 30 picture at (10, 10) spans (10, 10) to (45, 45).
    const Case cases[] = {
        {0, WHITENESS, false, {{12, 12, RGB(255, 255, 255)}}},
        {1, WHITENESS, false, {{12, 12, 0}, {43, 30, 0}, {30, 43, 0}}},
        {2,
         WHITENESS,
         false,
         {{12, 12, RGB(192, 192, 192)}, {44, 30, 0}, {30, 44, 0}, {14, 44, RGB(255, 255, 255)}}},
        {3,
         BLACKNESS,
         false,
         {{30, 10, RGB(255, 255, 255)}, {44, 30, RGB(128, 128, 128)}, {11, 30, RGB(255, 255, 255)}}},
        {4,
         BLACKNESS,
         false,
         {{30, 10, RGB(128, 128, 128)}, {45, 30, RGB(255, 255, 255)}, {44, 30, RGB(192, 192, 192)}}},
        {3, WHITENESS, true, {{12, 12, 0}, {44, 30, RGB(255, 255, 255)}}},
        {4, BLACKNESS, true, {{12, 12, 0}, {30, 10, 0}}},
    };
    // Frame values 0 to 4 follow the list in the parameter's type text: None, Single, Shadow, Upp
    // and Down. On screen, Upp and Down use white, grey and light grey. Printed, the probed points
    // show only black or the background.
    for (const Case& c : cases) {
        PictureObject* picture = NewPicture();
        picture->frameBits = static_cast<std::uint16_t>(c.frame);
        MemoryCanvas canvas(60, 60, c.background);
        // DrawToDevice is the printing path, and Draw the screen one.
        if (c.printed) {
            picture->DrawToDevice(canvas.dc(), 10, 10);
        } else {
            picture->Draw(canvas.dc(), 10, 10);
        }
        for (const Probe& p : c.probes) {
            EXPECT_EQ(canvas.Pixel(p.x, p.y), p.color)
                << "frame " << c.frame << (c.printed ? " printed" : "") << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(PictureObjectTest, PrintedPicturesAreStretchedIntoTheirPlace) {
    for (const char* file : {"rgb24.bmp", "halves.wmf", "icon.ico"}) {
        PictureObject* picture = Created(DataPath(file));
        // Each file's own size differs from 20 by 20; pixel (6, 20) lies inside the place but
        // outside a 2-pixel bitmap drawn unstretched, so it is coloured only if the picture is
        // stretched.
        picture->width = picture->height = 20;
        MemoryCanvas canvas(30, 30);
        picture->DrawToDevice(canvas.dc(), 0, 0);
        EXPECT_NE(canvas.Pixel(6, 20), RGB(255, 255, 255)) << file;
    }
}

TEST_F(PictureObjectTest, BitmapsPartlyOutOfViewShowTheirVisiblePart) {
    PictureObject* picture = Created(DataPath("rgb24.bmp"));
    picture->width = picture->height = 20;
    // The picture spans (at + 3) to (at + 23): each placement leaves a corner of it on the canvas.
    struct Case {
        int at;
        int x, y;
    };
    // At -20 only the picture's lower-right part, around (1, 1), is on the canvas; at 26 only its
    // upper-left part, around (29, 29).
    for (bool printed : {false, true}) {
        for (const Case& c : {Case{-20, 1, 1}, Case{26, 29, 29}}) {
            MemoryCanvas canvas(30, 30);
            if (printed) {
                picture->DrawToDevice(canvas.dc(), c.at, c.at);
            } else {
                picture->Draw(canvas.dc(), c.at, c.at);
            }
            EXPECT_NE(canvas.Pixel(c.x, c.y), RGB(255, 255, 255)) << c.at << (printed ? " printed" : "");
        }
    }
}

TEST_F(PictureObjectTest, ParametersReadBackInTheirUnits) {
    PictureObject* picture = NewPicture();
    // A width of 1500 is stored as 100 pixels and reads back as 1499, because the conversion back
    // truncates.
    EXPECT_EQ(picture->SetParam("RYXpic", 2, "1500", 2), 0);
    EXPECT_EQ(picture->width, 100);
    EXPECT_EQ(Param(picture, 2), "1499");
    // An empty or null type name is accepted like the picture's own, and case is ignored.
    EXPECT_EQ(picture->SetParam("", 1, "7", 0), 0);
    EXPECT_EQ(picture->descent, 7);
    EXPECT_EQ(Param(picture, 1, 2), "7");
    EXPECT_EQ(picture->SetParam(nullptr, 0, "67", 5), 0);
    // 67 is 1000011 in binary, so 3 remains.
    EXPECT_EQ(Param(picture, 0), "3");  // the low six bits
    // Index 5 was never set, so it reads empty; index 4 reads 0 while no picture has been handed
    // in.
    EXPECT_EQ(Param(picture, 5), "");
    EXPECT_EQ(picture->SetParam("ryxpic", 6, "note", 2), 0);
    EXPECT_EQ(Param(picture, 6), "note");
    EXPECT_EQ(Param(picture, 4), "0");
}

TEST_F(PictureObjectTest, ParameterRequestsOfAnotherKindOrTypeAreRefused) {
    PictureObject* picture = NewPicture();
    struct Case {
        const char* type;
        int index;
        const char* value;
        int kind;
    };
    for (const Case& c :
         {Case{"RYXpicX", 2, "10", 2}, Case{"Other", 2, "10", 2}, Case{"RYXpic", 0, "1", 2},
          Case{"RYXpic", 2, "10", 1}, Case{"RYXpic", 4, "0", 0}, Case{"RYXpic", 8, "1", 0},
          Case{"RYXpic", -1, "1", 0}, Case{"RYXpic", 2, nullptr, 2}, Case{"RYXpic", 4, "12345", 13}}) {
        // Each case is refused: a longer or different type name, a kind that does not suit the
        // index, an index outside 0 to 7, a null value, and a number that names no picture.
        EXPECT_EQ(picture->SetParam(c.type, c.index, c.value, c.kind), -1) << c.type << " " << c.index;
    }
    // Nothing took effect: the width is still the default 30.
    EXPECT_EQ(picture->width, 30);
    EXPECT_EQ(Param(picture, 2, 1), "<refused>");
    EXPECT_EQ(Param(picture, 8), "<refused>");
}

TEST_F(PictureObjectTest, ParametersAreNamedAndTyped) {
    PictureObject* picture = NewPicture();
    const char* names[] = {"Frame Type",     "Base Line Descent", "Width",    "Height",
                           "PictureHandler", "UserStr1",          "UserStr2", "UserStr3"};
    for (int i = 0; i < 8; ++i) {
        ole::BSTR name = nullptr;
        ASSERT_EQ(picture->GetParamName("RYXpic", i, &name), 0);
        EXPECT_EQ(ole::BytesFromBstr(name), names[i]);
        ole::SysFreeString(name);
    }
    ole::BSTR none = nullptr;
    EXPECT_EQ(picture->GetParamName("RYXpic", 8, &none), -1);
    // A refused name leaves the out pointer null.
    EXPECT_EQ(none, nullptr);
    ParamTypeRecord record{};
    // Names match without regard to case and without trimming, and the type name may be empty.
    ASSERT_EQ(picture->GetParamType("", "frame TYPE", &record), 0);
    EXPECT_EQ(record.kind, 5);
    EXPECT_EQ(record.index, 0);
    // Each choice is preceded by a three-digit count of the characters after it: "=None" is 5 and
    // "=Single" is 7.
    EXPECT_EQ(ole::BytesFromBstr(record.text), "005=None007=Single007=Shadow004=Upp005=Down");
    // A record handed in again holds a string or none: the object frees the one it replaces.
    ole::SysFreeString(record.text);
    record.text = nullptr;
    // PictureHandler's type text is the list of file patterns offered for it.
    ASSERT_EQ(picture->GetParamType("RYXpic", "PictureHandler", &record), 0);
    EXPECT_EQ(ole::BytesFromBstr(record.text), "*.bmp;*.dib;*.ico;*.wmf");
    ole::SysFreeString(record.text);
    for (const char* bad : {" Width", "", "Depth"})
        EXPECT_EQ(picture->GetParamType("RYXpic", bad, &record), -1);
}

TEST_F(PictureObjectTest, PictureHandedInByNumberStaysItsOwners) {
    MemoryCanvas source(5, 3);
    HBITMAP bitmap = CreateCompatibleBitmap(source.dc(), 5, 3);
    ole::PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = ole::PICTYPE_BITMAP;
    desc.bmp = {bitmap, nullptr};
    void* made = nullptr;
    // TRUE hands the bitmap to the picture object, so the bitmap lives as long as disp does.
    ASSERT_EQ(ole::OleCreatePictureIndirect(&desc, ole::IID_IPictureDisp, TRUE, &made), ole::S_OK);
    auto* disp = static_cast<ole::IPictureDisp*>(made);
    // The picture is passed as the decimal value of its address.
    const std::string number = std::to_string(reinterpret_cast<std::uintptr_t>(disp));
    {
        PictureObject* picture = Created(DataPath("plain.gif"));
        // Index 4 with kind 13 hands the picture in, and the object takes its 5 by 3 size from it.
        ASSERT_EQ(picture->SetParam("RYXpic", 4, number.c_str(), 13), 0);
        EXPECT_EQ(picture->width, 5);
        EXPECT_EQ(picture->height, 3);
        EXPECT_EQ(Param(picture, 4, 13), number);
        picture->Release();
        picture->Release();  // a second release does nothing
    }
    BITMAP info{};
    EXPECT_NE(GetObject(bitmap, sizeof info, &info), 0);  // still alive: it was the picture's
    // Releasing disp last frees the picture and, with it, the bitmap.
    disp->Release();
}

TEST_F(PictureObjectTest, NameCarriesTheNumberInFourDigits) {
    PictureObject* picture = NewPicture();
    // Set directly, bypassing the lowest-free numbering.
    picture->number = 7;
    EXPECT_STREQ(picture->GetName(), "RYXpic 0007");
}
