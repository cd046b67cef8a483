#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_block.h"
#include "engine/folding.h"
#include "engine/fragment_object.h"
#include "engine/par_objects.h"
#include "engine/tests/fold_fixture.h"
#include "engine/tests/test_document.h"
#include "engine/undo.h"

namespace {

using Texts = std::vector<std::string>;

class Folding : public FoldTest {
  protected:
    FragmentObject* FragmentAt(int par, int offset) { return AsFragment(ParObjectAt(Par(par), offset)); }
    static std::string Carried(const FragmentObject* fragment) {
        std::string text;
        for (; fragment != nullptr; fragment = fragment->next)
            text += std::string(fragment->paragraph->text, fragment->paragraph->length) + "|";
        return text;
    }
};

TEST(FoldLevel, TestsHiddenOrVisibleAndTracksTheLowestHiddenValue) {
    struct Case {
        std::int32_t hidden;
        bool findHidden;
        std::int32_t level;
        bool expected;
    };
    for (const Case& c : {Case{32000, true, 1, true}, Case{0, true, 1, false}, Case{5, true, 6, false},
                          Case{0, false, 1, true}, Case{32000, false, 1, false}, Case{5, false, 6, true}}) {
        FontRecord record;
        record.hidden = c.hidden;
        EXPECT_EQ(FoldLevelTest(record, c.findHidden, c.level), c.expected) << c.hidden << " " << c.level;
    }
    FoldLevelTracker = kHiddenLevelFont;
    FontRecord low;
    low.hidden = 7;
    FoldLevelTest(low, false, 1);
    EXPECT_EQ(FoldLevelTracker, 7);
    FoldLevelTest(low, true, 1);  // finding hidden text leaves the tracker alone
    EXPECT_EQ(FoldLevelTracker, 7);
    FoldLevelTracker = kHiddenLevelFont;
}

TEST_F(Folding, AWholeHiddenParagraphFoldsWithItsBreakAndComesBack) {
    Load({"A", "H", "B"});
    Hide(1, 0, 1, 1);
    FoldDocument(&ctx);
    EXPECT_EQ(ParTexts(), (Texts{"A", "\nB"}));
    FragmentObject* fragment = FragmentAt(1, 0);
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(Carried(fragment), "H|");
    EXPECT_EQ(fragment->level, kHiddenText);

    UnfoldDocument(&ctx);
    EXPECT_EQ(ParTexts(), (Texts{"A", "H", "B"}));
    EXPECT_EQ(FindFoldForward(&ctx, &Doc()->cursor, kHiddenText), nullptr);
}

TEST_F(Folding, HiddenTextInsideAParagraphTakesOneCharacter) {
    Load({"one two three"});
    Hide(0, 3, 0, 7);
    FoldDocument(&ctx);
    EXPECT_EQ(ParTexts(), (Texts{"one\n three"}));
    EXPECT_EQ(Carried(FragmentAt(0, 3)), " two|");
    UnfoldDocument(&ctx);
    EXPECT_EQ(ParTexts(), (Texts{"one two three"}));
}

// Hidden text next to a fragment that is already there becomes one stretch with it: the new fragment
// carries the old one, and unfolding brings both back.
TEST_F(Folding, AdjacentHiddenTextJoinsItsFragmentAndNestedFoldsUnfold) {
    Load({"aHxy"});
    Hide(0, 1, 0, 2);
    FoldDocument(&ctx);
    ASSERT_EQ(ParTexts(), (Texts{"a\nxy"}));
    Hide(0, 2, 0, 3);
    FoldDocument(&ctx);
    EXPECT_EQ(ParTexts(), (Texts{"a\ny"}));
    FragmentObject* outer = FragmentAt(0, 1);
    ASSERT_NE(outer, nullptr);
    // A carried paragraph keeps its object marks as "\r", bound to its own object list.
    EXPECT_EQ(Carried(outer), "\rx|");
    ASSERT_EQ(outer->paragraph->objects.count, 1u);
    EXPECT_NE(AsFragment(*DAAt<ExtObject*>(&outer->paragraph->objects, 0)), nullptr);

    UnfoldDocument(&ctx);
    EXPECT_EQ(ParTexts(), (Texts{"aHxy"}));
}

// Hidden text, a fragment, visible "v", hidden text: the first stretch ends after the fragment, and
// "v" stays in the text.
TEST_F(Folding, AStretchNeverSwallowsVisibleTextBehindAFragment) {
    Load({"hgvk"});
    Hide(0, 1, 0, 2);
    FoldDocument(&ctx);
    ASSERT_EQ(ParTexts(), (Texts{"h\nvk"}));
    Hide(0, 0, 0, 1);
    Hide(0, 3, 0, 4);
    FoldDocument(&ctx);
    EXPECT_EQ(ParTexts(), (Texts{"\nv\n"}));
    UnfoldDocument(&ctx);
    EXPECT_EQ(ParTexts(), (Texts{"hgvk"}));
}

TEST_F(Folding, UnfoldingStopsAtTheEndOfItsRange) {
    Load({"aXbYc"});
    Hide(0, 1, 0, 2);
    Hide(0, 3, 0, 4);
    FoldDocument(&ctx);
    ASSERT_EQ(ParTexts(), (Texts{"a\nb\nc"}));
    UnfoldRanges(&ctx, TextPos{0, 0, 0}, TextPos{0, 3, 0}, kHiddenText, true);
    EXPECT_EQ(ParTexts(), (Texts{"aXb\nc"}));
}

TEST_F(Folding, TheWholeDocumentReachesPastParagraph32000) {
    Load({"x"});
    for (int i = 1; i < 32005; ++i) AddPar(Doc(), "p");
    AddPar(Doc(), "H");
    const int last = Doc()->parCount - 1;
    Hide(last, 0, last, 1);
    FoldDocument(&ctx);
    EXPECT_EQ(std::string(Par(Doc()->parCount - 1)->text), "\n");
    UnfoldDocument(&ctx);
    EXPECT_EQ(std::string(Par(Doc()->parCount - 1)->text), "H");
}

// With hidden text folded away, the hidden setter first brings back what is folded in the selection,
// then folds the document again with the new values.
TEST_F(Folding, HiddenSetterWhileFoldedUnfoldsTheSelectionAndFoldsAgain) {
    Load({"aXbc"});
    Hide(0, 1, 0, 2);
    control->Block().ShowHidden = 0;
    FoldDocument(&ctx);
    ASSERT_EQ(ParTexts(), (Texts{"a\nbc"}));

    Select(0, 2, 0, 3);
    CurFontSetHidden(&ctx, kHiddenText);
    EXPECT_EQ(ParTexts(), (Texts{"a\nc"}));  // "b" joined the stretch of "X"

    Select(0, 0, 0, 3);
    CurFontSetHidden(&ctx, 0);
    EXPECT_EQ(ParTexts(), (Texts{"aXbc"}));
}

// Fragments standing next to each other across a paragraph break are one run for the range search.
TEST_F(Folding, FragmentRunsAreFollowedAcrossParagraphBreaks) {
    Load({"x", "y"});
    auto* low = new FragmentObject;
    low->level = 5;
    auto* high = new FragmentObject;
    high->level = kHiddenText;
    Caret(0, 1);
    InsertText(&ctx, "\r", kReplaceAll, kInsert, low);
    Caret(1, 0);
    InsertText(&ctx, "\r", kReplaceAll, kInsert, high);
    ASSERT_EQ(ParTexts(), (Texts{"x\n", "\ny"}));

    TextPos at{1, 1, 0};
    EXPECT_EQ(FoldRangeStart(&ctx, &at, 1), 1);
    EXPECT_EQ(at.par, 0);
    EXPECT_EQ(at.offset, 1);
    EXPECT_EQ(FoldRangeNext(&ctx, &at, 1), 1);
    EXPECT_EQ(at.par, 1);
    EXPECT_EQ(at.offset, 1);
    at = TextPos{1, 1, 0};
    EXPECT_EQ(FoldRangeStart(&ctx, &at, 10), 1);  // the low fragment is below that level
    EXPECT_EQ(at.par, 1);
    EXPECT_EQ(at.offset, 0);

    at = TextPos{0, 0, 0};
    EXPECT_EQ(FindFoldForward(&ctx, &at, 10), low);
    EXPECT_EQ(at.offset, 1);
    at = TextPos{0, 2, 0};
    EXPECT_EQ(FindFoldForward(&ctx, &at, 10), nullptr);  // the high one is above it
    EXPECT_EQ(at.par, 1);
    EXPECT_EQ(at.offset, POS_END);
}

// An end position behind the re-inserted paragraphs moves along with the text.
TEST_F(Folding, UnfoldingMovesAnEndPositionAlong) {
    Load({"ab", "cd", "ef"});
    FragmentObject* chain = CopyRangeToFragment(&ctx, 0, 0, 0, 1, 2, 0);
    TextPos end{2, 2, 0};
    UnfoldObjects(&ctx, chain, TextPos{2, 1, 0}, 0, &end);
    EXPECT_EQ(ParTexts(), (Texts{"ab", "cd", "eab", "cdf"}));
    EXPECT_EQ(end.par, 3);
    EXPECT_EQ(end.offset, 3);
}

}  // namespace
