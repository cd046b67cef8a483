// The RTF writer: documents written under each mask and compared with the text the dialect fixes.
#include <string>
#include <vector>

#include "engine/border.h"
#include "engine/edit_text.h"
#include "engine/fragment_object.h"
#include "engine/par_format.h"
#include "engine/par_objects.h"
#include "engine/sel_format.h"
#include "engine/tags.h"
#include "render/tests/group_object.h"
#include "render/tests/rtf_writer_fixture.h"

namespace {

// Font 0 as ArialAsFontZero stores it; the face name is written in capitals.
const std::string kFontTable = "{\\fonttbl\r\n{\\f0\\fswiss\\fcharset0 ARIAL;}\r\n}\r\n";
// The sixteen default colours, entries 0 to 15, without the closing brace, so tests can append
// further colours, which start at entry 16.
const std::string kDefaultColors =
    "{\\colortbl\r\n"
    "\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red0\\green128\\blue0;\\red0\\green128\\blue128;\r\n"
    "\\red128\\green0\\blue0;\\red128\\green0\\blue128;\\red128\\green128\\blue0;\\red192\\green192\\blue192;"
    "\r\n"
    "\\red128\\green128\\blue128;\\red0\\green0\\blue255;\\red0\\green255\\blue0;\\red0\\green255\\blue255;"
    "\r\n"
    "\\red255\\green0\\blue0;\\red255\\green0\\blue255;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
    "\r\n";
const std::string kSettings = "\\paperw6000 \\margr0\\margl0\\RYXph0 ";
// Every expected output below has this run in front of its text, even for an empty range.
const std::string kPlain = "\\plain \\fs20 ";
const std::string kText = "abc\\par\r\ndef";

// The expected strings show that mask 4 with LimitFontColors 1 gives the text alone, that
// LimitFontColors 0 adds the default colour table even under mask 4, that 45 adds the font table
// and settings, and that 63 also wraps everything in the document header and a closing brace.
TEST_F(RtfWriterTest, TwoPlainParagraphsUnderEachMask) {
    struct Case {
        int mask;
        int limitColors;
        std::string expected;
    } cases[] = {
        {4, 1, kPlain + kText},
        {4, 0, kDefaultColors + "}\r\n" + kPlain + kText},
        {45, 1, kFontTable + kSettings + kPlain + kText},
        {45, 0, kFontTable + kDefaultColors + "}\r\n" + kSettings + kPlain + kText},
        {63, 1,
         "{\\rtf1\\ansi\\deff0\\deflang1033 " + kFontTable + kDefaultColors + "}\r\n" + kSettings + kPlain +
             kText + "}"},
    };
    for (const Case& test : cases) {
        // Reset gives each case a fresh document, so font 0 and the text are put in again.
        Reset();
        ArialAsFontZero();
        Load({"abc", "def"});
        Doc()->LimitFontColors = test.limitColors;
        int result = 0;
        EXPECT_EQ(WriteAll(test.mask, &result), test.expected) << test.mask << " " << test.limitColors;
        // The writer returns 1 and leaves busy back at 0 once it is done.
        EXPECT_EQ(result, 1);
        EXPECT_EQ(Doc()->busy, 0);
    }
}

TEST_F(RtfWriterTest, RangesWriteTheirPartOfEachParagraph) {
    ArialAsFontZero();
    Load({"abc", "def", "ghi"});
    // From {0,1} to {0,2} writes only "b", so the end position is not included.
    EXPECT_EQ(Write(4, {0, 1, 0}, {0, 2, 0}), kPlain + "b");
    // Across three paragraphs the first one's tail, the whole middle one and the last one's head
    // are written, each break as \par and a line break.
    EXPECT_EQ(Write(4, {0, 2, 0}, {2, 1, 0}), kPlain + "c\\par\r\ndef\\par\r\ng");
    // A range that runs past the last character ends the paragraph too.
    EXPECT_EQ(Write(4, {1, 0, 0}, {1, POS_END, 0}), kPlain + "def\\par\r\n");
    // Paragraph indexes beyond the document are brought inside it.
    EXPECT_EQ(Write(4, {2, 0, 0}, {9, 3, 0}), kPlain + "ghi");
    // An empty range still writes the opening plain-format run.
    EXPECT_EQ(Write(4, {1, 1, 0}, {1, 1, 0}), kPlain);
    // Negative paragraph and character positions start at the beginning of the document.
    EXPECT_EQ(Write(4, {-3, -5, 0}, {0, 2, 0}), kPlain + "ab");
}

TEST_F(RtfWriterTest, ColourTableHoldsTheDefaultsThenEachOtherColourOnce) {
    const int red = win::RGB(255, 0, 0), blue = win::RGB(18, 52, 86);
    struct Case {
        int limitColors;
        int mask;
        std::string table;
        std::string text;
    } cases[] = {
        {0, 4, kDefaultColors + "\\red18\\green52\\blue86;\r\n}\r\n", "\\cf12 ab\\cf16 cd\\cf12 e\\cf0 f"},
        // Limited colours: only the defaults, and only on request; other colours take the nearest default.
        {1, 4, "", "\\cf12 ab\\cf8 cd\\cf12 e\\cf0 f"},
        {1, 6, kDefaultColors + "}\r\n" + kSettings, "\\cf12 ab\\cf8 cd\\cf12 e\\cf0 f"},
    };
    for (const Case& test : cases) {
        Reset();
        ArialAsFontZero();
        Load({"abcdef"});
        SetColorRange(Doc(), 0, 0, 5, red);
        SetColorRange(Doc(), 0, 2, 4, blue);
        SetColorRange(Doc(), 0, 5, 6, 0);
        Doc()->LimitFontColors = test.limitColors;
        EXPECT_EQ(WriteAll(test.mask), test.table + kPlain + test.text)
            << test.limitColors << " " << test.mask;
    }
}

// HTag 7 covers characters 1 to 3 of the first paragraph, NTag 9 runs from character 2 across the
// whole second paragraph, and the second paragraph gets paragraph value 5.
TEST_F(RtfWriterTest, TagsAreWrittenWhereTheyChange) {
    ArialAsFontZero();
    Load({"abcd", "ef"});
    SetHTagRange(Doc(), 0, 1, 3, 7);
    SetNTagRange(Doc(), 0, 2, 4, 9);
    SetNTagRange(Doc(), 1, 0, 2, 9);
    SetParRangeValue(Doc(), 5, 1, 1);
    // A tag word is written only where its value changes: \RYXht0 before d ends the h-tag, and
    // n-tag 9 needs no word in the second paragraph because it stays the same there.
    EXPECT_EQ(WriteAll(4), kPlain + "a\\RYXht7 b\\RYXnt9 c\\RYXht0 d\\par\r\n\\RYXpt5 ef");
}

TEST_F(RtfWriterTest, CharacterFormatsAreWrittenAsDifferences) {
    ArialAsFontZero();
    Load({"abcdefgh"});
    // The selections nest: bold on b to g, italic and underline on c to f, sub/superscript 6 and
    // hidden on d and e, then size 14, strike and -4 on e alone.
    Select(0, 1, 0, 7);
    CurFontSetBold(&ctx, 1);
    Select(0, 2, 0, 6);
    CurFontSetItalic(&ctx, 1);
    CurFontSetUnder(&ctx, -1);
    Select(0, 3, 0, 5);
    CurFontSetSubSup(&ctx, 6);
    CurFontSetHidden(&ctx, kHiddenText);
    Select(0, 4, 0, 5);
    CurFontSetSize(&ctx, FontPointsToHeight(14));
    CurFontSetStrike(&ctx, 1);
    // The eight characters now use five format combinations; c and f share one and b and g share
    // another, which is why \f3 and \f1 each appear twice in the mask-4 output.
    CurFontSetSubSup(&ctx, -4);
    // The dialect's own words always; the standard ones beside them only with the special-character bit.
    const std::string changes = "d\\fs28 \\strike \\dn4 e\\fs20 ";
    // Each word marks a change from the previous character: \b comes only at b and \b0 only before
    // h, and after e the size, strike and sub/superscript go back to what f has.
    EXPECT_EQ(WriteAll(5), kFontTable + kSettings + kPlain + "a\\b b\\i \\RYXul1024 c\\RYXv32000 \\up6 " +
                               changes + "\\RYXv0 \\strike0 \\dn0 f\\i0 \\RYXul0 g\\b0 h");
    const std::string all = WriteAll(63);
    EXPECT_EQ(all.substr(all.find(kPlain)),
              kPlain + "a\\b b\\i \\ul \\RYXul1024 c\\v \\RYXv32000 \\up6 " + changes +
                  "\\v0 \\RYXv0 \\strike0 \\dn0 f\\i0 \\ulnone \\RYXul0 g\\b0 h}");
    // Without the font table a font change is the engine's font index.
    EXPECT_EQ(WriteAll(4), kPlain + "a\\f1 b\\f3 c\\f5 d\\f8 e\\f3 f\\f1 g\\f0 h");
}

TEST_F(RtfWriterTest, ParagraphFormatsAreWrittenWhereTheyChange) {
    ArialAsFontZero();
    Load({"ab", "cd", "ef", "gh"});
    // Paragraphs 1 and 2 get the full format; paragraph 2's border is then replaced by a double
    // left and bottom border.
    Select(1, 0, 2, 0);
    FormatSelectedParagraphs();
    Select(2, 0, 2, 0);
    SetSelBorder(Doc(), MakeBorderWord(kBorderLeft | kBorderBottom, kBorderDouble, 0));
    // Standard border words only in a complete document; a default paragraph after formatted ones
    // starts again from \\pard and sets back what differs.
    const std::string dialect =
        "\\pard\\tqc\\tx1500\\tqr\\tx3000\\RYXts600\\qc\\sb180\\sa60\\li300\\ri150\\fi-120\\sl90";
    const std::string reset = "\\pard\\RYXts240\\ql\\sb0\\sa0\\li0\\ri0\\fi0\\sl0\\RYXbrdr0 gh";
    const std::string all = WriteAll(63);
    // Paragraph 1 writes the whole list after \pard, while paragraph 2 differs only in its border,
    // so only border words come before ef.
    EXPECT_EQ(
        all.substr(all.find(kPlain)),
        kPlain + "ab\\par\r\n" + dialect + "\\box\\brdrth\\brdrw25\\brdrsh\\brsp20\\RYXbrdr2319 cd\\par\r\n" +
            "\\brdrl\\brdrdb\\brdrw15\\brdrb\\brdrdb\\brdrw15\\brsp20\\RYXbrdr521 ef\\par\r\n" + reset + "}");
    // Under mask 4 the standard border words are left out and only the \RYXbrdr values remain.
    EXPECT_EQ(WriteAll(4),
              kPlain + "ab\\par\r\n" + dialect + "\\RYXbrdr2319 cd\\par\r\n\\RYXbrdr521 ef\\par\r\n" + reset);
    // The paragraph format of the document's last paragraph is written even when none of its text is.
    EXPECT_EQ(Write(4, {2, 2, 0}, {3, 0, 0}),
              kPlain + dialect + "\\RYXbrdr521 \\par\r\n" + reset.substr(0, reset.size() - 2));
}

TEST_F(RtfWriterTest, SpecialCharactersAsWordsOnlyWithTheirBit) {
    ArialAsFontZero();
    Load({"a\tb\vc\f{d}\\e\x92\x93\x96\xa0\xe9\x01z"});
    const std::string all = WriteAll(63);
    // Mask 63 turns tab, \v and \f into \tab, \line and \page, the quote and dash bytes into their
    // words, and other high or control bytes into \'hh escapes.
    EXPECT_EQ(all.substr(all.find(kPlain)),
              kPlain + "a\\tab b\\line c\\page \\{d\\}\\\\e\\rquote \\ldblquote \\endash \\~\\'e9\\'01z}");
    // Mask 4 writes every byte as it is, except braces and backslashes, which are escaped under
    // both masks.
    EXPECT_EQ(WriteAll(4), kPlain + "a\tb\vc\f\\{d\\}\\\\e\x92\x93\x96\xa0\xe9\x01z");
}

TEST_F(RtfWriterTest, ObjectsWriteThemselvesOrTheirNumber) {
    ArialAsFontZero();
    Load({"ab"});
    Caret(0, 1);
    InsertText(&ctx, "\r", kReplaceAll, kInsert, new GroupObject(7));
    ASSERT_EQ(ParTexts(), std::vector<std::string>{"a\nb"});
    // Mask 4 writes only the object's number in \RYXoN; masks 12 and 63 let the object write its
    // own group, whose contents differ between the two.
    EXPECT_EQ(WriteAll(4), kPlain + "a\\RYXoN7 b");
    EXPECT_EQ(WriteAll(12), kSettings + kPlain + "a{\\*\\RYXgrp ryx 7}b");
    const std::string all = WriteAll(63);
    EXPECT_EQ(all.substr(all.find(kPlain)), kPlain + "a{\\*\\RYXgrp rtf 7}b}");
}

TEST_F(RtfWriterTest, FoldedTextIsWrittenAsItsHiddenParagraphs) {
    ArialAsFontZero();
    Load({"abc", "def"});
    // With hidden text not shown, hiding a run replaces it with a fragment object in each
    // paragraph it touches, as ParTexts shows.
    control->Block().ShowHidden = 0;
    Select(0, 1, 1, 1);
    CurFontSetHidden(&ctx, kHiddenText);
    ASSERT_EQ(ParTexts(), (std::vector<std::string>{"a\n", "\nef"}));
    ExtObject* fragment = ParObjectAt(Par(0), 1);
    ASSERT_NE(AsFragment(fragment), nullptr);
    // The expected text uses the first fragment's number for both paragraphs' fragments.
    const std::string number = "\\RYXoN" + std::to_string(fragment->GetNumber()) + " ";
    EXPECT_EQ(WriteAll(4), kPlain + "a" + number + "\\par\r\n" + number + "ef");
    // Each paragraph's fragment holds its piece of the hidden stretch; the first piece ends its paragraph.
    // What follows folded text is written against the format its closing words leave.
    EXPECT_EQ(WriteAll(13), kFontTable + kSettings + kPlain + "a\\RYXv32000 bc\\v0 \\RYXv0 \\par\r\n" +
                                "\\RYXv32000 d\\v0 \\RYXv0 ef");
}

TEST_F(RtfWriterTest, FoldedWholeParagraphKeepsItsBreak) {
    ArialAsFontZero();
    Load({"ab", "cd", "ef"});
    control->Block().ShowHidden = 0;
    Select(0, 1, 2, 1);
    CurFontSetHidden(&ctx, kHiddenText);
    // The hidden middle paragraph is carried by a fragment of the paragraph after it.
    ASSERT_EQ(ParTexts(), (std::vector<std::string>{"a\n", "\n\nf"}));
    // The first fragment writes b and closes with \v0 \RYXv0; the last paragraph's two fragments
    // write the whole middle paragraph with its \par and then e, and each is opened and closed on
    // its own.
    EXPECT_EQ(WriteAll(13), kFontTable + kSettings + kPlain + "a\\RYXv32000 b\\v0 \\RYXv0 \\par\r\n" +
                                "\\RYXv32000 cd\\par\r\n\\v0 \\RYXv0 \\RYXv32000 e\\v0 \\RYXv0 f");
}

TEST_F(RtfWriterTest, TableRowsAreDefinedBeforeTheirCells) {
    ArialAsFontZero();
    LoadTable();
    // Each row starts with its gap, left edge and each cell's right boundary before the first
    // cell's text.
    const std::string row = "\\trowd\\trgaph120\\trleft0\\cellx3000\\cellx6000\\intbl ";
    const std::string table = row + "cell0\\cell\r\n\\intbl cell1\\cell\\row\\pard\r\n" + row +
                              "cell2\\cell\r\n\\intbl cell3\\cell\\row\\pard\\RYXendtbl\r\n";
    const std::string all = WriteAll(45);
    // Only the last row ends with \RYXendtbl after its \pard.
    EXPECT_NE(all.find(table), std::string::npos) << all;
    // A range that holds only part of a row writes its text without the row's words.
    EXPECT_EQ(Write(4, {1, 0, 0}, {2, 2, 0}), kPlain + "cell1\\cell\\row\\pard\r\nce");
}

TEST_F(RtfWriterTest, FontTableListsTheLastParagraphsFontsFirstAndSharesEqualFaces) {
    ArialAsFontZero();
    Load({"ab", "cd", "ef"});
    const struct {
        int par, from, to, family;
        const char* face;
        int bold;
    } fonts[] = {
        {0, 1, 2, 3, "Courier New", 0},
        {1, 0, 1, 2, "Symbol", 0},
        {2, 0, 1, 1, "Times New Roman", 0},
        {2, 1, 2, 2, "Arial", 1},  // bold Arial shares Arial's entry
    };
    for (const auto& font : fonts) {
        // A record put in at -1 returns the font's index, which is then set on that character
        // range.
        const int index =
            FontTablePutRecord(&ctx, -1, font.family, 0, font.face, 31, -13, 0, font.bold, 0, 0, 0, 0, 0);
        Select(font.par, font.from, font.par, font.to);
        CurFontSetIndex(&ctx, index);
    }
    // Mask 1 gives the font table alone: Arial stays f0, then Times New Roman from the last
    // paragraph, then Courier New and Symbol in paragraph order; bold Arial adds no entry.
    const std::string table = WriteAll(1);
    EXPECT_EQ(
        table,
        "{\\fonttbl\r\n{\\f0\\fswiss\\fcharset0 ARIAL;}\r\n{\\f1\\froman\\fcharset0 TIMES NEW ROMAN;}\r\n"
        "{\\f2\\fmodern\\fcharset0 COURIER NEW;}\r\n{\\f3\\fswiss\\fcharset0 SYMBOL;}\r\n}\r\n");
    // Each font change names the entry; the shared entry needs no \\f.
    const std::string text = WriteAll(5);
    // Before f, \f0 switches back from e's \f1 to the shared Arial entry, and \b adds the weight.
    EXPECT_EQ(text.substr(text.find(kPlain)),
              kPlain + "a\\f2 b\\par\r\n\\f3 c\\f0 d\\par\r\n\\f1 e\\f0 \\b f");
}

TEST_F(RtfWriterTest, ColoursOfFoldedTextAreInTheColourTable) {
    ArialAsFontZero();
    Load({"abcd"});
    Doc()->LimitFontColors = 0;
    SetColorRange(Doc(), 0, 1, 3, win::RGB(18, 52, 86));
    control->Block().ShowHidden = 0;
    Select(0, 1, 0, 3);
    CurFontSetHidden(&ctx, kHiddenText);
    ASSERT_EQ(ParTexts(), std::vector<std::string>{"a\nd"});
    // The colour of the folded characters still gets entry 16 in the table, and they are written
    // with \cf16; mask 12 writes no font table, so \f1 here is the engine's font index.
    EXPECT_EQ(WriteAll(12), kDefaultColors + "\\red18\\green52\\blue86;\r\n}\r\n" + kSettings + kPlain +
                                "a\\cf16 \\f1 bc\\v0 \\RYXv0 \\f0 \\cf0 d");
}

}  // namespace
