// Phrase and format search from the cursor, through the text search itself and its run matchers.
#include <gtest/gtest.h>

#include "engine/tests/prop_doc.h"
#include "engine/text_search.h"

namespace {

// The cases search "abcABCabc" between from and to; from greater than to searches backward for the
// last match. A match must lie wholly in the range: backward from 8, the "abc" at 6 would end at
// 9, so 0 is found, while 0 to 2 cannot hold three characters and gives -1. Ignoring case, "abc"
// from 1 finds "ABC" at 3; matching case skips to 6.
TEST(TextScan, BothDirectionsWithAndWithoutCase) {
    const char text[] = "abcABCabc";
    const struct {
        int from;
        int to;
        const char* phrase;
        int matchCase;
        int found;
    } cases[] = {
        {0, 9, "abc", 1, 0},   {1, 9, "abc", 1, 6},  {1, 9, "abc", 0, 3},  {9, 0, "abc", 1, 6},
        {8, 0, "abc", 1, 0},   {8, 0, "ABC", 0, 3},  {0, 9, "cab", 0, 2},  {0, 2, "abc", 0, -1},
        {0, 9, "abcd", 0, -1}, {9, 4, "bcA", 1, -1}, {0, 9, "CAB", 1, -1}, {0, 9, "c", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " " << c.phrase);
        EXPECT_EQ(FindText(text, c.from, c.to, c.phrase, c.matchCase), c.found);
    }
}

// Direction -1 searches forward and any other value backward. matchCase -1 matches case and 0
// ignores it, and the result is a linear position counted across paragraphs.
TEST(PhraseSearch, FromTheCursorForwardAndBackward) {
    PropDoc t({"Alpha beta alpha", "gamma ALPHA"});
    // The first paragraph has 16 characters and its break takes 2 more, so the second starts at 18
    // and its "ALPHA" at 24.
    const std::int32_t second = 16 + 2;  // linear start of the second paragraph
    const struct {
        std::int32_t par;
        std::int32_t offset;
        const char* phrase;
        int direction;
        int matchCase;
        std::int32_t found;
    } cases[] = {
        {0, 0, "alpha", -1, 0, 0},  // a match at the cursor itself
        {0, 1, "alpha", -1, 0, 11},
        {0, 1, "ALPHA", -1, -1, second + 6},
        {0, 12, "alpha", -1, -1, kNotFound},
        {0, 12, "alpha", -1, 0, second + 6},
        {1, 3, "alpha", 1, 0, 11},  // any direction but -1 is backward
        {0, 14, "alpha", 0, 0, 0},  // the match must end before the cursor
        {0, 0, "alpha", 0, 0, kNotFound},
        {0, 0, "alpha gamma", -1, 0, kNotFound},  // never across a paragraph break
        {1, 11, "beta", 0, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.par << "," << c.offset << " " << c.phrase);
        t.Caret(c.par, c.offset);
        EXPECT_EQ(FindPhrase(t.doc, c.phrase, c.direction, c.matchCase), c.found);
        // The cursor stays where the case put it, whether or not the phrase is found.
        EXPECT_EQ(t.doc->cursor.offset, c.offset);
    }
}

class FormatSearch : public testing::Test {
  protected:
    void SetUp() override {
        // "one two one two one": the second "one" bold, the first "two" tagged 5, the last "one" red.
        t.Select(0, 8, 0, 11);
        ASSERT_EQ(t.Set(PropCode::FontBold, 1), 0);
        t.Select(0, 4, 0, 7);
        ASSERT_EQ(t.Set(PropCode::HTag, 5), 0);
        t.Select(0, 16, 0, 19);
        ASSERT_EQ(t.Set(PropCode::FontColor, 0x0000FF), 0);
        t.Caret(0, 0);
    }

    struct Match {
        std::int32_t result;
        std::int32_t start;
        std::int32_t length;
    };
    Match Find(const char* phrase, int direction, const FormatFilter& filter) {
        // Start and length begin at -1 so that a case can check that a failed search leaves them
        // untouched.
        Match m{0, -1, -1};
        m.result = FindPhraseEx(t.doc, phrase, direction, 0, filter, &m.start, &m.length);
        return m;
    }

    PropDoc t{{"one two one two one"}};
};

TEST_F(FormatSearch, PhraseOnlyWhereTheWholeMatchCarriesTheFormat) {
    FormatFilter bold = AnyFormat();
    bold.bold = 1;
    // Forward from 0, the first "one" is passed over because it is not bold; the match is the
    // second one, at 8 with length 3.
    const Match m = Find("one", -1, bold);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.start, 8);
    EXPECT_EQ(m.length, 3);
    EXPECT_EQ(Find("two", -1, bold).result, kNotFound);
    EXPECT_EQ(Find("e two o", -1, bold).result, kNotFound);  // only partly bold
}

TEST_F(FormatSearch, WithoutAPhraseTheStretchOfTheFormatIsFound) {
    FormatFilter bold = AnyFormat();
    bold.bold = 1;
    FormatFilter tagged = AnyFormat();
    tagged.hTag = 5;
    FormatFilter red = AnyFormat();
    red.color = 0x0000FF;
    FormatFilter boldAndTagged = bold;
    boldAndTagged.hTag = 5;
    FormatFilter hidden = AnyFormat();
    hidden.hidden = 1;
    // With an empty phrase, the stretch carrying the filter is found, clipped at the cursor. From
    // 9 inside the bold word it yields 9 with length 2, and backward from 19 it yields 8 with
    // length 3. With no filter, it runs from the cursor to the text's end (4, 15) or back to its
    // start (0, 4); every field set must hold, so bold together with tag 5 finds nothing.
    const struct {
        const char* name;
        std::int32_t cursor;
        int direction;
        FormatFilter filter;
        std::int32_t result;
        std::int32_t start;
        std::int32_t length;
    } cases[] = {
        {"bold", 0, -1, bold, 1, 8, 3},
        {"bold from inside it", 9, -1, bold, 1, 9, 2},
        {"bold backward", 19, 0, bold, 1, 8, 3},
        {"bold behind the cursor", 12, -1, bold, kNotFound, -1, -1},
        {"tag", 0, -1, tagged, 1, 4, 3},
        {"colour", 0, -1, red, 1, 16, 3},
        {"bold and tagged", 0, -1, boldAndTagged, kNotFound, -1, -1},
        {"hidden", 0, -1, hidden, kNotFound, -1, -1},
        {"no filter forward", 4, -1, AnyFormat(), 1, 4, 15},
        {"no filter backward", 4, 0, AnyFormat(), 1, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.Caret(0, c.cursor);
        const Match m = Find("", c.direction, c.filter);
        EXPECT_EQ(m.result, c.result);
        EXPECT_EQ(m.start, c.start);
        EXPECT_EQ(m.length, c.length);
    }
}

TEST_F(FormatSearch, SizeFilterInPoints) {
    t.Select(0, 4, 0, 7);
    // The size is set as 20, and a filter height of 20 matches it, so both are in the same unit,
    // points.
    ASSERT_EQ(t.Set(PropCode::FontSize, 20), 0);
    t.Caret(0, 0);
    FormatFilter size = AnyFormat();
    size.height = 20;
    const Match m = Find("", -1, size);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.start, 4);
    EXPECT_EQ(m.length, 3);
}

}  // namespace

namespace {

// A format run may lie beyond a paragraph's text (typed text would take it); no text carries it
// there, so it is no match, not an empty one.
TEST(FormatSearchEdge, BackwardSkipsOnlyPastTheRejectedStartAsForwardDoes) {
    // Only the "aa" that starts at 1 is bold; backward, the rejected match at 2 overlaps it.
    PropDoc t({"aaaa"});
    // Only offsets 1 to 3 are bold. "aa" at 0 going forward and at 2 going backward from 4 are
    // each rejected, and both directions then find the match at 1.
    t.Select(0, 1, 0, 3);
    ASSERT_EQ(t.Set(PropCode::FontBold, 1), 0);
    FormatFilter bold = AnyFormat();
    bold.bold = 1;
    for (const int direction : {-1, 1}) {
        // Direction -1 searches forward from 0, while 1 searches backward from the text's end at
        // 4.
        t.Caret(0, direction == -1 ? 0 : 4);
        std::int32_t start = -1;
        std::int32_t length = -1;
        EXPECT_EQ(FindPhraseEx(t.doc, "aa", direction, 0, bold, &start, &length), 1) << direction;
        EXPECT_EQ(start, 1) << direction;
    }
}

TEST(FormatSearchEdge, FormatRunBeyondTheTextIsNoMatch) {
    PropDoc t({"one two", "x"});
    t.Select(0, 4, 0, 7);
    ASSERT_EQ(t.Set(PropCode::FontBold, 1), 0);
    // Font run values differ between plain and bold text: normal is the value of paragraph 0's
    // first run, and boldIndex is the value covering offset 5 inside the bold "two".
    const std::int32_t normal = DAAt<::Run>(&t.Par(0)->fontRuns, 0)->value;
    const std::int32_t boldIndex = RunsValueAt(&t.Par(0)->fontRuns, 5);
    ASSERT_NE(normal, boldIndex);
    const ::Run runs[] = {{normal, 1}, {boldIndex, POS_END}};
    // Paragraph 1, "x", gets normal over offset 0 and bold from 1 to POS_END, beyond its single
    // character.
    ASSERT_NE(DAReplace(&t.Par(1)->fontRuns, 0, t.Par(1)->fontRuns.count, runs, 2), nullptr);

    FormatFilter bold = AnyFormat();
    bold.bold = 1;
    std::int32_t start = -1;
    std::int32_t length = -1;
    t.Caret(1, 0);
    // From the start of "x", the bold run beyond the text gives no match, and start stays -1.
    EXPECT_EQ(FindPhraseEx(t.doc, "", -1, 0, bold, &start, &length), kNotFound);
    EXPECT_EQ(start, -1);
    t.Caret(0, 0);
    // From the start of paragraph 0, the bold "two" from 4 to 7 is found.
    EXPECT_EQ(FindPhraseEx(t.doc, "", -1, 0, bold, &start, &length), 1);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(length, 3);
}

}  // namespace
