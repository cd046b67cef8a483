// Plans saved and opened again and again, as a user saves and reopens them: every save is the same
// file, pictures keep their size and their place in the text, headers keep their text, a document
// leaves nothing of itself in the next, and a file whose pictures would not fit is refused whole.
// Through the control's properties, a real file and the real picture plug-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "control/ctrl_registry.h"
#include "control/ext_modules.h"
#include "control/tests/host/sited_control.h"
#include "control/tests/host_reference.h"
#include "engine/document.h"
#include "engine/engine_entry.h"
#include "engine/ext_object.h"
#include "engine/par_objects.h"
#include "engine/paragraph.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "platform/ole/bstr.h"
#include "platform/win/message_box.h"

extern "C" {
std::int16_t RYX_INSERTTABLE(CtrlRef, std::int16_t, std::int16_t);
std::int16_t RYX_TABLEBORDER(CtrlRef, std::int16_t);
}

namespace {

// A small metafile: a window extent, a pen, a line and a rectangle.
constexpr const char* kMetafile =
    "010009000003340000000200070000000000050000000b020000000005000000\r\n"
    "0c026400c80007000000fc020000ff0000000000040000002d01000008000000\r\n"
    "fa0205000000000000000000040000002d010100070000001b04640064000000\r\n"
    "0000030000000000";

std::string Picture(const std::string& words) {
    return "{\\pict" + words + " \r\n" + kMetafile + "}";
}

class Reload : public testing::Test {
  protected:
    void SetUp() override {
        win::SetMessageBoxHook([this](std::string_view, std::string_view text, win::UINT) {
            boxes.emplace_back(text);
            return win::IDOK;
        });
        window = control.Window();
        ASSERT_NE(window, nullptr);
        CtrlRegistryAdd(control.get());
        ASSERT_EQ(ExtModuleRegister(false, RYX32PIC_LIBRARY_PATH), 0);
        Set(PropCode::DataType, 3);
    }
    void TearDown() override {
        Clear();
        CtrlRegistryRemove(control.get());
        ExtModulesClear();
        win::SetMessageBoxHook({});
    }

    win::LONG Set(PropCode code, win::LPARAM value) {
        return MCTRCtlProc(control.get(), window, MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
    }
    std::int32_t Get(PropCode code) {
        std::int32_t value = 0;
        MCTRCtlProc(control.get(), window, MSG_GET_PROP, static_cast<win::WPARAM>(code),
                    reinterpret_cast<win::LPARAM>(&value));
        return value;
    }
    void Clear() { Get(PropCode::ClearAll); }
    static std::string PathOf(const std::string& name) {
        return std::string(std::getenv("KELVOR_TEST_TMP")) + "/" + name;
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Loads the file at the cursor, as the writer opens a plan; whether the load succeeded.
    bool LoadFile(const std::string& path) {
        Set(PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str()));
        Set(PropCode::FileLoad, 1);
        return static_cast<std::int16_t>(Get(PropCode::FileLoad)) == 0;
    }
    bool Load(const std::string& rtf) {
        const std::string path = PathOf("opened.kv3");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << rtf;
        return LoadFile(path);
    }
    // Saves the whole document as the writer saves a plan; the file's bytes.
    std::string Save(const std::string& name) {
        Set(PropCode::SelStart, 0);
        Set(PropCode::SelLength, Get(PropCode::TextLength));
        const std::string path = PathOf(name);
        Set(PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str()));
        Set(PropCode::FileSave, 1);
        EXPECT_EQ(static_cast<std::int16_t>(Get(PropCode::FileSave)), 0);
        return Bytes(path);
    }
    // Loads the text, then six times saves, clears and opens the save; the six saves.
    std::vector<std::string> SixCycles(const std::string& rtf) {
        std::vector<std::string> saves;
        EXPECT_TRUE(Load(rtf));
        for (int cycle = 0; cycle < 6; ++cycle) {
            const std::string name = "cycle" + std::to_string(cycle) + ".kv3";
            saves.push_back(Save(name));
            Clear();
            EXPECT_TRUE(LoadFile(PathOf(name))) << "cycle " << cycle;
        }
        return saves;
    }
    RYXTEXT* Doc() { return control->Block().document; }
    // Every paragraph's left edge and width, as laid out.
    std::vector<std::string> Geometry() {
        std::vector<std::string> pars;
        for (std::int32_t i = 0; i < Doc()->parCount; ++i) {
            const ParRecord* par = DocPar(Doc(), i);
            pars.push_back(std::to_string(par->left) + "+" + std::to_string(par->width));
        }
        return pars;
    }
    // The first paragraph's text, an object's character shown as "@".
    std::string FirstText() {
        const ParRecord* par = DocPar(Doc(), 0);
        std::string text(par->text, par->length);
        for (char& c : text) {
            if (static_cast<unsigned char>(c) < ' ') c = '@';
        }
        return text;
    }
    // Puts the text in place of the whole document, as a host sets FText; whether it was read.
    bool PutText(const std::string& rtf) {
        return Set(PropCode::FText, reinterpret_cast<win::LPARAM>(rtf.c_str())) == 0;
    }
    // A monochrome bitmap group with all its data.
    static std::string Bitmap(int width, int height) {
        const std::size_t rowBytes = static_cast<std::size_t>((width + 31) / 32 * 4);
        return "{\\pict\\wbitmap0\\picw" + std::to_string(width) + "\\pich" + std::to_string(height) +
               "\\wbmbitspixel1\\wbmplanes1 " +
               std::string(2 * rowBytes * static_cast<std::size_t>(height), 'f') + "}";
    }
    // The pixel size of the picture after the first character, from its extent (six pixels of frame).
    std::string PictureSize() {
        ExtObject* picture = ParObjectAt(DocPar(Doc(), 0), 1);
        if (picture == nullptr) return "none";
        win::RECT extent{};
        picture->GetExtent(&extent);
        return std::to_string(extent.right - 6) + "x" + std::to_string(extent.bottom - 6);
    }

    // Opens the file in a control of its own, which has met no other document, and saves it again.
    static std::string SaveInFreshControl(const std::string& path, int dataType) {
        SitedControl fresh{{.width = 300, .height = 200}};
        const auto set = [&fresh](PropCode code, win::LPARAM value) {
            MCTRCtlProc(fresh.get(), fresh.Window(), MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
        };
        std::int32_t length = 0;
        const std::string saved = PathOf("fresh.kv3");
        set(PropCode::DataType, dataType);
        set(PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str()));
        set(PropCode::FileLoad, 1);
        MCTRCtlProc(fresh.get(), fresh.Window(), MSG_GET_PROP, static_cast<win::WPARAM>(PropCode::TextLength),
                    reinterpret_cast<win::LPARAM>(&length));
        set(PropCode::SelLength, length);
        set(PropCode::FileName, reinterpret_cast<win::LPARAM>(saved.c_str()));
        set(PropCode::FileSave, 1);
        return Bytes(saved);
    }
    // The face and size in points that typing at the caret takes, as a host's font box shows them.
    std::string FontAtCaret() {
        ole::BSTR name = nullptr;
        MCTRCtlProc(control.get(), window, MSG_GET_PROP, static_cast<win::WPARAM>(PropCode::FontName),
                    reinterpret_cast<win::LPARAM>(&name));
        std::string face(reinterpret_cast<const char*>(name), ole::SysStringByteLen(name));
        ole::SysFreeString(name);
        for (char& c : face) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return face + " " + std::to_string(static_cast<std::int16_t>(Get(PropCode::FontSize)));
    }

    SitedControl control{{.width = 300, .height = 200}};
    win::HWND window = nullptr;
    std::vector<std::string> boxes;
};

}  // namespace

TEST_F(Reload, EverySaveOfSixIsTheSameAndKeepsPicturesAndHeaders) {
    const struct {
        const char* what;
        std::string rtf;
        std::string size;  // of the picture between a and b, once loaded and after six cycles
    } cases[] = {
        // A group with data that is no picture: an object without a picture, sized by its own words.
        {"no picture", "{\\rtf1 a{\\pict\\wmetafile8\\picw10\\pich10\\ryxwidth20\\ryxheight10 0100}b\\par}",
         "20x10"},
        // 96 pixels against an extent of 1,000 twips: a whole percent of scale is too coarse for it.
        {"scaled",
         "{\\rtf1 a" + Picture("\\wmetafile8\\picw1764\\pich1764\\picwgoal1437\\pichgoal1437") + "b\\par}",
         "96x96"},
        // A goal thirty times the extent.
        {"goal",
         "{\\rtf1 a" + Picture("\\wmetafile8\\picw100\\pich100\\picwgoal3000\\pichgoal3000") + "b\\par}",
         "200x200"},
        // A bitmap group of another writer, stored from then on as a metafile of the bitmap.
        {"bitmap",
         "{\\rtf1 a{\\pict\\wbitmap0\\picw16\\pich2\\wbmbitspixel1\\wbmplanes1\\picwgoal180\\pichgoal105 "
         "ff00ff00}b\\par}",
         "12x7"},
        {"plain",
         "{\\rtf1 a" + Picture("\\wmetafile8\\picw5080\\pich2540\\picwgoal2880\\pichgoal1440") + "b\\par}",
         "192x96"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load(c.rtf));
        EXPECT_EQ(PictureSize(), c.size);
        Clear();
        const std::vector<std::string> saves = SixCycles(c.rtf);
        for (std::size_t i = 1; i < saves.size(); ++i) EXPECT_EQ(saves[i], saves[0]) << "save " << i;
        EXPECT_NE(saves.back().find("{\\pict"), std::string::npos);
        EXPECT_EQ(FirstText(), "a@b");
        EXPECT_EQ(PictureSize(), c.size);
        Clear();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(Reload, HeaderGroupsKeepTheirTextAndBlanksOverSixSaves) {
    const std::string longText(300, 'h');
    const struct {
        std::string rtf;
        std::string header;  // as every save holds it
    } cases[] = {
        {"{\\rtf1{\\header  two blanks\\par}x\\par}", "{\\header  two blanks\\par}"},
        // A number after the word is its parameter, not text.
        {"{\\rtf1{\\header33 x\\par}{\\footer-2 z}y\\par}", "{\\header x\\par}"},
        // Line breaks that a stream put around the text are no part of it.
        {"{\\rtf1{\\header\r\n {\\b Page} header\\par\r\n}x\\par}", "{\\header {\\b Page} header\\par}"},
        // A header that the end of the file closes.
        {"{\\rtf1 x\\par{\\header y\\par}", "{\\header y\\par}"},
        // Longer than the stream's lines: no line break inside the group.
        {"{\\rtf1{\\header " + longText + "\\par}x\\par}", "{\\header " + longText + "\\par}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        const std::vector<std::string> saves = SixCycles(c.rtf);
        for (std::size_t i = 1; i < saves.size(); ++i) EXPECT_EQ(saves[i], saves[0]) << "save " << i;
        EXPECT_NE(saves[0].find(c.header), std::string::npos) << saves[0];
        EXPECT_EQ(saves[0].find("33 x"), std::string::npos) << saves[0];
        Clear();
    }
}

// A bitmap group that holds a few bytes of a large size costs in every save and reopen as much as
// the whole bitmap: the pixels that groups' data does not hold are bounded on their own, half a million.
TEST_F(Reload, BitmapGroupsWithoutTheirDataAreBoundedOnTheirOwn) {
    const std::string empty = "{\\pict\\wbitmap0\\picw512\\pich1024\\wbmbitspixel24\\wbmplanes1 00}";
    ASSERT_TRUE(Load("{\\rtf1 a" + empty + "b\\par}"));
    EXPECT_EQ(FirstText(), "a@b");
    Clear();
    ASSERT_TRUE(Load("{\\rtf1 kept\\par}"));
    EXPECT_FALSE(Load("{\\rtf1 lost" + empty + empty + "\\par}"));
    EXPECT_EQ(FirstText(), "kept");
    // 77 bytes that declare 8 million pixels, within the budget of pixels held.
    EXPECT_FALSE(
        Load("{\\rtf1 a{\\pict\\wbitmap0\\picw4096\\pich2048\\wbmbitspixel24\\wbmplanes1 00}b\\par}"));
    EXPECT_EQ(FirstText(), "kept");
}

// An \info group that the file never closes takes the rest of the file with it, as in any reader; the
// empty document that is left keeps the font that typing in it takes, saved the same every time.
TEST_F(Reload, AnEmptyDocumentKeepsItsFontOverSixSaves) {
    const std::string rtf =
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\\f1\\fs28"
        "{\\info{\\ttin x}body\\par}";
    const std::vector<std::string> saves = SixCycles(rtf);
    for (std::size_t i = 1; i < saves.size(); ++i) EXPECT_EQ(saves[i], saves[0]) << "save " << i;
    EXPECT_EQ(Get(PropCode::TextLength), 0);
    std::string named = saves[0];
    for (char& c : named) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(named.find("TIMES NEW ROMAN;}"), std::string::npos) << saves[0];
}

TEST_F(Reload, ClearAllLeavesNoHeaderOrFooterForTheNextDocument) {
    ASSERT_TRUE(Load("{\\rtf1{\\header secret heading\\par}{\\footerf secret footing}first\\par}"));
    ASSERT_NE(Save("first.kv3").find("secret heading"), std::string::npos);
    Clear();
    ASSERT_TRUE(Load("{\\rtf1 second\\par}"));
    const std::string second = Save("second.kv3");
    EXPECT_EQ(second.find("secret"), std::string::npos) << second;
    EXPECT_EQ(second.find("\\header"), std::string::npos);
    EXPECT_EQ(second.find("\\footer"), std::string::npos);
}

// Bitmap groups declare their size in a few bytes: a file whose pictures together would pass what a
// document may hold is refused whole, and the document open before it stays as it was.
TEST_F(Reload, PicturesPastTheDocumentsPixelBudgetRefuseTheLoadAndKeepThePreviousDocument) {
    // Monochrome, with all its data: 256 bytes a row.
    const std::string bitmap = "{\\pict\\wbitmap0\\picw2048\\pich2048\\wbmbitspixel1\\wbmplanes1 " +
                               std::string(2 * 256 * 2048, 'f') + "}";
    // Two of 2,048 by 2,048 fill the budget exactly.
    ASSERT_TRUE(Load("{\\rtf1 a" + bitmap + bitmap + "b\\par}"));
    EXPECT_EQ(FirstText(), "a@@b");
    Clear();
    ASSERT_TRUE(Load("{\\rtf1 kept\\par}"));
    const std::int32_t paragraphs = Doc()->parCount;
    EXPECT_FALSE(Load("{\\rtf1 lost" + bitmap + bitmap + bitmap + "\\par}"));
    EXPECT_EQ(FirstText(), "kept");
    EXPECT_EQ(Doc()->parCount, paragraphs);
    // The hostile file of sixteen groups of 4,096 by 4,096 at 24 bits in a kilobyte: refused at once.
    std::string hostile = "{\\rtf1 ";
    for (int i = 0; i < 16; ++i)
        hostile += "{\\pict\\wbitmap0\\picw4096\\pich4096\\wbmbitspixel24\\wbmplanes1 00}";
    EXPECT_FALSE(Load(hostile + "\\par}"));
    EXPECT_EQ(FirstText(), "kept");
    // What the document holds counts: with one bitmap in it, a file of two more does not fit.
    Clear();
    ASSERT_TRUE(Load("{\\rtf1 a" + bitmap + "b\\par}"));
    Set(PropCode::SelStart, 3);
    EXPECT_FALSE(Load("{\\rtf1 c" + bitmap + bitmap + "d\\par}"));
    EXPECT_EQ(FirstText(), "a@b");
}

// Six of the eight million pixels a document may hold: the pictures of the text that FText replaces
// stay with the undo step, and count no more against the text that takes its place.
TEST_F(Reload, TextPutInPlaceOfTheSamePicturesFitsAgainAndAgain) {
    const std::string rtf = "{\\rtf1 a" + Bitmap(3072, 2048) + "b\\par}";
    for (int time = 0; time < 3; ++time) {
        ASSERT_TRUE(PutText(rtf)) << "time " << time;
        EXPECT_EQ(FirstText(), "a@b");
    }
    // Two of them in one document still do not fit; the undo steps' pictures count for nothing there
    // either.
    EXPECT_FALSE(Load("{\\rtf1 c" + Bitmap(3072, 2048) + "d\\par}"));
    EXPECT_EQ(FirstText(), "a@b");
    // A picture folded away with hidden text is still the document's.
    ASSERT_EQ(Set(PropCode::ShowHidden, 0), 0);
    ASSERT_TRUE(PutText("{\\rtf1 a{\\v " + Bitmap(3072, 2048) + "}b\\par}"));
    ASSERT_NE(ParObjectAt(DocPar(Doc(), 0), 1), nullptr);
    EXPECT_EQ(ParObjectAt(DocPar(Doc(), 0), 1)->kind, kExtObjectKindFragment);
    EXPECT_FALSE(Load("{\\rtf1 c" + Bitmap(3072, 2048) + "d\\par}"));
    EXPECT_EQ(FirstText(), "a@b");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// Each document has a budget of its own: two controls of one program each hold a picture that takes
// most of it.
TEST_F(Reload, TwoControlsEachHoldAPictureNearTheBudget) {
    SitedControl other({.width = 300, .height = 200});
    CtrlRegistryAdd(other.get());
    const std::string rtf = "{\\rtf1 a" + Bitmap(3072, 2048) + "b\\par}";
    ASSERT_TRUE(PutText(rtf));
    EXPECT_EQ(
        MCTRCtlProc(other.get(), other.Window(), MSG_SET_PROP, static_cast<win::WPARAM>(PropCode::FText),
                    reinterpret_cast<win::LPARAM>(rtf.c_str())),
        0);
    const ParRecord* par = DocPar(other->Block().document, 0);
    EXPECT_EQ(std::string(par->text, par->length), "a\nb");
    EXPECT_EQ(FirstText(), "a@b");
    CtrlRegistryRemove(other.get());
}

// A picture in hidden text that is folded away is saved with it, and comes back folded.
TEST_F(Reload, APictureInFoldedHiddenTextIsSavedWithIt) {
    ASSERT_EQ(Set(PropCode::ShowHidden, 0), 0);
    const std::vector<std::string> saves =
        SixCycles("{\\rtf1 a{\\v x" +
                  Picture("\\wmetafile8\\picw5080\\pich2540\\picwgoal2880\\pichgoal1440") + "}b\\par}");
    for (std::size_t i = 1; i < saves.size(); ++i) EXPECT_EQ(saves[i], saves[0]) << "save " << i;
    EXPECT_NE(saves[0].find("x{\\pict"), std::string::npos) << saves[0];
    const ExtObject* fold = ParObjectAt(DocPar(Doc(), 0), 1);
    ASSERT_NE(fold, nullptr);
    EXPECT_EQ(fold->kind, kExtObjectKindFragment);
    EXPECT_EQ(FirstText(), "a@b");
}

// A row whose definition changes within it lays its cells out from both definitions, past the
// longest length a file can say: it is saved as it reads back, and saves the same from then on.
TEST_F(Reload, ARowRedefinedWithinItselfSavesTheSameEveryTime) {
    for (const char* rtf : {
             "{\\rtf1\\trowd\\cellx470000\\intbl A\\cell\\trowd\\cellx1440\\cellx20880\\intbl one\\cell "
             "two\\cell"
             "\\row\\pard after\\par}",
             "{\\rtf1\\trowd\\cellx2147483\\intbl A\\cell\\trowd\\cellx1440\\cellx2880\\cellx4320\\intbl "
             "one\\cell "
             "two\\cell three\\cell\\row\\pard after\\par}",
         }) {
        SCOPED_TRACE(rtf);
        const std::vector<std::string> saves = SixCycles(rtf);
        for (std::size_t i = 1; i < saves.size(); ++i) EXPECT_EQ(saves[i], saves[0]) << "save " << i;
        EXPECT_NE(saves.back().find("two"), std::string::npos) << saves.back();
        Clear();
    }
}

// A paragraph narrower than its cell, by a right indent of its own or placed under an earlier
// definition of its row, keeps its width over six saves; that it is narrower does not make its
// table ragged, which would drop the table's outer border on the first load and not the next.
TEST_F(Reload, ParagraphsNarrowerThanTheirCellKeepTheirWidthOverSixSaves) {
    for (
        const char* rtf : {
            "{\\rtf1\\trowd\\cellx2880\\intbl\\ri720 a\\par\\intbl\\ri0 b\\cell\\row\\pard after\\par}",
            "{\\rtf1\\trowd\\cellx1440\\intbl a\\par\\trowd\\cellx2880\\intbl b\\cell\\row\\pard after\\par}",
            // Narrower than its cell by more than a file can say.
            "{\\rtf1\\trowd\\cellx1440\\intbl\\ri480000 a\\par\\trowd\\cellx480000\\intbl\\ri0 "
            "b\\cell\\row\\pard "
            "after\\par}",
            "{\\rtf1\\trowd\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\cellx1440\\intbl a\\par\\trowd\\clbrdrl\\brdrs"
            "\\clbrdrb\\brdrs\\cellx2880\\intbl b\\cell\\row\\trowd\\cellx2880\\intbl c\\cell\\row\\pard "
            "after\\par}",
            "{\\rtf1\\trowd\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx1440\\cellx1440\\intbl a\\cell b\\cell\\row"
            "\\trowd\\cellx1440\\intbl c\\cell\\row\\pard after\\par}",
        }) {
        SCOPED_TRACE(rtf);
        ASSERT_TRUE(Load(rtf));
        const std::vector<std::string> read = Geometry();
        Clear();
        const std::vector<std::string> saves = SixCycles(rtf);
        for (std::size_t i = 1; i < saves.size(); ++i) EXPECT_EQ(saves[i], saves[0]) << "save " << i;
        EXPECT_EQ(Geometry(), read);
        Clear();
    }
}

// Rows that make no table (here the first row is numbered 1) are laid out and saved as plain
// paragraphs: one whose cell left it narrower than a plain paragraph may be takes the indents that
// reading its save gives it, so the save reads back as the document it was made from.
TEST_F(Reload, RowsThatMakeNoTableSaveAsTheyReadBack) {
    const char* rtf = "{\\rtf1\\row\\cellx1440\\cellx1500\\intbl one\\cell two\\cell\\row\\pard after\\par}";
    ASSERT_TRUE(Load(rtf));
    const std::vector<std::string> read = Geometry();
    ASSERT_EQ(DocPar(Doc(), 1)->table, nullptr);
    Clear();
    const std::vector<std::string> saves = SixCycles(rtf);
    for (std::size_t i = 1; i < saves.size(); ++i) EXPECT_EQ(saves[i], saves[0]) << "save " << i;
    EXPECT_EQ(Geometry(), read);
    EXPECT_NE(saves.back().find("two"), std::string::npos);
}

// A table keeps its border flags over six saves: given inner borders alone, its edges are written
// bare, since a bordered edge reads back as an outer border; a single cell, without an inner side
// to carry its inner borders, keeps them through the row's inside borders.
TEST_F(Reload, BorderFlagsStayOverSixSaves) {
    HostReference host{control.get()};
    for (const auto& [rows, cells, flags] :
         {std::tuple{2, 2, 2}, std::tuple{1, 3, 2}, std::tuple{2, 2, 3}, std::tuple{1, 1, 0},
          std::tuple{1, 1, 1}, std::tuple{1, 1, 2}, std::tuple{1, 1, 3}}) {
        SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cells) + " flags " + std::to_string(flags));
        ASSERT_EQ(
            RYX_INSERTTABLE(host.Ref(), static_cast<std::int16_t>(rows), static_cast<std::int16_t>(cells)),
            0);
        ASSERT_GE(RYX_TABLEBORDER(host.Ref(), static_cast<std::int16_t>(flags)), 0);
        Set(PropCode::SelStart, 0);
        std::vector<std::string> saves;
        for (int cycle = 0; cycle < 6; ++cycle) {
            const std::string name = "borders" + std::to_string(cycle) + ".kv3";
            saves.push_back(Save(name));
            Clear();
            ASSERT_TRUE(LoadFile(PathOf(name)));
            Set(PropCode::SelStart, 0);
            EXPECT_EQ(RYX_TABLEBORDER(host.Ref(), -1), flags) << "cycle " << cycle;
        }
        for (std::size_t i = 1; i < saves.size(); ++i) EXPECT_EQ(saves[i], saves[0]) << "save " << i;
        Clear();
    }
}

// The writer's start screen with its font table lost, ending in a line end after its closing brace,
// as most files do. Loaded after other documents, which leave their format current, its last
// paragraph takes the format the file sets at its end, as in a fresh control, and its save saves the
// same again.
TEST_F(Reload, AFileLoadedAfterAnotherEndsInItsOwnFormatAndSavesTheSameAgain) {
    const std::string screen =
        "{\\rtf1\\ansi\\deff0\\deain\\qc\\f0\\fs48\\b Kelvor Business Plan\\b0\\par\r\n"
        "\\pard\\plain\\qc\\f0\\fs24 Open a plan from the File menu to begin.\\par\r\n}\r\n";
    ASSERT_TRUE(Load(screen));
    Set(PropCode::SelStart, Get(PropCode::TextLength));
    const std::string end = FontAtCaret();
    for (const char* before : {
             "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs36\\i x\\par}",
             "{\\rtf1{\\fonttbl{\\f0\\ftech Arial;}}\\f0 x\\par}\r\n",
             "{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\cf2 x\\par",
         }) {
        SCOPED_TRACE(before);
        Clear();
        ASSERT_TRUE(Load(before));
        Clear();
        ASSERT_TRUE(Load(screen));
        Set(PropCode::SelStart, Get(PropCode::TextLength));
        EXPECT_EQ(FontAtCaret(), end);
        const std::string first = Save("first.kv3");
        Clear();
        ASSERT_TRUE(LoadFile(PathOf("first.kv3")));
        EXPECT_EQ(Save("second.kv3"), first);
    }
}

// Each font is written under the entry of the font table that names it: an empty last paragraph's
// font that no text uses has an entry of its own, and two fonts that one entry names (a family word
// that reads back as another) are one font in the file.
TEST_F(Reload, FontsSaveUnderTheirOwnEntryOverSixSaves) {
    const struct {
        const char* rtf;
        const char* end;  // the font that typing at the end takes
    } cases[] = {
        {"{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\\f0 x\\par\\f1\\fs28}",
         "TIMES NEW ROMAN 14"},
        {"{\\rtf1{\\fonttbl{\\f0\\fnil Courier New;}{\\f1\\ftech Courier New;}}\\f0 a\\f1\\fs28 b\\par\\f0}",
         "COURIER NEW 14"},
    };
    for (const int dataType : {3, 2}) {
        Set(PropCode::DataType, dataType);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.rtf) + " data type " + std::to_string(dataType));
            const std::vector<std::string> saves = SixCycles(c.rtf);
            for (std::size_t i = 1; i < saves.size(); ++i) EXPECT_EQ(saves[i], saves[0]) << "save " << i;
            Set(PropCode::SelStart, Get(PropCode::TextLength));
            EXPECT_EQ(FontAtCaret(), c.end);
            // The fonts this control has met before make no difference to the file.
            EXPECT_EQ(SaveInFreshControl(PathOf("cycle0.kv3"), dataType), saves[0]);
            Clear();
        }
    }
}

// Each document of the load corpus, opened in the control after the one before it in name order,
// saves the bytes it saves in a control that has met no other document, and its save reopens to the
// same bytes: neither the fonts and formats that the control met before nor the way the document
// was written leave a trace in what it saves.
TEST_F(Reload, EachDocumentSavesAsInAFreshControlAfterAnotherAndReopensTheSame) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(RYX_RTF_CORPUS_DIR))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 2U);
    std::size_t compared = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string before = files[(i + files.size() - 1) % files.size()];
        const std::string path = files[i];
        SCOPED_TRACE(path + " after " + before);
        Clear();
        LoadFile(before);
        Clear();
        // The current character format outlives ClearAll, by design, and a document that states no
        // format of its own starts in it: it is put back to where a fresh control has it.
        ASSERT_TRUE(Load("\\plain\\par"));
        Clear();
        // Files that the picture budget refuses are not documents to save.
        if (!LoadFile(path)) continue;
        const std::string saved = Save("after_another.kv3");
        EXPECT_EQ(saved, SaveInFreshControl(path, 3));
        Clear();
        ASSERT_TRUE(LoadFile(PathOf("after_another.kv3")));
        EXPECT_EQ(Save("reopened.kv3"), saved);
        ++compared;
    }
    EXPECT_GE(compared, files.size() / 2);
}

// Blanks after the document's closing brace are no part of it: the last paragraph keeps the format
// the document gave it, not the one that the control's previous document left current.
TEST_F(Reload, BlanksAfterTheClosingBraceTakeNothingFromThePreviousDocument) {
    const std::string path = PathOf("trailing.kv3");
    std::ofstream(path, std::ios::binary) << "{\\rtf1\\plain small\\par} \t";
    ASSERT_TRUE(Load("{\\rtf1{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs40\\b big\\par}"));
    Clear();
    ASSERT_TRUE(LoadFile(path));
    EXPECT_EQ(Save("trailing_saved.kv3"), SaveInFreshControl(path, 3));
}

// A bitmap is saved as a metafile that stretches it, and comes back as one: the bitmaps a metafile
// group holds count against the document's budget as a bitmap group's do, so a 16-million-pixel
// picture saved in a plan cannot make its reopening cost what the bitmap's budget keeps out.
TEST_F(Reload, BitmapsInsideMetafileGroupsCountAgainstTheBudget) {
    // One record stretching a 4,096 x 4,096 monochrome DIB (its header only) over 100 x 100 units.
    const std::string metafile =
        "0100090000032e000000000022000000000022000000430f2000cc00000000100010000000006400640000000000"
        "28000000001000000010000001000100000000000000000000000000000000000000000000000000030000000000";
    ASSERT_TRUE(Load("{\\rtf1 kept\\par}"));
    EXPECT_FALSE(Load("{\\rtf1 lost{\\pict\\wmetafile8\\picw2646\\pich2646\\picwgoal1500\\pichgoal1500 " +
                      metafile + "}\\par}"));
    EXPECT_EQ(FirstText(), "kept");
}

// Inputs whose first save read back to another document: each saves the same over six saves, and as
// in a fresh control.
TEST_F(Reload, InputsWhoseSavesDriftedSaveTheSameOverSixSaves) {
    const struct {
        const char* what;
        const char* rtf;
    } cases[] = {
        // The line end after the saved font table made a format of the file's first entry at the
        // size that \plain gives; the text's font of the same face and size but another family,
        // named after it, became that format.
        {"line end made a format", "{\\rtf1{\\fonttbl{\\f0\\fnil SYSTEM;}}\\f0\\fs24 a\\par}"},
        // Tab stops of a cell far to the right meet at the end of the range of positions: the list
        // held two stops at one place, which the next row's cell kept and saved, and which read
        // back as one.
        {"tab stops meet at the end",
         "{\\rtf1\\trowd\\cellx480000\\cellx490000\\intbl a\\cell\\tx1440\\tx2880 b\\cell\\row"
         "\\trowd\\cellx1440\\intbl c\\cell\\row\\pard\\par}"},
        // Two paragraphs of the second cell with one tab stop: the second, saved without the stop it
        // shares, took the first one's stop as placed in the cell and moved it by the cell's left
        // once more.
        {"tab stop taken over in a cell",
         "{\\rtf1\\trowd\\cellx1440\\cellx2880\\intbl a\\cell\\pard\\intbl\\tx720 b\\par\\pard\\intbl\\tx720 "
         "c\\cell\\row\\pard\\par}"},
        // A row the file never ends, with a left edge: \pard in its first cell took the edge from
        // the next paragraph, whose tab stop and cell width were then placed from 0; the cell's
        // right edge and the right indent grew by the edge with each save.
        {"row edge at a negative tab stop",
         "{\\rtf1\\trowd\\trleft15\\cellx8655\\intbl \\par\\pard\\tx-15\\ri0 \\intbl }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> saves = SixCycles(c.rtf);
        for (std::size_t i = 1; i < saves.size(); ++i) EXPECT_EQ(saves[i], saves[0]) << "save " << i;
        EXPECT_EQ(SaveInFreshControl(PathOf("cycle0.kv3"), 3), saves[0]);
        Clear();
    }
}
