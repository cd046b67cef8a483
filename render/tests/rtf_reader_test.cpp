// The RTF reader: fixtures of the dialect read through the file stream, and the edge cases of words,
// groups and malformed input read through the string stream.
#include <cstring>
#include <string>

#include "engine/colors.h"
#include "engine/engine_entry.h"
#include "engine/header_footer.h"
#include "engine/private_messages.h"
#include "engine/table_record.h"
#include "engine/tabs.h"
#include "engine/units.h"
#include "render/tests/reader_fixture.h"

namespace readertest {
namespace {

using RtfReader = ReaderTest;

// The fixture is read through the file stream in its blocks, so every word here also crosses block
// boundaries.
TEST_F(RtfReader, FormatsFixtureGivesFontsColoursAndParagraphFormats) {
    // Taken before the read, since a read can change docWidth through the margin words.
    const std::int32_t width = Doc()->docWidth;
    ASSERT_EQ(ReadFile(Fixture("formats.rtf"), true), 1);
    ASSERT_EQ(Count(), 4);  // the input's last \par leaves an empty last paragraph
    EXPECT_EQ(Text(0), "Plain bold italic under red courier");
    EXPECT_STREQ(FontAtOffset(0, 0).face, "ARIAL");
    EXPECT_EQ(FontAtOffset(0, 0).height, -13);  // \fs20: 10 points
    EXPECT_EQ(FontAtOffset(0, 0).bold, 0);
    EXPECT_EQ(FontAtOffset(0, 6).bold, 1);
    EXPECT_EQ(FontAtOffset(0, 11).italic, 1);
    EXPECT_EQ(FontAtOffset(0, 18).underline & 0x400, 0x400);
    EXPECT_STREQ(FontAtOffset(0, 24).face, "COURIER NEW");
    // The font family is stored four bits up.
    EXPECT_EQ(FontAtOffset(0, 24).family, 3 << 4);
    EXPECT_EQ(FontAtOffset(0, 24).height, -16);
    // The control limits colours: the table's colours are read as default-colour indexes.
    EXPECT_EQ(static_cast<std::uint32_t>(ValueAt(Par(0)->colorRuns, 0)), 0xFF000000u);
    // With colours limited, a colour run holds 0xFF000000 ORed with the default-colour index, so
    // the plain text's black gives 0xFF000000 and the red run the index of red.
    EXPECT_EQ(static_cast<std::uint32_t>(ValueAt(Par(0)->colorRuns, 24)),
              0xFF000000u | static_cast<std::uint32_t>(ColorToIndex(win::RGB(255, 0, 0))));

    EXPECT_EQ(Text(1), "tagged\tcaf\xe9 na?ve");
    const ParRecord* par = Par(1);
    EXPECT_EQ(par->alignment & 7, 2);
    EXPECT_EQ(par->firstIndent, TwipsToPxX(-360));
    // The left edge adds the left indent of 720 twips, the first indent of -360 and
    // kMinLeftIndent.
    EXPECT_EQ(par->left, TwipsToPxX(720) + TwipsToPxX(-360) + kMinLeftIndent);
    // The width is the document width less 360 twips on the right, less the left edge measured
    // from kMinLeftIndent, less kMinLeftIndent itself.
    EXPECT_EQ(par->width, width - TwipsToPxX(360) - (par->left - kMinLeftIndent) - kMinLeftIndent);
    EXPECT_EQ(par->spaceBefore, TwipsToPxY(240) + 1);  // \sl: the top indent, stored plus one
    EXPECT_EQ(par->lineSpacing, TwipsToPxY(120));      // \sb: the line spacing
    EXPECT_EQ(par->spaceAfter, TwipsToPxY(60));
    EXPECT_EQ(par->border & 0x7FFFFF0F, 0x0F | 0x200);  // layout keeps its own bits in 0xF0
    EXPECT_EQ(par->pTag, 7);
    ASSERT_EQ(TabsCount(par), 2);
    // Tab positions are stored from the page edge, so kMinLeftIndent is added to the 1440 twips.
    EXPECT_EQ(TabsGetPos(par, 0), TwipsToPxX(1440) + kMinLeftIndent);
    EXPECT_EQ(TabsGetAlign(par, 1), kTabRight);
    // Tags are runs by text offset: hTag 5 holds at the start and nTag 6 at offset 5.
    EXPECT_EQ(ValueAt(par->hTagRuns, 0), 5);
    EXPECT_EQ(ValueAt(par->nTagRuns, 5), 6);
    EXPECT_EQ(ValueAt(par->hTagRuns, 6), 0);  // the group's end restores the tags

    EXPECT_EQ(Text(2), "hiddenshown");
    EXPECT_EQ(Par(2)->alignment & 7, 0);  // \pard
    // Hidden text stays in the text; its font carries 32000 in hidden and the text after it 0.
    EXPECT_EQ(FontAtOffset(2, 0).hidden, 32000);
    EXPECT_EQ(FontAtOffset(2, 6).hidden, 0);
    EXPECT_EQ(errors.codes, std::vector<int>{15301});  // \u, whose fallback character stays
    // The busy flag set during the read is cleared again by its end.
    EXPECT_EQ(Doc()->busy, 0);
}

TEST_F(RtfReader, GroupsFixtureKeepsHeadersFootersAndCommentAndSkipsTheRest) {
    ASSERT_EQ(ReadFile(Fixture("groups.rtf"), true), 1);
    EXPECT_EQ(Text(0), "Body text");
    ASSERT_NE(Doc()->headerFooter, nullptr);
    // Header and footer groups are kept as their raw RTF after the word, nested groups and \par
    // included, in the slot their word selects; a slot without a group stays null.
    EXPECT_STREQ(Doc()->headerFooter->headers[0], " {\\b Page} header\\par");
    EXPECT_STREQ(Doc()->headerFooter->footers[3], " First footer {\\i nested}\\par");
    EXPECT_EQ(Doc()->headerFooter->headers[1], nullptr);
    EXPECT_STREQ(Doc()->comment, "Written by the plan writer.");
    // The font table group is also kept as written.
    EXPECT_STREQ(Doc()->fontTableText, "{\\fonttbl{\\f0\\fswiss Arial;}}");
    // \info, the unknown ignorable destination and the comment with a capital C.
    EXPECT_EQ(errors.codes.size(), 3u);
    EXPECT_EQ(errors.texts[0], "RYX PARSE ERROR");
}

// The first four paragraphs form table 0, two rows of two cells, sharing one TableRecord; the
// paragraph after it has tableId -1 and no table.
TEST_F(RtfReader, TableFixtureMarksRowsAndCells) {
    ASSERT_EQ(ReadFile(Fixture("table.rtf"), true), 1);
    ASSERT_GE(Count(), 5);
    const char* texts[] = {"one", "two", "three", "four", "after"};
    const int rows[] = {0, 0, 1, 1, 0};
    const int cells[] = {0, 1, 0, 1, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Text(i), texts[i]) << i;
        EXPECT_EQ(Par(i)->tableId, i < 4 ? 0 : -1) << i;
        EXPECT_EQ(Par(i)->row, rows[i]) << i;
        EXPECT_EQ(Par(i)->cell, cells[i]) << i;
    }
    ASSERT_NE(Par(0)->table, nullptr);
    EXPECT_EQ(Par(0)->table, Par(3)->table);
    EXPECT_EQ(Par(0)->table->rows, 2);
    EXPECT_EQ(Par(4)->table, nullptr);
    // The row's first cell carries 0x80 besides the border bits 0x01 and 0x04 that its neighbour
    // has.
    EXPECT_EQ(Par(0)->cellBorders, 0x80 | 0x01 | 0x04);
    EXPECT_EQ(Par(1)->cellBorders, 0x01 | 0x04);
    EXPECT_EQ(Par(0)->table->rowHeight[0], TwipsToPxY(300));
    // A paragraph fills its cell less the insets.
    EXPECT_EQ(Par(0)->width, TwipsToPxY(1440) - kMinLeftIndent - kCellInset);
    EXPECT_EQ(Par(1)->width, TwipsToPxY(2880) - TwipsToPxY(1440) - kMinLeftIndent - kCellInset);
}

TEST_F(RtfReader, TextGoesIntoAnEmptyDocumentOrIntoTheParagraphAtThePosition) {
    // Into an empty document the read fills the first paragraph instead of adding one.
    ASSERT_EQ(ReadRtf("{\\rtf1 abc}"), 1);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Text(0), "abc");

    TextPos middle{0, 1, 0};
    // Input without a "{\rtf1" header is still read as RTF text and lands at offset 1: "a" + "xy"
    // + "bc".
    REAL1_RYXSTREAM stream(Doc(), nullptr, "xy");
    ASSERT_EQ(GetRTF(control.get(), nullptr, Doc(), &middle, &stream, 0), 1);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Text(0), "axybc");
}

// A \par read at offset 5 ends the paragraph there: the text before the position takes "one" and
// "end" goes behind "two".
TEST_F(RtfReader, ParagraphsInTheMiddleSplitTheParagraphThere) {
    ASSERT_EQ(ReadTxt("startend"), 1);
    TextPos middle{0, 5, 0};
    REAL1_RYXSTREAM stream(Doc(), nullptr, "{\\rtf1 one\\par two}");
    ASSERT_EQ(GetRTF(control.get(), nullptr, Doc(), &middle, &stream, 0), 1);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Text(0), "startone");
    EXPECT_EQ(Text(1), "twoend");
    // The position is moved to where the read stopped, here the second paragraph.
    EXPECT_EQ(middle.par, 1);
}

// With whole set to 1 the text behind the position still goes to a paragraph of its own, though
// the input has no \par.
TEST_F(RtfReader, AWholeReadInTheMiddleOfAParagraphKeepsTheTextBehindIt) {
    ASSERT_EQ(ReadTxt("startend"), 1);
    TextPos middle{0, 5, 0};
    REAL1_RYXSTREAM stream(Doc(), nullptr, "{\\rtf1 one}");
    ASSERT_EQ(GetRTF(control.get(), nullptr, Doc(), &middle, &stream, 1), 1);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Text(0), "startone");
    EXPECT_EQ(Text(1), "end");
}

struct SwitchCase {
    const char* rtf;
    int bold;
};

// Only a parameter of 0 turns bold off; no parameter, 1 and 2 all turn it on. The "\par " read
// after each case starts a fresh paragraph for the next, whose first character is checked.
TEST_F(RtfReader, SwitchWordsTurnOffOnlyWithZero) {
    const SwitchCase cases[] = {{"\\b0 x", 0}, {"\\b x", 1}, {"\\b1 x", 1}, {"\\b2 x", 1}};
    for (const SwitchCase& c : cases) {
        ReadRtf(std::string("{\\rtf1 ") + c.rtf + "}");
        EXPECT_EQ(FontAtOffset(Count() - 1, 0).bold, c.bold) << c.rtf;
        ReadRtf("\\par ");
    }
}

// The half points are halved as integers: \fs21 gives 10 points like \fs20, and \fs48 gives 24
// points, height -32.
TEST_F(RtfReader, SizesTakeTheIntegerHalfOfTheHalfPoints) {
    ReadRtf("{\\rtf1 \\fs20 a\\fs21 b\\fs48 c}");
    EXPECT_EQ(FontAtOffset(0, 0).height, -13);
    EXPECT_EQ(FontAtOffset(0, 1).height, -13);
    EXPECT_EQ(FontAtOffset(0, 2).height, -32);
}

// Two headers that differ only in what separates the font table: with a space \plain gives 12
// points, with CR LF 10 points, twenty half points.
TEST_F(RtfReader, PlainTakesTwentyHalfPointsOnlyUnderTheOwnHeader) {
    ReadRtf("{\\rtf1\\ansi\\deff0\\deflang1033 {\\fonttbl{\\f0\\fswiss Arial;}}\\plain x}");
    EXPECT_EQ(FontAtOffset(0, 0).height, -16);  // 12 points
    ReadRtf("\\par ");
    ReadRtf("{\\rtf1\\ansi\\deff0\\deflang1033\r\n{\\fonttbl\r\n{\\f0\\fswiss Arial;}}\\plain y}");
    EXPECT_EQ(FontAtOffset(Count() - 1, 0).height, -13);  // 10 points
}

// Without a colour table and with colours unlimited, \cf3 takes DefaultColorTable[3] and the
// out-of-range \cf20 falls back to entry 0; with colours limited \cf3 gives 0xFF000000 | 3.
TEST_F(RtfReader, ColourNumbersWithoutATableSelectDefaultColours) {
    Doc()->LimitFontColors = 0;
    ReadRtf("\\cf3 a\\cf20 b");
    EXPECT_EQ(ValueAt(Par(0)->colorRuns, 0), static_cast<std::int32_t>(DefaultColorTable[3]));
    EXPECT_EQ(ValueAt(Par(0)->colorRuns, 1), static_cast<std::int32_t>(DefaultColorTable[0]));
    ReadRtf("\\par ");
    Doc()->LimitFontColors = 1;
    ReadRtf("\\cf3 c");
    EXPECT_EQ(static_cast<std::uint32_t>(ValueAt(Par(Count() - 1)->colorRuns, 0)), 0xFF000003u);
}

// 201 fonts and 249 colours are written, but only 200 entries of each are kept.
TEST_F(RtfReader, TablesOfFontsAndColoursKeepTwoHundredEntries) {
    Doc()->LimitFontColors = 0;
    std::string rtf = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 201; ++i) rtf += "{\\f" + std::to_string(i) + "\\fnil F" + std::to_string(i) + ";}";
    rtf += "}{\\colortbl;";
    for (int i = 0; i < 249; ++i) rtf += "\\red" + std::to_string(i % 256) + "\\green1\\blue2;";
    rtf += "}\\f199 a\\f200 b\\cf199 c\\cf210 d}";
    ASSERT_EQ(ReadRtf(rtf), 1);
    EXPECT_STREQ(FontAtOffset(0, 0).face, "F199");
    EXPECT_STREQ(FontAtOffset(0, 1).face, "F0");  // the 201st entry was not kept
    // The table's leading ";" is entry 0, so \cf199 is the 199th written entry, i = 198: RGB(198,
    // 1, 2).
    EXPECT_EQ(ValueAt(Par(0)->colorRuns, 2), static_cast<std::int32_t>(win::RGB(198, 1, 2)));
    EXPECT_EQ(ValueAt(Par(0)->colorRuns, 3), 0);  // past the 200 counted: entry 0
}

// An entry with fewer components leaves the rest 0: "\red9;" gives RGB(9, 0, 0), which is 9, and
// "\blue7;" gives RGB(0, 0, 7).
TEST_F(RtfReader, ColourEntriesWithFewerComponentsOrOtherLettersStopAtTheirEnd) {
    Doc()->LimitFontColors = 0;
    ASSERT_EQ(ReadRtf("{\\rtf1{\\colortbl\\red9;\\blue7;}\\cf0 a\\cf1 b}"), 1);
    EXPECT_EQ(ValueAt(Par(0)->colorRuns, 0), 9);
    EXPECT_EQ(ValueAt(Par(0)->colorRuns, 1), static_cast<std::int32_t>(win::RGB(0, 0, 7)));
    // A letter other than red, green or blue in the colour table refuses the whole read.
    EXPECT_EQ(ReadRtf("{\\rtf1{\\colortbl\\yellow9;}x}"), 0);
}

TEST_F(RtfReader, LongTextGoesOnInParagraphsOfItsOwnWithNothingDropped) {
    // A paragraph holds at most 31999 characters; the 8001 left go on in a second paragraph.
    ASSERT_EQ(ReadRtf(std::string(40000, 'a')), 1);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Par(0)->length, 31999);
    EXPECT_EQ(Par(1)->length, 40000 - 31999);

    ReadRtf("\\par ");
    const int before = Count();
    const std::string run(20000, 'b');
    ASSERT_EQ(ReadRtf("{\\rtf1 " + run + "{" + run + "}}"), 1);
    // The run in the group no longer fits, so it goes on in one new paragraph.
    EXPECT_EQ(Count(), before + 1);  // the second run starts a paragraph of its own
}

// Line ends inside a run of text are no text: dropped, they take no room in a full paragraph either.
TEST_F(RtfReader, LineEndsInsideTextAreDroppedAndTakeNoRoom) {
    ASSERT_EQ(ReadRtf("{\\rtf1 one\r\ntwo\nthree\r four}"), 1);
    // CR LF, a bare LF and a bare CR are all dropped, which is why "three" and " four" meet with
    // only their own space.
    EXPECT_EQ(Text(0), "onetwothree four");

    ResetDocument();
    std::string full;
    // 319 lines of 100 plus 99 make exactly 31999 characters; the 638 line-end bytes would
    // overflow the paragraph if they counted.
    for (int line = 0; line < 319; ++line) full += std::string(100, 'a') + "\r\n";
    full += std::string(99, 'a');
    ASSERT_EQ(ReadRtf("{\\rtf1 " + full + "}"), 1);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Par(0)->length, 31999);
}

TEST_F(RtfReader, NumbersAreClampedToWhatTheirFieldsHold) {
    ASSERT_EQ(ReadRtf("{\\rtf1\\sl2147483647\\sb2147483647\\sa-2147483647\\fi-2147483647\\tx2147483647"
                      "\\fs2147483647\\up2147483647 x\\par}"),
              1);
    const ParRecord* par = Par(0);
    // Each value is clamped to 32000; spaceBefore shows 32001 because it is stored plus one.
    EXPECT_EQ(par->spaceBefore, 32001);
    EXPECT_EQ(par->lineSpacing, 32000);
    EXPECT_EQ(par->spaceAfter, -32000);
    EXPECT_GE(par->firstIndent, -32000);
    EXPECT_EQ(FontAtOffset(0, 0).raise, 3276);
    EXPECT_GT(FontAtOffset(0, 0).height, -32000);
    // A row of more cells than a table row holds keeps the first ones.
    std::string row = "{\\rtf1\\trowd";
    // kMaxRowCells + 5 cell edges: the read still succeeds.
    for (int i = 1; i <= kMaxRowCells + 5; ++i) row += "\\cellx" + std::to_string(i * 15);
    ASSERT_EQ(ReadRtf(row + "\\intbl a\\cell\\row\\pard}"), 1);
}

TEST_F(RtfReader, OwnWordsSetTagsWidthsAndParagraphValues) {
    ASSERT_EQ(ReadRtf("{\\rtf1\\RYXts100\\RYXbrdr5\\RYXph1500\\RYXwd20\\RYXsh4592\\RYXv3\\RYXul1026 x\\par"
                      "\\RYXts200 y}"),
              1);
    // \RYXts100 is below 16 pixels, so no tab step is kept; 200 twips is kept only if it reaches
    // 16.
    EXPECT_EQ(Par(0)->tabStep, 0);  // below 16 pixels
    EXPECT_EQ(Par(1)->tabStep, TwipsToPxX(200) >= 16 ? TwipsToPxX(200) : 0);
    EXPECT_EQ(Par(0)->border & 0x7FFFFF0F, 5);
    // \RYXph converts its twips with TwipsToPxX into the document's page height.
    EXPECT_EQ(Doc()->pageHeight, TwipsToPxX(1500));
    // \RYXwd20 gives the same -13 as \fs20; \RYXsh, \RYXv and \RYXul store their numbers as given.
    EXPECT_EQ(FontAtOffset(0, 0).width, -13);
    EXPECT_EQ(FontAtOffset(0, 0).shadow, 4592);
    EXPECT_EQ(FontAtOffset(0, 0).hidden, 3);
    EXPECT_EQ(FontAtOffset(0, 0).underline, 1026);
}

TEST_F(RtfReader, UnknownWordsAreReportedEachTimeAndUlwStillUnderlines) {
    ASSERT_EQ(ReadRtf("{\\rtf1 \\foo a\\foo b\\ulw c}"), 1);
    EXPECT_EQ(Text(0), "abc");
    EXPECT_EQ(errors.codes.size(), 3u);
    EXPECT_NE(FontAtOffset(0, 2).underline, 0);
}

// What another word processor writes: each unknown word and skipped group reports 15301 with its
// text to a listening host, at the point of the read where it stands; a host that listens to nothing
// gets the same document.
TEST_F(RtfReader, UnknownWordsReachAListeningHostInTheirPlaceAndNoListenerChangesNothing) {
    // Seven words and groups unknown to the reader; "\rtlch\fcs1" makes two.
    const std::string rtf =
        "{\\rtf1\\ansi{\\*\\rsidtbl \\rsid1}\\pard\\ltrpar\\widctlpar one "
        "{\\rtlch\\fcs1 \\b two}\\par\\pard\\itap0 three{\\info{\\author x}}\\par}";
    const int before = Count();
    std::vector<int> endedBefore;  // paragraphs the read had ended at each event
    // Records how many paragraphs the read had ended when each event came, proving the events
    // arrive during the read and not after it.
    errors.onError = [&] { endedBefore.push_back(Count() - before); };
    ASSERT_EQ(ReadRtf(rtf), 1);
    // \rsidtbl, \ltrpar, \widctlpar, \rtlch, \fcs1, \itap, \info.
    EXPECT_EQ(errors.codes, std::vector<int>(7, 15301));
    EXPECT_EQ(errors.texts, std::vector<std::string>(7, "RYX PARSE ERROR"));
    // The first five events come before the first \par, the \itap and \info events after it.
    EXPECT_EQ(endedBefore, (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
    const std::vector<std::string> heard = {Text(0), Text(1)};
    EXPECT_EQ(heard, (std::vector<std::string>{"one two", "three"}));

    // Without a sink the read builds the same two paragraphs, and errors.codes keeps the seven it
    // already had, because no event reaches it.
    control.SetEventSink(nullptr);
    ResetDocument();
    ASSERT_EQ(ReadRtf(rtf), 1);
    EXPECT_EQ((std::vector<std::string>{Text(0), Text(1)}), heard);
    EXPECT_EQ(errors.codes.size(), 7u);
}

TEST_F(RtfReader, APictureGroupWithoutAModuleIsSkippedAndReported) {
    // The picture group and its hex data leave no text, and the group is reported once.
    ASSERT_EQ(ReadRtf("{\\rtf1 a{\\pict\\wmetafile8 0102ff}b}"), 1);
    EXPECT_EQ(Text(0), "ab");
    EXPECT_EQ(errors.codes, std::vector<int>{15301});
}

TEST_F(RtfReader, CommentGroupsAppendTextAndAnEmptyOneChangesNothing) {
    // The comment's own spaces stay, in front too; the word's delimiter and line breaks go.
    ASSERT_EQ(
        ReadRtf("{\\rtf1{\\*\\RYXcomment one\r\n two}{\\*\\RYXcomment \r\n}{\\*\\RYXcomment   three}x}"), 1);
    // Entries are appended with no separator: "one two", nothing from the empty group, then "
    // three", whose first space was the word's delimiter.
    EXPECT_STREQ(Doc()->comment, "one two  three");
    EXPECT_EQ(Text(0), "x");
    EXPECT_TRUE(errors.codes.empty());
}

TEST_F(RtfReader, MarginsSetTheWidthOnlyWhileItIsNotSettled) {
    // A global flag: while it is 0 the margins set the document width, and each read sets it to 1.
    RtfWidthSettled = 0;
    ASSERT_EQ(ReadRtf("{\\rtf1\\margl1440\\margr1440 x}"), 1);
    // The width is the 12240-twip page plus kMinLeftIndent, less both 1440-twip margins; the left
    // margin also moves the paragraph's left edge.
    EXPECT_EQ(Doc()->docWidth, TwipsToPxX(12240) + kMinLeftIndent - 2 * TwipsToPxX(1440));
    EXPECT_EQ(Par(0)->left, TwipsToPxX(1440) + kMinLeftIndent);

    ReadRtf("\\par ");
    const std::int32_t width = Doc()->docWidth;
    RtfWidthSettled = 0;
    // The read sets the flag even without margin words, so the width stays as it was.
    ASSERT_EQ(ReadRtf("{\\rtf1 y}"), 1);  // the flag is set again by the next read
    EXPECT_EQ(RtfWidthSettled, 1);
    EXPECT_EQ(Doc()->docWidth, width);
}

TEST_F(RtfReader, AMarginLeavingTooLittleWidthChangesNothing) {
    RtfWidthSettled = 0;
    // A 12000-twip left margin leaves too little of 12240, so the default width and left edge
    // stay.
    ASSERT_EQ(ReadRtf("{\\rtf1\\margl12000 x}"), 1);
    EXPECT_EQ(Doc()->docWidth, TwipsToPxX(12240) + kMinLeftIndent);
    EXPECT_EQ(Par(0)->left, kMinLeftIndent);
}

struct MalformedCase {
    const char* name;
    std::string rtf;
    int result;
};

// The cases read one after another into the same document; each must end with busy cleared and at
// least one paragraph left, whether read (1) or refused (0).
TEST_F(RtfReader, MalformedInputIsReadOrRefusedWithoutHarm) {
    const MalformedCase cases[] = {
        {"extra closing brace", "{\\rtf1 a}}", 0},
        {"missing closing brace", "{\\rtf1 a{\\b b", 1},
        {"truncated header", "{\\rtf1{\\header abc", 0},
        {"header too long", "{\\rtf1{\\header " + std::string(32767, 'h') + "}}", 0},
        {"font entry without \\f", "{\\rtf1{\\fonttbl{\\x Arial;}}}", 0},
        {"font name too long", "{\\rtf1{\\fonttbl{\\f0\\fnil " + std::string(40, 'n') + ";}}}", 0},
        {"truncated font table", "{\\rtf1{\\fonttbl{\\f0\\fnil Ari", 0},
        {"huge numbers",
         "{\\rtf1\\fs99999999999999999999\\li-99999999999999999999\\up-2147483648\\cellx99999999999 a}", 1},
        {"deep nesting", std::string(5000, '{') + "a" + std::string(5000, '}'), 0},
        {"long control word", "{\\rtf1\\" + std::string(1000, 'w') + "12 a}", 1},
        {"backslash at the end", "{\\rtf1 a\\", 1},
        {"hex escape at the end", "{\\rtf1 a\\'e", 1},
    };
    for (const MalformedCase& c : cases) {
        EXPECT_EQ(ReadRtf(c.rtf), c.result) << c.name;
        EXPECT_EQ(Doc()->busy, 0) << c.name;
        EXPECT_GE(Count(), 1) << c.name;
    }
}

TEST_F(RtfReader, DigitsRunIntoALetterLeaveTheWordUndone) {
    // Digits running into a letter leave "\fs" unapplied and put "20x" in as text, with no event.
    ASSERT_EQ(ReadRtf("{\\rtf1 \\fs20x a}"), 1);
    EXPECT_EQ(Text(0), "20x a");
    EXPECT_EQ(errors.codes.size(), 0u);
}

TEST_F(RtfReader, HiddenTextIsFoldedWhenNotShown) {
    // With hidden text not shown, "secret" folds into one character between "a" and "b", a length
    // of 3.
    control->Block().ShowHidden = 0;
    ASSERT_EQ(ReadRtf("{\\rtf1 a{\\v secret}b}"), 1);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Par(0)->length, 3);  // the hidden stretch is one folded character
    EXPECT_EQ(Text(0).substr(0, 1), "a");
}

struct CharacterCase {
    const char* rtf;
    const char* text;
};

TEST_F(RtfReader, CharacterWordsAndSymbolsPutTheirCharacters) {
    const CharacterCase cases[] = {
        {"\\~", "\xa0"},          {"\\_", "-"},
        {"\\line ", "\v"},        {"\\page ", "\f"},
        {"\\bullet ", "\x95"},    {"\\endash ", "\x96"},
        {"\\emdash ", "\x97"},    {"\\lquote ", "\x91"},
        {"\\rquote ", "\x92"},    {"\\ldblquote ", "\x93"},
        {"\\rdblquote ", "\x94"}, {"\\'E9", "\xe9"},
        {"\\'0d\\'0a", ""},       {"\\\\\\{\\}", "\\{}"},
    };
    // Each case starts from an empty document and is written between "<" and ">"; "\'0d\'0a" are
    // line ends and are dropped like literal ones.
    for (const CharacterCase& c : cases) {
        ResetDocument();
        ASSERT_EQ(ReadRtf(std::string("{\\rtf1 <") + c.rtf + ">}"), 1) << c.rtf;
        EXPECT_EQ(Text(0), std::string("<") + c.text + ">") << c.rtf;
    }
    EXPECT_TRUE(errors.codes.empty());
}

TEST_F(RtfReader, SuperscriptAndSubscriptShrinkAndRaiseUntilEnded) {
    // \super and \sub shrink the font to three quarters and raise it up or down; \nosupersub
    // restores both, and so does the end of a group.
    ASSERT_EQ(ReadRtf("{\\rtf1\\fs24 a\\super b\\sub c\\nosupersub d{\\super e}f}"), 1);
    const std::int32_t height = FontAtOffset(0, 0).height;
    EXPECT_EQ(FontAtOffset(0, 1).height, static_cast<std::int32_t>(height * 0.75));
    EXPECT_GT(FontAtOffset(0, 1).raise, 0);
    EXPECT_LT(FontAtOffset(0, 2).raise, 0);
    EXPECT_EQ(FontAtOffset(0, 2).height, static_cast<std::int32_t>(height * 0.75));
    EXPECT_EQ(FontAtOffset(0, 3).height, height);
    EXPECT_EQ(FontAtOffset(0, 3).raise, 0);
    EXPECT_GT(FontAtOffset(0, 4).raise, 0);
    EXPECT_EQ(FontAtOffset(0, 5).raise, 0);  // the group's end restores the format
}

TEST_F(RtfReader, PardInsideNumberingTextIsIgnored) {
    // \pard inside \pntext does not reset the format: "1." and "x" stay centred, and only the
    // \pard after \par returns "y" to 0.
    ASSERT_EQ(ReadRtf("{\\rtf1\\qc{\\pntext\\pard 1.}x\\par\\pard y}"), 1);
    EXPECT_EQ(Text(0), "1.x");
    EXPECT_EQ(Par(0)->alignment & 7, 2);
    EXPECT_EQ(Par(1)->alignment & 7, 0);
}

TEST_F(RtfReader, AControlDestroyedByItsErrorEventEndsTheReadUntouched) {
    // The control receives its post-create message before the read.
    MCTRCtlProc(control.get(), window, MSG_POST_CREATE, 0, 0);
    // The first error event destroys the control, so GetRTF returns 0 right there, "b" and "c" are
    // never read and only \foo is reported.
    errors.onError = [this] { control.reset(); };
    CRyx32Ctrl* ctrl = control.get();
    RYXTEXT* document = Doc();
    REAL1_RYXSTREAM stream(document, nullptr, "{\\rtf1 a\\foo b\\par c}");
    TextPos at{};
    EXPECT_EQ(GetRTF(ctrl, nullptr, document, &at, &stream, 0), 0);
    EXPECT_EQ(errors.codes.size(), 1u);
    EXPECT_EQ(control, nullptr);
}

TEST_F(RtfReader, HeaderAndFooterTextsAreCopiedInAndOut) {
    // The getters return std::free-able copies; a header or footer set to null and an index with
    // nothing stored (7) both read back as "".
    HeaderFooter store;
    store.SetHeader(2, "{\\b x}");
    store.SetFooter(4, "ignored");
    store.SetFooter(0, nullptr);
    char* header = store.GetHeader(2);
    char* footer = store.GetFooter(0);
    char* outside = store.GetFooter(7);
    EXPECT_STREQ(header, "{\\b x}");
    EXPECT_STREQ(footer, "");
    EXPECT_STREQ(outside, "");
    std::free(header);
    std::free(footer);
    std::free(outside);
}

}  // namespace
}  // namespace readertest
