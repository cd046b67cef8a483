// Paragraph formats over the selection: indent rules, spacing, tab stops, borders and linear offsets.
#include <gtest/gtest.h>

#include "engine/border.h"
#include "engine/linear_offsets.h"
#include "engine/par_format.h"
#include "engine/sel_format.h"
#include "engine/tabs.h"
#include "engine/tests/text_doc.h"

namespace {

// Sets a single field through a member pointer and leaves the rest at their defaults, which leave
// the matching formats untouched, as the bottom indent after the tab-step change shows.
ParFormatValues Only(std::int32_t ParFormatValues::*field, std::int32_t value) {
    ParFormatValues values;
    values.*field = value;
    return values;
}

TEST(ParFormat, HangingFirstLineKeepsTheFirstLineAtTheGutter) {
    TextDoc t({"a paragraph"});
    t.Select(0, 0, 0, 3);
    ASSERT_EQ(t.Par(0)->left, kMinLeftIndent);
    SetSelParFormat(t.doc, Only(&ParFormatValues::firstIndent, -20));
    EXPECT_EQ(t.Par(0)->left, kMinLeftIndent);
    EXPECT_EQ(GetSelFirstLineIndent(t.doc), -20);
    // With a first indent of -20 the stored left stays at the gutter, which is the first line's
    // edge, while the reported left indent is kMinLeftIndent + 20.
    EXPECT_EQ(GetSelLeftIndent(t.doc), kMinLeftIndent + 20);  // the other lines start 20 pixels in
    EXPECT_EQ(get_tab_x(t.Par(0), 6), kMinLeftIndent + 20);   // and a tab on the first line goes there

    // A new left indent counts for the other lines; the stored edge is the first line's.
    SetSelParFormat(t.doc, Only(&ParFormatValues::left, 44));
    // A left of 44 with a first indent of -20 stores 44 - 20 = 24 as the first line's edge, and
    // cellLeftIndent follows it.
    EXPECT_EQ(t.Par(0)->left, 24);
    EXPECT_EQ(GetSelLeftIndent(t.doc), 44);
    EXPECT_EQ(t.Par(0)->cellLeftIndent, 24);

    // Taking the hanging indent away leaves the other lines where they were.
    SetSelParFormat(t.doc, Only(&ParFormatValues::firstIndent, 0));
    EXPECT_EQ(t.Par(0)->left, 44);
    EXPECT_EQ(GetSelLeftIndent(t.doc), 44);
    // The right indent is derived rather than stored: docWidth less the text width less the left
    // of 44.
    EXPECT_EQ(GetSelRightIndent(t.doc), t.doc->docWidth - t.Par(0)->width - 44);
}

TEST(ParFormat, IndentsThatLeaveNoTextWidthAreIgnored) {
    TextDoc t({"text"});
    t.Caret(0, 0);
    const std::int32_t docWidth = t.doc->docWidth;
    ParFormatValues values;
    values.left = kMinLeftIndent;
    values.right = docWidth - 40 - kMinLeftIndent;  // 40 pixels of text
    // Leaving only 40 pixels of text is refused, but the call still returns 0 and the width stays
    // at docWidth - kMinLeftIndent.
    EXPECT_EQ(SetSelParFormat(t.doc, values), 0);
    EXPECT_EQ(t.Par(0)->width, docWidth - kMinLeftIndent);
    values.right -= 1;  // 41 pixels
    SetSelParFormat(t.doc, values);
    EXPECT_EQ(t.Par(0)->width, 41);
    EXPECT_EQ(GetSelRightIndent(t.doc), docWidth - 41 - kMinLeftIndent);
}

TEST(ParFormat, SpacingAlignmentAndTabStep) {
    TextDoc t({"text"});
    t.Caret(0, 0);
    t.Par(0)->alignment = 0x10;  // bits above the alignment are kept
    ParFormatValues values;
    values.alignment = 0xB;
    values.spaceBefore = 10;
    values.tabStep = 10;
    values.spaceAfter = 7;
    values.lineSpacing = -15;
    SetSelParFormat(t.doc, values);
    // The requested 0xB contributes only the alignment 3, and the 0x10 already above it stays,
    // giving 0x13.
    EXPECT_EQ(t.Par(0)->alignment, 0x13);
    EXPECT_EQ(GetSelAlignment(t.doc), 3);
    EXPECT_EQ(t.Par(0)->spaceBefore, 11);
    EXPECT_EQ(GetSelTopIndent(t.doc), 10);
    EXPECT_EQ(GetSelTabStep(t.doc), 0);  // a step below 16 makes no default stops of its own
    EXPECT_EQ(GetSelBottomIndent(t.doc), 7);
    EXPECT_EQ(GetSelLineSpacing(t.doc), -15);
    SetSelParFormat(t.doc, Only(&ParFormatValues::tabStep, 40));
    EXPECT_EQ(GetSelTabStep(t.doc), 40);
    EXPECT_EQ(GetSelBottomIndent(t.doc), 7);  // VALUE_MIXED left it alone
    // Format changes raise the control's DataChanged property.
    EXPECT_NE(t.control->Props().DataChanged, 0);
}

TEST(ParFormat, InsideACellTheFirstLineStaysInTheCell) {
    TextDoc t({"cell text"});
    ParRecord* par = t.Par(0);
    const std::int32_t cellX = 100;
    const std::int32_t cellWidth = 150;
    ParFormatValues values;
    values.left = 50;  // left of the cell: pulled in to the cell's minimum left
    values.right = 0;
    ParSetFormatInCell(t.doc, par, cellX, cellWidth, values);
    // The cell's minimum left is cellX + 12, so the left of 50 becomes 112, cellLeftIndent becomes
    // 12, and with right 0 the text width is 150 - 12 = 138.
    EXPECT_EQ(par->left, 112);
    EXPECT_EQ(par->width, 138);
    EXPECT_EQ(par->cellLeftIndent, 12);
    EXPECT_EQ(par->rightPadding, 0);

    ParSetFormatInCell(t.doc, par, cellX, cellWidth, Only(&ParFormatValues::left, 132));
    ParSetFormatInCell(t.doc, par, cellX, cellWidth, Only(&ParFormatValues::firstIndent, -40));
    // From a left of 132, a first indent of -40 is limited to -20, so the first line starts at
    // 112, the cell's minimum, and the stored left is that edge.
    EXPECT_EQ(par->firstIndent, -20);
    EXPECT_EQ(par->left, 112);
    EXPECT_EQ(par->cellLeftIndent, 12);
    ParSetFormatInCell(t.doc, par, cellX, cellWidth, Only(&ParFormatValues::firstIndent, 500));
    EXPECT_EQ(par->firstIndent, 138 - 24);  // at most the cell's text width less 24
}

TEST(SelFormat, ValuesThatDifferReadMixed) {
    TextDoc t({"one", "two", "three"});
    t.Select(1, 0, 1, 2);
    ParFormatValues values;
    values.alignment = 2;
    values.left = 30;
    SetSelParFormat(t.doc, values);
    t.Select(0, 1, 2, 1);
    EXPECT_EQ(GetSelAlignment(t.doc), VALUE_MIXED);
    EXPECT_EQ(GetSelLeftIndent(t.doc), VALUE_MIXED);
    // The top indent is alike in all three paragraphs, so it reads its value rather than mixed.
    EXPECT_EQ(GetSelTopIndent(t.doc), 0);
    t.Select(1, 0, 7, 0);  // the end is clamped to the document
    EXPECT_EQ(GetSelAlignment(t.doc), VALUE_MIXED);
    t.Select(1, 0, 1, 0);
    // A caret in paragraph 1 reads that paragraph's alignment alone.
    EXPECT_EQ(GetSelAlignment(t.doc), 2);
}

TEST(SelFormat, TabStopsOverTheSelection) {
    TextDoc t({"one", "two"});
    t.Select(0, 0, 1, 0);
    AddSelTab(t.doc, 100, kTabRight);
    t.Select(1, 0, 1, 0);
    AddSelTab(t.doc, 50, kTabLeft);  // paragraph 0: [100R]; paragraph 1: [50, 100R]
    t.Select(0, 0, 1, 0);
    EXPECT_EQ(GetSelTabCount(t.doc), 2);
    // Tab 0 is at 100 in paragraph 0 and at 50 in paragraph 1, so it reads mixed; an index that no
    // paragraph has reads mixed too.
    EXPECT_EQ(GetSelTabLocation(t.doc, 0), VALUE_MIXED);
    EXPECT_EQ(GetSelTabLocation(t.doc, 1), 100);  // paragraph 0 has no tab 1: passed over
    EXPECT_EQ(GetSelTabAlignment(t.doc, 1), kTabRight);
    EXPECT_EQ(GetSelTabAlignment(t.doc, 0), VALUE_MIXED);
    EXPECT_EQ(GetSelTabLocation(t.doc, 5), VALUE_MIXED);

    // Tab 1 exists in paragraph 1 only; where it fails the paragraph stays as it is.
    EXPECT_EQ(SetSelTabLocation(t.doc, 1, 300), 0);
    EXPECT_EQ(TabsGetPos(t.Par(0), 0), 100);
    EXPECT_EQ(TabsGetPos(t.Par(1), 1), 300);
    // Tab 0 of each paragraph becomes centred: 100 in paragraph 0 and 50 in paragraph 1.
    EXPECT_EQ(SetSelTabAlignment(t.doc, 0, kTabCentered), 0);
    EXPECT_EQ(GetSelTabAlignment(t.doc, 0), kTabCentered);
    EXPECT_EQ(DelSelTab(t.doc, 110), 0);  // paragraph 0 loses 100; paragraph 1 has 50 nearest
    EXPECT_EQ(TabsCount(t.Par(0)), 0);
    // Paragraph 0's stop at 100 lies 10 from 110 and is removed; paragraph 1's nearest stop, 50,
    // lies 60 away and both of its stops stay.
    EXPECT_EQ(TabsCount(t.Par(1)), 2);
    EXPECT_EQ(ClearSelTabs(t.doc), 0);
    EXPECT_EQ(GetSelTabCount(t.doc), 0);
}

TEST(SelFormat, DocumentWithoutParagraphs) {
    TextDoc t({"one"});
    DocDeletePars(t.doc, 0, 1);
    ASSERT_EQ(t.doc->parCount, 0);
    // Setters still return 0 on a document without paragraphs. The getters then report alignment
    // as 0 and the tab values as VALUE_MIXED.
    EXPECT_EQ(SetSelParFormat(t.doc, Only(&ParFormatValues::alignment, 1)), 0);
    EXPECT_EQ(AddSelTab(t.doc, 40, 0), 0);
    EXPECT_EQ(GetSelAlignment(t.doc), 0);
    EXPECT_EQ(GetSelTabCount(t.doc), VALUE_MIXED);
    EXPECT_EQ(GetSelTabAlignment(t.doc, 0), VALUE_MIXED);
    EXPECT_EQ(SelCharCount(t.doc), 0);
}

TEST(Border, WordsPackAndUnpack) {
    // The values fit the sides in the low bits, the style from 0x100 and the shadow at 0x800: 5 +
    // 2·0x100 + 0x800 = 0xA05. For 0x1F and 9 the excess is dropped, giving 0x10F.
    EXPECT_EQ(MakeBorderWord(5, 2, 1), 0xA05);
    EXPECT_EQ(MakeBorderWord(0x1F, 9, 0), 0x10F);
    EXPECT_EQ(MakeBorderWord(1, 0, 0x10000), 0x001);  // only the flag's low 16 bits count
    const BorderParts parts = SplitBorderWord(0xA05);
    EXPECT_EQ(parts.sides, 5);
    EXPECT_EQ(parts.style, 2);
    EXPECT_EQ(parts.shadow, 1);
    EXPECT_EQ(BorderLineWidth(MakeBorderWord(1, kBorderThick, 0)), 2);
    EXPECT_EQ(BorderLineWidth(MakeBorderWord(1, 5, 0)), 1);
}

TEST(Border, SelectionBorderWord) {
    TextDoc t({"one", "two"});
    t.Select(0, 0, 1, 1);
    const std::int32_t word = MakeBorderWord(kBorderSides, kBorderDouble, 1);
    EXPECT_EQ(SetSelBorder(t.doc, word | kBorderTopDrawn), 0);
    EXPECT_EQ(GetSelBorder(t.doc), word);  // the layout marks are not shown
    // Setting VALUE_MIXED changes nothing, and paragraph 1 keeps both its word and its layout
    // mark.
    EXPECT_EQ(SetSelBorder(t.doc, VALUE_MIXED), 0);
    EXPECT_EQ(t.Par(1)->border, word | kBorderTopDrawn);
    t.Par(1)->border = 0;
    // Once the two paragraphs' borders differ, the selection reads mixed.
    EXPECT_EQ(GetSelBorder(t.doc), VALUE_MIXED);
}

// Border words of two neighbours, the width change of the lower one, the spacing BorderJoinSpacing
// should return, and the drawn marks it should leave on each paragraph.
struct JoinCase {
    const char* name;
    std::int32_t upper;  // border words; -1 for no paragraph
    std::int32_t lower;
    std::int32_t lowerWidthChange;
    std::int32_t spacing;
    std::int32_t upperMarks;
    std::int32_t lowerMarks;
};

TEST(Border, SpacingBetweenNeighbours) {
    const std::int32_t box = kBorderSides;
    const std::int32_t thickShadow = MakeBorderWord(box, kBorderThick, 1);
    const std::int32_t doubleBox = MakeBorderWord(box, kBorderDouble, 0);
    // Alike boxed neighbours share one box and need no spacing. A difference in width or style
    // splits them into two boxes, marking the upper paragraph's bottom line and the lower
    // paragraph's top line as drawn.
    const JoinCase cases[] = {
        {"one box round two alike paragraphs", box, box, 0, 0, 0, 0},
        {"different widths make two boxes", box, box, 10, 1 + 1 + 2, kBorderBottomDrawn, kBorderTopDrawn},
        {"a shadow above adds 3", thickShadow, thickShadow, 10, 2 + 3 + 2 + 2, kBorderBottomDrawn,
         kBorderTopDrawn},
        {"different styles make two boxes", box, doubleBox, 0, 1 + 3 + 2, kBorderBottomDrawn,
         kBorderTopDrawn},
        {"only a bottom line above", kBorderBottom, 0, 0, 2, kBorderBottomDrawn, 0},
        {"only a top line below", 0, kBorderTop, 0, 2, 0, kBorderTopDrawn},
        {"a style of its own sets a top line apart", 0, MakeBorderWord(kBorderTop, kBorderDouble, 0), 0,
         3 + 2, 0, kBorderTopDrawn},
        {"no borders", 0, 0, 0, 0, 0, 0},
        {"the last paragraph", thickShadow, -1, 0, 5, kBorderBottomDrawn, 0},
        {"the last paragraph without a bottom", kBorderTop | kBorderBottomDrawn, -1, 0, 0, 0, 0},
        {"the first paragraph", -1, doubleBox, 0, 4, 0, kBorderTopDrawn | kBorderBottomDrawn},
        {"the first paragraph without sides", -1, kBorderLeft | kBorderTopDrawn, 0, 0, 0, 0},
    };
    TextDoc t({"upper", "lower"});
    for (const JoinCase& c : cases) {
        ParRecord* upper = c.upper < 0 ? nullptr : t.Par(0);
        ParRecord* lower = c.lower < 0 ? nullptr : t.Par(1);
        // Both borders are set in every round, even when a side is passed as null, so marks from
        // the previous case never carry over.
        t.Par(0)->border = c.upper;
        t.Par(1)->border = c.lower;
        t.Par(1)->width = t.Par(0)->width + c.lowerWidthChange;
        EXPECT_EQ(BorderJoinSpacing(upper, lower), c.spacing) << c.name;
        const std::int32_t marks = kBorderTopDrawn | kBorderBottomDrawn;
        if (upper != nullptr) {
            EXPECT_EQ(upper->border & marks, c.upperMarks) << c.name;
        }
        if (lower != nullptr) {
            EXPECT_EQ(lower->border & marks, c.lowerMarks) << c.name;
        }
    }
    EXPECT_EQ(BorderJoinSpacing(nullptr, nullptr), 0);
}

TEST(LinearOffsets, AParagraphBreakCountsTwo) {
    TextDoc t({"ab", "cd", "", "efgh"});
    t.Select(0, 1, 1, 1);
    // 'b', then the break counting 2, then 'c'.
    EXPECT_EQ(SelCharCount(t.doc), 1 + 2 + 1);
    t.Select(0, 0, 3, 4);
    EXPECT_EQ(SelCharCount(t.doc), 2 + 2 + 2 + 2 + 0 + 2 + 4);
    t.Select(1, 1, 1, POS_END);  // offsets are clamped to the paragraph
    EXPECT_EQ(SelCharCount(t.doc), 1);
    t.Caret(3, 2);
    EXPECT_EQ(SelCharCount(t.doc), 0);
    // From (0,2): the break after "ab" is 2, "cd" with its break is 4, the empty paragraph's break
    // is 2, and 'e' is 1.
    EXPECT_EQ(CharCountBetween(t.doc, 0, 2, 3, 1), 2 + 4 + 2 + 1);
    EXPECT_EQ(CharCountBetween(t.doc, 1, 0, 1, 2), 2);
    EXPECT_TRUE(PosEqual(t.doc->selStart, TextPos{3, 2, 0}));  // the selection is left alone
}

TEST(LinearOffsets, OffsetToPositionWalksParagraphs) {
    TextDoc t({"ab", "cd", "", "efgh"});
    struct Case {
        std::int32_t p, c, n;
        std::int32_t wantP, wantC;
    };
    // Offset 3 lands inside the break after "ab" and resolves to the start of paragraph 1. Offset
    // 10 passes 2 + 2 + 2 + 2 + 2 characters to reach (3,0). A negative count leaves the position
    // as it was, and 500 stops at the end, (3,4).
    const Case cases[] = {
        {0, 1, 0, 0, 1},  {0, 1, -3, 0, 1}, {0, 0, 2, 0, 2},   {0, 0, 3, 1, 0},  // inside the break
        {0, 0, 4, 1, 0},  {0, 0, 5, 1, 1},  {0, 0, 8, 2, 0},   {0, 0, 10, 3, 0},
        {0, 0, 13, 3, 3}, {1, 2, 4, 3, 0},  {0, 0, 500, 3, 4}, {2, 0, 1, 3, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes a call that writes nothing fail the checks.
        std::int32_t p = -1;
        std::int32_t offset = -1;
        OffsetToPos(t.doc, c.p, c.c, c.n, &p, &offset);
        EXPECT_EQ(p, c.wantP) << c.p << "," << c.c << " + " << c.n;
        EXPECT_EQ(offset, c.wantC) << c.p << "," << c.c << " + " << c.n;
    }
}

}  // namespace
