// Tag and colour runs, free tags and the tag searches.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/tag_search.h"
#include "engine/tags.h"
#include "engine/tests/text_doc.h"

namespace {

// Runs as {value, end} pairs.
using RunVector = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Copies every run of the list, in order, into {value, end} pairs so that a whole run list can be
// checked with one EXPECT_EQ. The end is the offset where the run stops, not included, and the
// last run ends at POS_END.
RunVector Runs(const RunList& list) {
    RunVector runs;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        const ::Run* run = DAAt<::Run>(&list, i);
        runs.emplace_back(run->value, run->end);
    }
    return runs;
}

// Setting offsets 2 to 5 of "abcdefgh" to 7 splits the single untagged run into three: {0, 2}, {7,
// 5} and the rest to POS_END. Offset 5 already reads 0, so the range's end is not included.
TEST(TagRuns, RangeSetOverTheTextAndReadBack) {
    TextDoc t({"abcdefgh", ""});
    EXPECT_EQ(SetHTagRange(t.doc, 0, 2, 5, 7), 0);
    EXPECT_EQ(Runs(t.Par(0)->hTagRuns), (RunVector{{0, 2}, {7, 5}, {0, POS_END}}));
    EXPECT_EQ(RunsValueAt(&t.Par(0)->hTagRuns, 4), 7);
    EXPECT_EQ(RunsValueAt(&t.Par(0)->hTagRuns, 5), 0);
    EXPECT_NE(t.control->Props().DataChanged, 0);

    EXPECT_EQ(SetHTagRange(t.doc, 0, 4, 6, 9), 0);  // across two runs
    // The 7 run is cut back to end at 4, and the untagged tail now starts at 6.
    EXPECT_EQ(Runs(t.Par(0)->hTagRuns), (RunVector{{0, 2}, {7, 4}, {9, 6}, {0, POS_END}}));
    EXPECT_EQ(SetHTagRange(t.doc, 0, 2, 6, 0), 0);  // merges back into one run
    // With 2 to 6 set back to 0, every run holds 0 and neighbours of equal value are joined,
    // leaving one run to POS_END.
    EXPECT_EQ(Runs(t.Par(0)->hTagRuns), (RunVector{{0, POS_END}}));
    EXPECT_EQ(SetHTagRange(t.doc, 0, 3, -1, 4), 0);  // to the end
    // An end of -1 carries the value on to POS_END, so the run that starts at 3 is the last one.
    EXPECT_EQ(Runs(t.Par(0)->hTagRuns), (RunVector{{0, 3}, {4, POS_END}}));
    EXPECT_EQ(SetHTagRange(t.doc, 0, 8, 20, 6), 0);  // past the text: nothing stays
    // On the 8-character text the range 8 to 20 covers no character: the call still returns 0 and
    // the runs stay as they were.
    EXPECT_EQ(Runs(t.Par(0)->hTagRuns), (RunVector{{0, 3}, {4, POS_END}}));
}

TEST(TagRuns, EmptyRangesAndEmptyParagraphs) {
    TextDoc t({"text", "", ""});
    EXPECT_EQ(SetNTagRange(t.doc, 1, 0, 0, 12), 0);  // an empty paragraph takes the value
    EXPECT_EQ(Runs(t.Par(1)->nTagRuns), (RunVector{{12, POS_END}}));
    EXPECT_EQ(SetNTagRange(t.doc, 0, 0, 0, 12), 0);  // a paragraph with text does not
    EXPECT_EQ(Runs(t.Par(0)->nTagRuns), (RunVector{{0, POS_END}}));
    // Over the whole of an empty paragraph its only run is kept, with the value.
    EXPECT_EQ(SetHTagRange(t.doc, 2, 0, -1, 5), 0);
    EXPECT_EQ(Runs(t.Par(2)->hTagRuns), (RunVector{{5, POS_END}}));
    // Colour runs follow the same rule as tag runs: 0 to -1 over an empty paragraph gives its one
    // run the value 3.
    EXPECT_EQ(SetColorRange(t.doc, 2, 0, -1, 3), 0);
    EXPECT_EQ(Runs(t.Par(2)->colorRuns), (RunVector{{3, POS_END}}));
}

// TAG_MIXED is refused as a value for either tag, and so are paragraph indexes 1 and -1 in a
// one-paragraph document. Each refusal returns -1, leaves the runs alone and leaves DataChanged at
// 0.
TEST(TagRuns, RefusedValuesAndParagraphs) {
    TextDoc t({"text"});
    EXPECT_EQ(SetHTagRange(t.doc, 0, 0, 2, TAG_MIXED), -1);
    EXPECT_EQ(SetNTagRange(t.doc, 0, 0, 2, TAG_MIXED), -1);
    EXPECT_EQ(SetHTagRange(t.doc, 1, 0, 2, 3), -1);
    EXPECT_EQ(SetColorRange(t.doc, -1, 0, 2, 3), -1);
    EXPECT_EQ(Runs(t.Par(0)->hTagRuns), (RunVector{{0, POS_END}}));
    EXPECT_EQ(t.control->Props().DataChanged, 0);
}

TEST(TagRuns, SelectedRangesOverSeveralParagraphs) {
    TextDoc t({"first", "middle", "last"});
    // The selection runs from offset 2 of paragraph 0 to offset 3 of paragraph 2. The setter is
    // applied to the rest of the first paragraph, the whole middle one and the head of the last
    // one.
    t.Select(0, 2, 2, 3);
    SetSelRunRanges(t.doc, SetHTagRange, 8);
    EXPECT_EQ(Runs(t.Par(0)->hTagRuns), (RunVector{{0, 2}, {8, POS_END}}));
    EXPECT_EQ(Runs(t.Par(1)->hTagRuns), (RunVector{{8, POS_END}}));
    EXPECT_EQ(Runs(t.Par(2)->hTagRuns), (RunVector{{8, 3}, {0, POS_END}}));
}

// The colour runs are {0, 2}, {7, 5} and {0, POS_END}, and each line start maps to the run that
// holds it. Start 0 maps to run 0, 3 to run 1, and both 5 and 9 to run 2; the starts are given in
// rising order.
TEST(TagRuns, LineRunIndexesWalkForward) {
    TextDoc t({"abcdefghij"});
    SetColorRange(t.doc, 0, 2, 5, 7);
    const std::int32_t starts[] = {0, 3, 5, 9};
    std::int32_t indexes[4] = {};
    LineRunIndexes(&t.Par(0)->colorRuns, starts, 4, indexes);
    EXPECT_EQ(std::vector<std::int32_t>(indexes, indexes + 4), (std::vector<std::int32_t>{0, 1, 2, 2}));
}

// FindFreeHTag answers the smallest value from 1 up that no HTag run holds. Negative values are
// passed over, and a large value such as 1024001 leaves 1 free.
TEST(FreeTag, SmallestUnusedValue) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> tags;
        std::int32_t free;
    };
    const Case cases[] = {
        {"no tags", {}, 1},
        {"1, 2 and 4 in use", {1, 2, 4}, 3},
        {"a value past the old working area takes nothing from 1", {1024001}, 1},
        {"negative values", {-1, -5, 1}, 2},
    };
    for (const Case& c : cases) {
        TextDoc t({"0123456789"});
        for (std::size_t i = 0; i < c.tags.size(); ++i) {
            // Each tag covers the single character at 2*i, so the tags stand apart at 0, 2 and 4.
            const auto from = static_cast<std::int32_t>(2 * i);
            SetHTagRange(t.doc, 0, from, from + 1, c.tags[i]);
            // The NTags are one higher than the HTags. In the "1, 2 and 4" case they hold 2, 3 and
            // 5, yet the free HTag is still 3, so only HTag runs count there.
            SetNTagRange(t.doc, 0, from, from + 1, c.tags[i] + 1);
        }
        EXPECT_EQ(FindFreeHTag(t.doc), c.free) << c.name;
    }
    // One NTag of 1 makes 2 the free NTag, while 1 stays free as an HTag.
    TextDoc t({"ab"});
    SetNTagRange(t.doc, 0, 0, 1, 1);
    EXPECT_EQ(FindFreeNTag(t.doc), 2);
    EXPECT_EQ(FindFreeHTag(t.doc), 1);
}

// Paragraph 0 "aaaaBBBBccccDDDD": HTag 5 on B and D; paragraph 1 "EEEEffff": HTag 5 on E, 3 on f;
// paragraph 2 "gggg" untagged. The NTags are the same runs.
class TagSearch : public testing::Test {
  protected:
    // Both setters lay the same four runs, so every search case must hold for HTags and NTags
    // alike. The member t is already built when SetUp runs.
    void SetUp() override {
        for (RunRangeSetter set : {SetHTagRange, SetNTagRange}) {
            set(t.doc, 0, 4, 8, 5);
            set(t.doc, 0, 12, 16, 5);
            set(t.doc, 1, 0, 4, 5);
            set(t.doc, 1, 4, 8, 3);
        }
    }
    TextDoc t{{"aaaaBBBBccccDDDD", "EEEEffff", "gggg"}};
};

// One search case: the selection before the search, the value (0 for any tag), the count,
// noSelect, the expected answer and the selection expected after the search.
struct SearchCase {
    const char* name;
    TextPos selStart, selEnd;
    std::int32_t value, count;
    int noSelect;
    std::int32_t answer;
    TextPos wantStart, wantEnd;
};

// On a mismatch, prints the paragraph and offset the search left, beside the case name.
void ExpectSelection(const TextDoc& t, const SearchCase& c) {
    EXPECT_TRUE(PosEqual(t.doc->selStart, c.wantStart))
        << c.name << ": start " << t.doc->selStart.par << "," << t.doc->selStart.offset;
    EXPECT_TRUE(PosEqual(t.doc->selEnd, c.wantEnd))
        << c.name << ": end " << t.doc->selEnd.par << "," << t.doc->selEnd.offset;
}

// Count 0 selects the run under the caret, and a positive count moves forward over that many
// matching runs. The answer is how many were passed, with the last one selected: 5 asked from
// inside B yields 2, ending on E. Going backward, the run holding the caret is not counted, so -1
// from inside E reaches D; finding none answers TAG_MIXED.
TEST_F(TagSearch, RunsForwardAndBack) {
    const SearchCase cases[] = {
        {"the run at the caret", {0, 5}, {0, 5}, 5, 0, 0, 0, {0, 4}, {0, 8}},
        {"no run at the caret", {0, 1}, {0, 1}, 5, 0, 0, TAG_MIXED, {0, 1}, {0, 1}},
        {"the second run after the caret's", {0, 5}, {0, 5}, 5, 2, 0, 2, {1, 0}, {1, 4}},
        {"fewer runs than asked", {0, 5}, {0, 5}, 5, 5, 0, 2, {1, 0}, {1, 4}},
        {"the next run from untagged text", {0, 1}, {0, 1}, 5, 1, 0, 1, {0, 4}, {0, 8}},
        {"any tagged run", {0, 9}, {0, 9}, 0, 1, 0, 1, {0, 12}, {0, 16}},
        {"any tagged run, across a paragraph end", {0, 9}, {0, 9}, 0, 3, 0, 3, {1, 4}, {1, 8}},
        {"without selecting", {0, 5}, {0, 5}, 5, 1, 1, 1, {0, 5}, {0, 5}},
        {"nothing after the caret", {2, 2}, {2, 2}, 5, 1, 0, TAG_MIXED, {2, 2}, {2, 2}},
        {"back to a run that ends before the caret", {1, 6}, {1, 6}, 5, -1, 0, -1, {1, 0}, {1, 4}},
        {"back from inside a run", {1, 2}, {1, 2}, 5, -1, 0, -1, {0, 12}, {0, 16}},
        {"back further than there are runs", {1, 2}, {1, 2}, 5, -3, 0, -2, {0, 4}, {0, 8}},
        {"back from a selection's end", {0, 0}, {1, 6}, 5, -1, 0, -1, {1, 0}, {1, 4}},
        {"nothing before the caret collapses", {0, 0}, {0, 2}, 5, -1, 0, TAG_MIXED, {0, 2}, {0, 2}},
    };
    for (const SearchCase& c : cases) {
        // Each case runs for both tag kinds. The selection is set again every time because a
        // search moves it.
        for (bool hTags : {true, false}) {
            t.Select(c.selStart.par, c.selStart.offset, c.selEnd.par, c.selEnd.offset);
            const std::int32_t answer =
                hTags ? FindHTag(t.control.get(), t.window, c.value, c.count, c.noSelect)
                      : FindNTag(t.control.get(), t.window, c.value, c.count, c.noSelect);
            EXPECT_EQ(answer, c.answer) << c.name << (hTags ? " (HTag)" : " (NTag)");
            ExpectSelection(t, c);
        }
    }
}

TEST_F(TagSearch, RunPrimitives) {
    std::int32_t value = 3;
    std::int32_t par = 0;
    std::int32_t start = 6;
    std::int32_t end = 0;
    // The primitives take value, paragraph and start both in and out. From paragraph 0, offset 6,
    // the next run equal to 3 is "ffff" at paragraph 1, offset 4; its end comes back as POS_END
    // since it is that paragraph's last run.
    ASSERT_EQ(NextHTagRun(t.doc, kRunEquals, &value, &par, &start, &end), 1);
    EXPECT_EQ(par, 1);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, POS_END);
    value = 5;
    par = 1;
    start = 0;
    // kRunDiffers from the start of paragraph 1 passes the 5 run "EEEE" and writes the found run's
    // value, 3, back into value.
    ASSERT_EQ(NextNTagRun(t.doc, kRunDiffers, &value, &par, &start, &end), 1);
    EXPECT_EQ(value, 3);
    par = 1;
    start = 0;
    // Going back from offset 0 of paragraph 1 finds the run that starts there, "EEEE" with value
    // 5.
    ASSERT_EQ(PrevHTagRun(t.doc, kRunAny, &value, &par, &start, &end), 1);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(value, 5);
    par = 3;
    // Paragraph 3 lies past the last of the three paragraphs, so the call finds no run and returns
    // 0.
    EXPECT_EQ(PrevNTagRun(t.doc, kRunAny, &value, &par, &start, &end), 0);
}

// Consecutive paragraphs with the same PTag form one block, selected from its first paragraph's
// start to its last one's end: paragraphs 1 and 2 give {1,0} to {2,2}. With value 0 any nonzero
// tag matches, but the 7 block and the 9 block stay apart, so two blocks on from paragraph 0 is
// paragraph 4.
TEST(PTagSearch, BlocksOfParagraphs) {
    // PTags 0, 7, 7, 0, 9, 7, 0.
    TextDoc t({"p0", "p1", "p2", "p3", "p4", "p5", "p6"});
    const std::int32_t tags[] = {0, 7, 7, 0, 9, 7, 0};
    // The PTags are written straight into the paragraph records.
    for (std::int32_t p = 0; p < 7; ++p) t.Par(p)->pTag = tags[p];
    const SearchCase cases[] = {
        {"the caret's block", {1, 1}, {1, 1}, 7, 0, 0, 0, {1, 0}, {2, 2}},
        {"the next block", {1, 1}, {1, 1}, 7, 1, 0, 1, {5, 0}, {5, 2}},
        {"no second block", {1, 1}, {1, 1}, 7, 2, 0, 1, {5, 0}, {5, 2}},
        {"the block above", {6, 1}, {6, 1}, 7, -1, 0, -1, {5, 0}, {5, 2}},
        {"two blocks up", {6, 1}, {6, 1}, 7, -2, 0, -2, {1, 0}, {2, 2}},
        {"no block at the caret", {0, 1}, {0, 1}, 9, 0, 0, TAG_MIXED, {0, 1}, {0, 1}},
        {"any tag", {0, 1}, {0, 1}, 0, 1, 0, 1, {1, 0}, {2, 2}},
        {"any tag, two blocks on", {0, 1}, {0, 1}, 0, 2, 0, 2, {4, 0}, {4, 2}},
        {"none above", {3, 0}, {3, 0}, 9, -1, 0, TAG_MIXED, {3, 0}, {3, 0}},
        {"a selection collapses at its start", {2, 1}, {5, 0}, 7, 0, 0, 0, {1, 0}, {2, 2}},
    };
    for (const SearchCase& c : cases) {
        // The selection is set again for each case, since a search moves it.
        t.Select(c.selStart.par, c.selStart.offset, c.selEnd.par, c.selEnd.offset);
        EXPECT_EQ(FindPTagPars(t.control.get(), t.window, c.value, c.count), c.answer) << c.name;
        ExpectSelection(t, c);
    }
}

}  // namespace
