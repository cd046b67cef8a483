// Saving and loading keep the plan: random documents saved as the programs save them (a real file,
// the stream's line breaks on) and loaded into a fresh control come back record by record.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "control/tests/host/sited_control.h"
#include "engine/border.h"
#include "engine/char_format.h"
#include "engine/colors.h"
#include "engine/engine_entry.h"
#include "engine/font_table.h"
#include "engine/par_stack.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/sel_format.h"
#include "engine/table_ops.h"
#include "engine/table_record.h"
#include "engine/tabs.h"
#include "engine/tags.h"
#include "engine/tests/doc_records.h"
#include "engine/units.h"
#include "render/tests/rtf_writer_fixture.h"

namespace {

constexpr int kHiddenOn = 32000;

win::LONG SetProp(CRyx32Ctrl* control, PropCode code, win::LPARAM value) {
    return MCTRCtlProc(control, control->GetHwnd(), MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
}

std::int16_t GetShort(CRyx32Ctrl* control, PropCode code) {
    std::int16_t value = 0x5A5A;
    MCTRCtlProc(control, control->GetHwnd(), MSG_GET_PROP, static_cast<win::WPARAM>(code),
                reinterpret_cast<win::LPARAM>(&value));
    return value;
}

std::string TempPath(const std::string& name) {
    return std::string(std::getenv("KELVOR_TEST_TMP")) + "/" + name;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What one character carries, with the font told by its values: two documents number fonts apart.
std::string CharValues(RYXTEXT* document, const ParRecord* par, std::int32_t offset) {
    const FontRecord& f = FontAt(document->fonts, RunsValueAt(&par->fontRuns, offset));
    // Limited colours are written as default-colour numbers without a colour table: the file keeps
    // only the default colour a colour stands for.
    const std::int32_t color = RunsValueAt(&par->colorRuns, offset);
    const std::int32_t shown =
        document->LimitFontColors != 0 ? ColorToIndex(static_cast<win::COLORREF>(color)) : color;
    std::ostringstream out;
    // Files hold sizes in whole half-points only, and a subscript's or superscript's size is worked
    // out again from its base size on reading: sizes are compared in whole points.
    const int points = static_cast<int>(std::abs(f.height) * 0.75 + 0.5);
    out << f.face << ' ' << points << ' ' << f.width << ' ' << f.bold << f.italic << f.strike << ' '
        << f.underline << ' ' << f.shadow << ' ' << f.raise << ' ' << f.hidden << " c" << shown << " h"
        << RunsValueAt(&par->hTagRuns, offset) << " n" << RunsValueAt(&par->nTagRuns, offset);
    return out.str();
}

// One line per paragraph: its text, format and table place, and where its character values change.
std::vector<std::string> Records(RYXTEXT* document) {
    std::vector<std::string> records;
    for (std::int32_t i = 0; i < document->parCount; ++i) {
        const ParRecord* par = DocPar(document, i);
        std::ostringstream out;
        // A tab step of 0 means the 16 pixels that the file holds for it (a step is written as at least
        // 16). The border's drawn bits are layout's own, worked out from the neighbours.
        out << '"' << std::string(par->text, par->length) << "\" a" << (par->alignment & 7) << " l"
            << par->left << " w" << par->width << " fi" << par->firstIndent << " ls" << par->lineSpacing
            << " sb" << par->spaceBefore << " sa" << par->spaceAfter << " ts" << std::max(par->tabStep, 16)
            << " b" << (par->border & kBorderPropMask) << " pt" << par->pTag << " t" << par->tableId << '/'
            << par->row << '/' << par->cell << " f" << (par->table != nullptr ? par->table->borderFlags : 0u)
            << " tabs";
        // A stop left of a cell's text never acts there; the file keeps those right of the cell's edge.
        for (std::uint32_t t = 0; t < par->tabs.count; ++t) {
            const std::int32_t word = *DAAt<std::int32_t>(&par->tabs, t);
            if (par->tableId < 0 || (word & kTabPosMask) >= par->left) out << ' ' << word;
        }
        std::string last;
        for (std::int32_t offset = 0; offset <= par->length; ++offset) {
            if (offset == par->length && par->length > 0) break;
            const std::string values = CharValues(document, par, offset);
            if (values != last) out << " @" << offset << '{' << values << '}';
            last = values;
        }
        records.push_back(out.str());
    }
    return records;
}

class SaveLoad : public RtfWriterTest {
  protected:
    std::mt19937 random{1};

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // Letters, spaces and what RTF must escape or spell: braces, backslashes, tabs and cp1252.
    std::string RandomText(int length) {
        static const char kChars[] = "abc XYZ 019 {}\\\t\xa3\x97\xe9\x91\x92\x93\x94\xa0.,;";
        std::string text;
        for (int i = 0; i < length; ++i) text += kChars[Pick(0, sizeof kChars - 2)];
        return text;
    }

    void RandomCharFormat(int par) {
        const std::int32_t length = Par(par)->length;
        if (length == 0) return;
        const int from = Pick(0, length - 1);
        const int to = Pick(from + 1, length);
        Select(par, from, par, to);
        switch (Pick(0, 10)) {
            case 0:
                CurFontSetBold(&ctx, 1);
                break;
            case 1:
                CurFontSetItalic(&ctx, 1);
                break;
            case 2:
                CurFontSetUnder(&ctx, -1);
                break;
            case 3:
                CurFontSetName(&ctx, Pick(0, 1) ? "Courier New" : "Times New Roman");
                break;
            case 4:
                CurFontSetHidden(&ctx, kHiddenOn);
                break;
            case 5:
                CurFontSetSubSup(&ctx, Pick(0, 1) ? 4 : -4);
                break;
            case 6:
                CurFontSetStrike(&ctx, 1);
                break;
            case 7:
                SetColorRange(Doc(), par, from, to, win::RGB(Pick(0, 255), Pick(0, 255), Pick(0, 255)));
                return;
            case 8:
                SetHTagRange(Doc(), par, from, to, Pick(1, 100000));
                return;
            case 9:
                SetNTagRange(Doc(), par, from, to, Pick(1, 100000));
                return;
            default:
                CurFontSetSize(&ctx, -Pick(8, 30));
                break;
        }
    }

    void RandomParFormat(int par) {
        if (Par(par)->tableId >= 0) return;
        Select(par, 0, par, 0);
        ParFormatValues values;
        values.alignment = Pick(0, 3);
        values.left = Pick(0, 40);
        values.right = Pick(0, 20);
        values.spaceBefore = Pick(0, 10);
        values.spaceAfter = Pick(0, 10);
        values.lineSpacing = Pick(0, 12);
        values.firstIndent = Pick(-8, 8);
        values.tabStep = Pick(0, 60);
        SetSelParFormat(Doc(), values);
        for (int t = Pick(0, 3); t > 0; --t) AddSelTab(Doc(), Pick(20, 250), Pick(0, 2));
        if (Pick(0, 2) == 0)
            SetSelBorder(Doc(), MakeBorderWord(Pick(1, kBorderSides), kBorderThick, Pick(0, 1)));
        Doc()->selStart = Doc()->selEnd;
    }

    // A document of everything a plan may hold.
    void RandomDocument(bool longRun) {
        std::vector<std::string> pars;
        for (int i = Pick(1, 5); i > 0; --i) pars.push_back(RandomText(Pick(0, 40)));
        if (longRun) pars[0] = RandomText(29990);
        Load(pars);
        for (int i = Pick(0, 8); i > 0; --i) RandomCharFormat(Pick(0, Doc()->parCount - 1));
        for (int i = Pick(0, 3); i > 0; --i) RandomParFormat(Pick(0, Doc()->parCount - 1));
        if (Pick(0, 2) == 0) {
            const int at = Doc()->parCount - 1;
            Caret(at, Par(at)->length);
            ASSERT_EQ(SplitPar(&ctx, at, POS_END), 0);
            Caret(at + 1, 0);
            ASSERT_EQ(TableInsert(&ctx, static_cast<std::int16_t>(Pick(1, 3)),
                                  static_cast<std::int16_t>(Pick(1, 3))),
                      0);
            for (std::int32_t i = at + 1; i < Doc()->parCount && Par(i)->tableId >= 0; ++i) {
                Caret(i, 0);
                Type(RandomText(Pick(0, 8)).c_str());
            }
            Caret(at + 1, 0);
            TableSetBorder(&ctx, static_cast<std::int16_t>(Pick(0, 3)));
        }
        std::free(Doc()->comment);
        const std::string comment =
            std::string(Pick(0, 2), ' ') + "note {" + RandomText(Pick(0, 20)) + "} \\end\\";
        Doc()->comment = strdup(comment.c_str());
    }

    // A table of two rows of two cells, the table's borders all on (its outer sides written thick),
    // each cell's paragraph boxed with a single line.
    void BoxedTable() {
        Load({"", "end"});
        Caret(0, 0);
        ASSERT_EQ(TableInsert(&ctx, 2, 2), 0);
        for (int i = 0; i < 4; ++i) {
            Caret(i, 0);
            Type("x");
            Select(i, 0, i, 0);
            SetSelBorder(Doc(), MakeBorderWord(kBorderSides, kBorderSingle, 0));
        }
        Caret(0, 0);
        TableSetBorder(&ctx, 3);
    }

    void SaveAs(CRyx32Ctrl* control, const std::string& path, int dataType) {
        RYXTEXT* document = ctx.document;
        Select(0, 0, document->parCount - 1, POS_END);
        ASSERT_EQ(SetProp(control, PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str())), 0);
        ASSERT_EQ(SetProp(control, PropCode::DataType, dataType), 0);
        ASSERT_EQ(SetProp(control, PropCode::FileSave, 1), 0);
        ASSERT_EQ(GetShort(control, PropCode::FileSave), 0);
    }

    // Loads the file into a fresh control with hidden text shown, so that nothing is folded away.
    std::vector<std::string> LoadRecords(const std::string& path, int dataType, std::string* comment) {
        SitedControl copy;
        EXPECT_EQ(SetProp(copy.get(), PropCode::ShowHidden, 1), 0);
        EXPECT_EQ(SetProp(copy.get(), PropCode::LimitFontColors, Doc()->LimitFontColors), 0);
        EXPECT_EQ(SetProp(copy.get(), PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str())), 0);
        EXPECT_EQ(SetProp(copy.get(), PropCode::DataType, dataType), 0);
        EXPECT_EQ(SetProp(copy.get(), PropCode::FileLoad, 1), 0);
        EXPECT_EQ(GetShort(copy.get(), PropCode::FileLoad), 0);
        RYXTEXT* document = copy->Block().document;
        *comment = document->comment != nullptr ? document->comment : "";
        return Records(document);
    }
};

TEST_F(SaveLoad, RandomDocumentsComeBackRecordByRecord) {
    const std::string path = TempPath("plan.ryx");
    for (int seed = 1; seed <= 60; ++seed) {
        random.seed(seed);
        Reset();
        ASSERT_EQ(SetProp(control.get(), PropCode::ShowHidden, 1), 0);
        Doc()->LimitFontColors = seed % 2;
        // The typing colour the host's fore colour gave, again in the form the flag now asks for.
        ASSERT_EQ(SetProp(control.get(), PropCode::FontColor, 0), 0);
        RandomDocument(seed % 15 == 0);
        const std::vector<std::string> before = Records(Doc());
        for (const int dataType : {2, 3}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " data type " + std::to_string(dataType));
            SaveAs(control.get(), path, dataType);
            std::string comment;
            EXPECT_EQ(FirstDifference(LoadRecords(path, dataType, &comment), before), "") << FileBytes(path);
            EXPECT_EQ(comment, Doc()->comment);
            ASSERT_EQ(Records(Doc()), before);  // saving changed nothing
        }
    }
}

// A table of one cell keeps each of its border flags: with no inner side of its own, its inner
// borders travel as the row's inside borders.
TEST_F(SaveLoad, AOneCellTableKeepsEachBorderFlag) {
    const std::string path = TempPath("cell.kv3");
    for (std::int16_t flags = 0; flags <= 3; ++flags) {
        SCOPED_TRACE("flags " + std::to_string(flags));
        Reset();
        Load({"", "end"});
        Caret(0, 0);
        ASSERT_EQ(TableInsert(&ctx, 1, 1), 0);
        Caret(0, 0);
        Type("cell");
        TableSetBorder(&ctx, flags);
        ASSERT_EQ(Par(0)->table->borderFlags, static_cast<std::uint32_t>(flags));
        const std::vector<std::string> before = Records(Doc());
        for (const int dataType : {2, 3}) {
            SaveAs(control.get(), path, dataType);
            std::string comment;
            EXPECT_EQ(FirstDifference(LoadRecords(path, dataType, &comment), before), "") << FileBytes(path);
        }
    }
}

// Saves a control's whole document as the plan files are saved.
void SaveWhole(CRyx32Ctrl* control, const std::string& path) {
    std::int32_t length = 0;
    MCTRCtlProc(control, control->GetHwnd(), MSG_GET_PROP, static_cast<win::WPARAM>(PropCode::TextLength),
                reinterpret_cast<win::LPARAM>(&length));
    ASSERT_EQ(SetProp(control, PropCode::SelStart, 0), 0);
    ASSERT_EQ(SetProp(control, PropCode::SelLength, length), 0);
    ASSERT_EQ(SetProp(control, PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str())), 0);
    ASSERT_EQ(SetProp(control, PropCode::DataType, 2), 0);
    ASSERT_EQ(SetProp(control, PropCode::FileSave, 1), 0);
    ASSERT_EQ(GetShort(control, PropCode::FileSave), 0);
}

void LoadWhole(CRyx32Ctrl* control, const std::string& path) {
    ASSERT_EQ(SetProp(control, PropCode::ShowHidden, 1), 0);
    ASSERT_EQ(SetProp(control, PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str())), 0);
    ASSERT_EQ(SetProp(control, PropCode::DataType, 2), 0);
    ASSERT_EQ(SetProp(control, PropCode::FileLoad, 1), 0);
    ASSERT_EQ(GetShort(control, PropCode::FileLoad), 0);
}

// Documents with boxed paragraphs in bordered tables, runs longer than a paragraph holds and folded
// hidden text, saved, loaded, saved again and so on: the first load gives the record that every later
// load gives, and from the second save on the file does not change by a byte.
TEST_F(SaveLoad, OurOwnFileReadsBackAsTheSameRecord) {
    const std::string paths[] = {TempPath("first.kv3"), TempPath("second.kv3"), TempPath("third.kv3")};
    for (int seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random.seed(seed);
        Reset();
        ASSERT_EQ(SetProp(control.get(), PropCode::ShowHidden, 1), 0);
        RandomDocument(false);
        // A bordered table of boxed paragraphs at the end.
        const int at = Doc()->parCount - 1;
        Caret(at, Par(at)->length);
        ASSERT_EQ(SplitPar(&ctx, at, POS_END), 0);
        Caret(at + 1, 0);
        ASSERT_EQ(TableInsert(&ctx, 2, 2), 0);
        for (int i = at + 1; i < at + 5; ++i) {
            Caret(i, 0);
            Type(RandomText(Pick(1, 8)).c_str());
            Select(i, 0, i, 0);
            SetSelBorder(Doc(), MakeBorderWord(kBorderSides, Pick(0, 1) ? kBorderSingle : kBorderThick, 0));
        }
        Caret(at + 1, 0);
        TableSetBorder(&ctx, Pick(1, 3));
        // A run of words longer than a paragraph holds, read in at the start.
        std::string run;
        const int length = Pick(32001, 70000);
        while (static_cast<int>(run.size()) < length)
            run += std::string(static_cast<std::size_t>(Pick(1, 12)), 'w') + ' ';
        Caret(0, 0);
        ASSERT_EQ(SetProp(control.get(), PropCode::SelFText,
                          reinterpret_cast<win::LPARAM>(("{\\rtf1 " + run + "\\par}").c_str())),
                  0);
        if (seed % 2 == 0) {
            ASSERT_EQ(SetProp(control.get(), PropCode::ShowHidden, 0), 0);
        }
        SaveWhole(control.get(), paths[0]);
        SitedControl second;
        LoadWhole(second.get(), paths[0]);
        const std::vector<std::string> firstLoad = Records(second->Block().document);
        SaveWhole(second.get(), paths[1]);
        SitedControl third;
        LoadWhole(third.get(), paths[1]);
        EXPECT_EQ(FirstDifference(Records(third->Block().document), firstLoad), "");
        SaveWhole(third.get(), paths[2]);
        EXPECT_EQ(FileBytes(paths[2]), FileBytes(paths[1]));
        if (HasFatalFailure()) return;
    }
}

// A run longer than a paragraph holds is split once, after the last word that fits or, without a
// space, where the paragraph is full; saved with the file's line breaks and loaded again, it stays
// as it was split.
TEST_F(SaveLoad, ALongRunIsSplitOnceAndStaysSo) {
    std::string words;
    while (words.size() < 40000) words += "word" + std::to_string(words.size() % 97) + ' ';
    const struct {
        std::string run;
        std::vector<std::size_t> lengths;
    } cases[] = {
        {std::string(40000, 'a'), {31999, 8001}},
        {words, {words.rfind(' ', 31998) + 1, words.size() - words.rfind(' ', 31998) - 1}},
    };
    for (const auto& c : cases) {
        Reset();
        ASSERT_EQ(SetProp(control.get(), PropCode::SelFText,
                          reinterpret_cast<win::LPARAM>(("{\\rtf1 " + c.run + "}").c_str())),
                  0);
        ASSERT_GE(Doc()->parCount, 2);
        for (std::size_t i = 0; i < c.lengths.size(); ++i)
            EXPECT_EQ(static_cast<std::size_t>(Par(static_cast<int>(i))->length), c.lengths[i]) << i;
        const std::string path = TempPath("long.kv3");
        SaveWhole(control.get(), path);
        SitedControl again;
        LoadWhole(again.get(), path);
        RYXTEXT* document = again->Block().document;
        for (std::size_t i = 0; i < c.lengths.size(); ++i)
            EXPECT_EQ(static_cast<std::size_t>(DocPar(document, static_cast<int>(i))->length), c.lengths[i])
                << i;
    }
}

// The boxes come back single, as they were.
TEST_F(SaveLoad, CellBordersDoNotGrowIntoTheParagraphs) {
    BoxedTable();
    const std::string path = TempPath("boxes.kv3");
    SaveWhole(control.get(), path);
    SitedControl again;
    LoadWhole(again.get(), path);
    RYXTEXT* document = again->Block().document;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(DocPar(document, i)->border & kBorderPropMask, Par(i)->border & kBorderPropMask) << i;
    }
    EXPECT_EQ(DocPar(document, 0)->table->borderFlags, 3u);
}

// The same table as LibreOffice reads it, where it is installed (its headless conversion to a flat
// document): the cells keep their borders and the paragraphs their own boxes.
TEST_F(SaveLoad, LibreOfficeReadsTheCellBordersAndTheBoxes) {
    if (std::system("soffice --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice is not installed";
    BoxedTable();
    const std::string path = TempPath("boxes.rtf");
    SaveAs(control.get(), path, 3);
    const std::string command = "cd '" + TempPath("") + "' && soffice -env:UserInstallation=file://" +
                                TempPath("office-profile") +
                                " --headless --convert-to fodt boxes.rtf > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string xml = FileBytes(TempPath("boxes.fodt"));
    // The value of a side's border in a cell's style, or in the style the cells' paragraphs take.
    const auto side = [&xml](const std::string& style, const std::string& attribute) {
        const std::size_t at = xml.find("style:name=\"" + style + "\"");
        if (at == std::string::npos) return std::string("no style ") + style;
        const std::size_t end = xml.find("</style:style>", at);
        const std::size_t value = xml.find(attribute + "=\"", at);
        if (value == std::string::npos || value > end) return std::string("none");
        const std::size_t from = value + attribute.size() + 2;
        return xml.substr(from, xml.find('"', from) - from);
    };
    // The sides between the cells, thin (right and bottom of A1, left and bottom of B1, and so on),
    // and the table's outer sides, thick (top and left of A1, top and right of B1, and so on).
    const struct {
        const char* cell;
        const char* side;
        const char* line;
    } sides[] = {
        {"Table1.A1", "fo:border-right", "0.75pt solid"}, {"Table1.A1", "fo:border-bottom", "0.75pt solid"},
        {"Table1.B1", "fo:border-left", "0.75pt solid"},  {"Table1.B1", "fo:border-bottom", "0.75pt solid"},
        {"Table1.A2", "fo:border-right", "0.75pt solid"}, {"Table1.A2", "fo:border-top", "0.75pt solid"},
        {"Table1.B2", "fo:border-left", "0.75pt solid"},  {"Table1.B2", "fo:border-top", "0.75pt solid"},
        {"Table1.A1", "fo:border-top", "1.5pt solid"},    {"Table1.A1", "fo:border-left", "1.5pt solid"},
        {"Table1.B1", "fo:border-top", "1.5pt solid"},    {"Table1.B1", "fo:border-right", "1.5pt solid"},
        {"Table1.A2", "fo:border-bottom", "1.5pt solid"}, {"Table1.A2", "fo:border-left", "1.5pt solid"},
        {"Table1.B2", "fo:border-bottom", "1.5pt solid"}, {"Table1.B2", "fo:border-right", "1.5pt solid"}};
    for (const auto& c : sides)
        EXPECT_NE(side(c.cell, c.side).find(c.line), std::string::npos) << c.cell << ' ' << c.side;
    const std::size_t cellText = xml.find("<text:p text:style-name=\"", xml.find("<table:table-cell"));
    ASSERT_NE(cellText, std::string::npos) << xml;
    const std::size_t nameAt = cellText + std::string("<text:p text:style-name=\"").size();
    const std::string boxStyle = xml.substr(nameAt, xml.find('"', nameAt) - nameAt);
    EXPECT_NE(side(boxStyle, "fo:border").find("solid"), std::string::npos) << boxStyle;
}

// 70,000 paragraphs each with the largest space after reach further down than 32 bits of pixels
// hold: the heights are summed wide and the document stops at the deepest place the layout keeps.
TEST_F(SaveLoad, AVeryTallDocumentKeepsItsHeightsInRange) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 70000; ++i) rtf += "\\sa480000 x\\par ";
    rtf += "}";
    const std::string path = TempPath("tall.kv3");
    std::ofstream(path, std::ios::binary) << rtf;
    SitedControl tall;
    LoadWhole(tall.get(), path);
    RYXTEXT* document = tall->Block().document;
    ASSERT_GE(document->parCount, 70000);
    std::int32_t top = 0;
    for (std::int32_t i = 0; i < document->parCount; ++i) {
        ASSERT_GE(DocPar(document, i)->top, top) << i;
        top = DocPar(document, i)->top;
    }
    EXPECT_EQ(top, kMaxDocY);
    std::int32_t height = 0;
    MCTRCtlProc(tall.get(), tall->GetHwnd(), MSG_GET_PROP, static_cast<win::WPARAM>(PropCode::DocHeight),
                reinterpret_cast<win::LPARAM>(&height));
    EXPECT_EQ(height, PxToTwipsY(kMaxDocY));
}

// Font tables as other programs write them, without a family word, load with their faces (the
// family unknown), through FText and from a file; saved and loaded again they stay.
TEST_F(SaveLoad, FontEntriesWithoutAFamilyLoadWithTheirFaces) {
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset0 Courier New;}\r\n"
        "{\\f2{\\*\\panose 02020603050405020304}Times New Roman;}\\f3\\fprq2 Symbol;}"
        "\\f1 mono \\f2 serif \\f3 sym \\f0 sans\\par}";
    const auto faces = [](RYXTEXT* document) {
        const ParRecord* par = DocPar(document, 0);
        std::string text(par->text, static_cast<std::size_t>(par->length));
        for (std::int32_t offset : {0, 5, 11, 15})
            text += std::string(" ") + FontAt(document->fonts, RunsValueAt(&par->fontRuns, offset)).face;
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string expected = "MONO SERIF SYM SANS COURIER NEW TIMES NEW ROMAN SYMBOL ARIAL";
    Reset();
    ASSERT_EQ(SetProp(control.get(), PropCode::FText, reinterpret_cast<win::LPARAM>(rtf.c_str())), 0);
    EXPECT_EQ(faces(Doc()), expected);
    const std::string path = TempPath("other.rtf"), saved = TempPath("saved.rtf");
    std::ofstream(path, std::ios::binary) << rtf;
    SitedControl loaded;
    LoadWhole(loaded.get(), path);
    EXPECT_EQ(faces(loaded->Block().document), expected);
    SaveWhole(loaded.get(), saved);
    SitedControl again;
    LoadWhole(again.get(), saved);
    EXPECT_EQ(faces(again->Block().document), expected);
}

TEST_F(SaveLoad, ALoadThatFailsLeavesTheDocumentAsItWas) {
    const std::string path = TempPath("broken.rtf");
    // Two paragraphs and a table row go in before the stray brace fails the read.
    std::ofstream(path, std::ios::binary)
        << "{\\rtf1 new\\par text\\par\\trowd\\cellx900\\intbl cell\\cell\\row\\pard}} tail";
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random.seed(seed);
        Reset();
        ASSERT_EQ(SetProp(control.get(), PropCode::ShowHidden, 1), 0);
        RandomDocument(false);
        const std::vector<std::string> before = Records(Doc());
        const std::string comment = Doc()->comment;
        ASSERT_EQ(SetProp(control.get(), PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str())), 0);
        ASSERT_EQ(SetProp(control.get(), PropCode::DataType, 2), 0);
        // The whole document selected, as the programs load, and a part of it.
        if (seed % 2) {
            Select(0, 0, Doc()->parCount - 1, POS_END);
        } else {
            Select(0, 0, 0, Par(0)->length / 2);
        }
        ASSERT_EQ(SetProp(control.get(), PropCode::FileLoad, 1), 0);
        EXPECT_EQ(GetShort(control.get(), PropCode::FileLoad), -1);
        EXPECT_EQ(FirstDifference(Records(Doc()), before), "");
        EXPECT_EQ(Doc()->comment, comment);
    }
}

// A host that refuses the n-th block of output it is handed through RYXPut.
class RefusingHost {
  public:
    int refuseAt = 0;
    int seen = 0;
    void OnEvent(DISPID dispid, ole::EventArgs& args) {
        constexpr DISPID kRYXPut = 4;
        if (dispid != kRYXPut || args.Count() == 0) return;
        if (++seen == refuseAt) args.SetLong(0, 0);
    }
};

TEST_F(SaveLoad, ASaveThatFailsAnywhereLeavesTheOldFileAsItWas) {
    const std::string path = TempPath("kept.ryx");
    const std::string old = "{\\rtf1 the plan saved before}";
    std::ofstream(path, std::ios::binary) << old;
    Load({RandomText(29000), RandomText(29000), RandomText(29000), "end"});
    RefusingHost host;
    control.SetEventSink(&host);
    Select(0, 0, Doc()->parCount - 1, POS_END);
    ASSERT_EQ(SetProp(control.get(), PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str())), 0);
    ASSERT_EQ(SetProp(control.get(), PropCode::DataType, 2), 0);
    // How many blocks a whole save hands over.
    ASSERT_EQ(SetProp(control.get(), PropCode::FileSave, 2), 0);
    ASSERT_EQ(GetShort(control.get(), PropCode::FileSave), 0);
    const int blocks = host.seen;
    ASSERT_GT(blocks, 2);
    const std::string saved = FileBytes(path);
    for (int refuse = 1; refuse <= blocks; ++refuse) {
        SCOPED_TRACE("refused block " + std::to_string(refuse));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
        host = RefusingHost{};
        host.refuseAt = refuse;
        ASSERT_EQ(SetProp(control.get(), PropCode::FileSave, 2), 0);
        EXPECT_EQ(GetShort(control.get(), PropCode::FileSave), -1);
        EXPECT_EQ(FileBytes(path), old);
    }
    // A data type without a writer neither opens nor replaces the file.
    ASSERT_EQ(SetProp(control.get(), PropCode::DataType, 9), 0);
    ASSERT_EQ(SetProp(control.get(), PropCode::FileSave, 1), 0);
    EXPECT_EQ(GetShort(control.get(), PropCode::FileSave), -1);
    EXPECT_EQ(FileBytes(path), old);
    control.SetEventSink(nullptr);
    EXPECT_FALSE(saved.empty());
}

}  // namespace
