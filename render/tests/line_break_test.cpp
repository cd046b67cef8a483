/*
 * Tests line breaking, item building and line heights on single paragraphs built by the LayoutTest
 * fixture. Each test makes a paragraph with SetPar, then sets its tab stops, spacing, font runs or
 * object entries directly and lays it out. It then checks the lines, items and heights against
 * widths measured through the fixture's DC. Objects are planted by writing into the paragraph's
 * objects array by index before layout. RandomEdits adds an incremental edit path (touched items
 * found, text replaced, runs shifted, items rebuilt, lines re-broken) and compares each result
 * with a full layout of a copy.
 */
#include <random>

#include "engine/ext_object.h"
#include "engine/par_objects.h"
#include "engine/tabs.h"
#include "render/tests/layout_fixture.h"
#include "render/touched_items.h"

namespace {

TEST_F(LayoutTest, LongWordBreaksIntoPiecesOfAtLeastOneCharacter) {
    const std::string word = "abcdefghijklmnopqrstuvwxyz";
    const std::int32_t cw = Width(mono, "a");
    // The widths are five characters plus a little, exactly one character, zero and negative. The
    // bound max(width / cw, 1) gives 5 for the first and 1 for each of the others, so even a zero
    // or negative width yields one-character pieces.
    for (const std::int32_t width : {5 * cw + 2, cw, 0, -7}) {
        SCOPED_TRACE(width);
        ParRecord* par = SetPar(word, mono, width);
        Layout(par);
        const auto texts = LineTexts(par);
        std::string joined;
        for (const std::string& piece : texts) {
            EXPECT_GE(piece.size(), 1u);
            EXPECT_LE(piece.size(), static_cast<std::size_t>(std::max(width / cw, 1)));
            joined += piece;
        }
        EXPECT_EQ(joined, word);
    }
}

TEST_F(LayoutTest, PageBreakTakesALineOfItsOwn) {
    // The form feed gets a line to itself, only that line is flagged as a page break, and the
    // paragraph is marked as holding one.
    ParRecord* par = SetPar("a\fb", mono, 300);
    Layout(par);
    EXPECT_EQ(LineTexts(par), (std::vector<std::string>{"a", "\f", "b"}));
    EXPECT_EQ(Line(par, 1).pageBreak, 1);
    EXPECT_EQ(Line(par, 0).pageBreak, 0);
    EXPECT_NE(par->flags & kParBreakMark, 0u);
}

TEST_F(LayoutTest, LineBreakEndsItsLine) {
    ParRecord* par = SetPar("ab\vcd ef", mono, 300);
    Layout(par);
    // The \v stays at the end of the line it closes, and at 300 pixels the blank before ef causes
    // no break.
    EXPECT_EQ(LineTexts(par), (std::vector<std::string>{"ab\v", "cd ef"}));
}

TEST_F(LayoutTest, TabStopsPlaceTheTextAfterThem) {
    constexpr std::int32_t kStop = 204;  // window pixels; the text starts at 4
    const std::int32_t textWidth = Width(mono, "abc");
    struct Case {
        std::int32_t kind;
        std::int32_t tabWidth;
    };
    // Kind 3, a decimal stop, behaves as a left one.
    for (const Case& c : {Case{kTabLeft, 200}, Case{kTabRight, 200 - textWidth},
                          Case{kTabCentered, 200 - textWidth / 2}, Case{3, 200}}) {
        SCOPED_TRACE(c.kind);
        ParRecord* par = SetPar("\tabc", mono, 400);
        ASSERT_EQ(TabsAdd(par, kStop, c.kind), 0);
        Layout(par);
        ASSERT_EQ(par->lines.count, 1u);
        EXPECT_EQ(Item(par, 0).width, c.tabWidth);
        // The line's screen width is the tab plus the text plus the font's overhang.
        EXPECT_EQ(Line(par, 0).screenWidth,
                  c.tabWidth + textWidth + FontAt(Doc()->fonts, mono).screen.overhang);
    }
}

TEST_F(LayoutTest, ATabReachingPastTheWidestTextTakesThatWidth) {
    // Default stops 40,000 pixels apart, on a line wide enough to reach the first.
    ParRecord* par = SetPar("\tabc", mono, 60000);
    // The first default stop lies 40,000 pixels from the start, and the tab item is expected to
    // take kMaxTextWidth rather than that distance.
    par->tabStep = 40000;
    Layout(par);
    ASSERT_EQ(par->lines.count, 1u);
    EXPECT_EQ(Item(par, 0).width, kMaxTextWidth);
    EXPECT_EQ(Line(par, 0).screenWidth,
              kMaxTextWidth + Width(mono, "abc") + FontAt(Doc()->fonts, mono).screen.overhang);
}

TEST_F(LayoutTest, RightTabWithoutRoomGetsNoWidth) {
    ParRecord* par = SetPar("ab\tabcdefghij", mono, 400);
    // The stop is at 4 + width(abcd), but abcdefghij is ten characters wide, so ending it at the
    // stop would start it before ab's end. The tab is expected to get zero width rather than a
    // negative one.
    ASSERT_EQ(TabsAdd(par, 4 + Width(mono, "abcd"), kTabRight), 0);
    Layout(par);
    EXPECT_EQ(Item(par, 1).width, 0);
}

TEST_F(LayoutTest, ExactLineHeightHoldsAtAnyFontSize) {
    for (const int points : {6, 12, 48}) {
        SCOPED_TRACE(points);
        ParRecord* par = SetPar("one two three four five six seven eight", Font("Arial", points), 40);
        // A negative lineSpacing is an exact height: every line is 30 at 6, 12 or 48 points. At 40
        // pixels wide the words spread over more than two lines, so the paragraph height is 30
        // times the line count.
        par->lineSpacing = -30;
        Layout(par);
        ASSERT_GT(par->lines.count, 2u);
        for (std::uint32_t i = 0; i < par->lines.count; ++i) EXPECT_EQ(Line(par, i).height, 30);
        EXPECT_EQ(par->height, 30 * static_cast<std::int32_t>(par->lines.count));
    }
}

TEST_F(LayoutTest, AtLeastLineHeightRaisesTheBaseline) {
    ParRecord* par = SetPar("word", mono, 300);
    // A positive lineSpacing acts as a minimum here. The line grows to 60 and the added space goes
    // above the baseline, since the ascent is expected to be 60 less the font's descent.
    par->lineSpacing = 60;
    Layout(par);
    const FontRecord& font = FontAt(Doc()->fonts, mono);
    EXPECT_EQ(Line(par, 0).height, 60);
    EXPECT_EQ(Line(par, 0).ascent, 60 - font.screen.descent);
}

TEST_F(LayoutTest, EmptyParagraphHasTheHeightOfItsFont) {
    ParRecord* par = SetPar("", mono, 300);
    // Layout is not used here. The result of ParRebuildItems is ignored and the items-built flag
    // is set by hand before relaying out, so an empty paragraph is tested with no items and no
    // lines.
    ParRebuildItems(&ctx, par);
    par->flags |= kParItemsBuilt;
    ParRelayout(&ctx, par);
    const FontRecord& font = FontAt(Doc()->fonts, mono);
    EXPECT_EQ(par->items.count, 0u);
    EXPECT_EQ(par->lines.count, 0u);
    EXPECT_EQ(par->height, font.screen.ascent + font.screen.descent);
}

TEST_F(LayoutTest, ObjectMarksWithoutObjectsAreGuarded) {
    ParRecord* par = SetPar("x\ny\nz", mono, 300);
    // One entry, empty: its object was moved out; the second mark has none at all.
    *static_cast<ExtObject**>(DAEnsure(&par->objects, 0)) = nullptr;
    Layout(par);
    EXPECT_EQ(std::string(par->text), "x\ny?z");
    ASSERT_EQ(par->items.count, 5u);
    EXPECT_EQ(ItemKind(Item(par, 1)), kItemObject);
    EXPECT_EQ(ItemWidth(par, Item(par, 1)), 0);
    EXPECT_EQ(ItemKind(Item(par, 3)), kItemWord);
    EXPECT_EQ(Item(par, 3).length, 1);
}

TEST_F(LayoutTest, WordsAreMeasuredWithTheirBlanksAndLinesWithout) {
    ParRecord* par = SetPar("ab  cd", mono, 300);
    Layout(par);
    ASSERT_EQ(par->items.count, 2u);
    // The word item's width includes its two trailing blanks and is flagged for them, while
    // ScanWord with kScanBareWord stops after the two letters.
    EXPECT_EQ(Item(par, 0).width, Width(mono, "ab  "));
    EXPECT_NE(Item(par, 0).flags & kItemTrailingBlank, 0);
    const ScannedWord bare = ScanWord(par->text, par->length, 0, kScanBareWord);
    EXPECT_EQ(bare.length, 2);

    const std::string huge(5000, 'm');
    // Five thousand 48-point m's measure wider than the cap, and TextWidth is expected to return
    // kMaxTextWidth instead.
    EXPECT_EQ(Width(Font("Arial", 48), huge), kMaxTextWidth);
}

// An object of a fixed size, 40 wide and 50 high, reaching 10 below the baseline.
struct BoxObject : ExtObject {
    static void Extent(ExtObject*, win::RECT* extent) { *extent = {0, 0, 40, 50}; }
    static const ExtObjectOps* Ops() {
        static const ExtObjectOps ops = [] {
            ExtObjectOps o = kExtObjectDefaultOps;
            o.Destroy = ExtObjectDestroyAs<BoxObject>;
            o.GetExtent = Extent;
            return o;
        }();
        return &ops;
    }
    BoxObject() {
        ops = Ops();
        descent = 10;
    }
};

TEST_F(LayoutTest, ObjectsGiveTheirLineHeightAndMoveOnAsAWhole) {
    const std::int32_t cw = Width(mono, "a");
    // The width 2cw + 40 holds ab and the 40-wide box but not cd as well, so cd goes to the second
    // line and the box stays whole on the first.
    ParRecord* par = SetPar("ab\ncd", mono, 2 * cw + 40);
    auto* box = new BoxObject;
    *static_cast<ExtObject**>(DAEnsure(&par->objects, 0)) = box;
    Layout(par);
    const FontRecord& font = FontAt(Doc()->fonts, mono);
    ASSERT_EQ(LineTexts(par), (std::vector<std::string>{"ab\n", "cd"}));
    EXPECT_EQ(ItemObject(par, Item(par, 1)), box);
    // The box is 50 high with a descent of 10, giving 40 above the baseline. The line takes the
    // larger of that and the font's ascent, and the larger of 10 and the font's descent below.
    EXPECT_EQ(Line(par, 0).ascent, std::max(40, font.screen.ascent));
    EXPECT_EQ(Line(par, 0).height, Line(par, 0).ascent + std::max(10, font.screen.descent));
    // The planted box is released before the test ends.
    ParReleaseObjects(par);
}

TEST_F(LayoutTest, ItemsBuiltIntoAParagraphThatNeverHadThem) {
    ParRecord* par = SetPar("ab cd\tef", mono, 300);
    // The arguments are first item 0, replaced count 0 and the span 0 to length. On a paragraph
    // SetPar left without items, this gives four items: ab, cd, the tab and ef.
    ASSERT_EQ(BuildItemList(&ctx, par, 0, 0, 0, par->length, kItemsQuiet), 4);
    EXPECT_EQ(Item(par, 1).width, Width(mono, "cd"));
    EXPECT_EQ(ItemKind(Item(par, 2)), kItemTab);
    EXPECT_EQ(Item(par, 3).length, 2);

    // A mark of an inserted object with none left for it shows as a question mark.
    par = SetPar("ab\r", mono, 300);
    ASSERT_EQ(BuildItemList(&ctx, par, 0, 0, 0, par->length, kItemsQuiet), 2);
    EXPECT_EQ(std::string(par->text), "ab?");
    EXPECT_EQ(ItemKind(Item(par, 1)), kItemWord);
}

TEST_F(LayoutTest, ItalicFontWithoutHeightMeasuresWithoutSlant) {
    FontRecord key = FontAt(Doc()->fonts, mono);
    key.italic = 1;
    // The italic copy of mono gets its own index. The runs below make the characters before
    // position 2 italic and the rest mono.
    const int italic = FindOrAddFont(Doc(), key, -1, -1);
    ParRecord* par = SetPar("abc def", italic, 300);
    *static_cast<::Run*>(DAEnsure(&par->fontRuns, 1)) = ::Run{mono, POS_END};
    DAAt<::Run>(&par->fontRuns, 0)->end = 2;
    // With the italic record's lineHeight at 0, its overhang of 3 is expected to add nothing at
    // the boundary after run 0.
    Doc()->fonts.records[italic].screen.lineHeight = 0;
    Doc()->fonts.records[italic].screen.overhang = 3;
    EXPECT_EQ(OverhangBetweenRuns(Doc(), par, 0), 0);
    Layout(par);
    EXPECT_EQ(par->lines.count, 1u);
}

// Random edits re-broken from the changed items give the lines of a full layout.
class RandomEdits : public LayoutTest {
  protected:
    // Replaces [at, at + removed) with the text the way the editing primitives do: the touched
    // items are built again and the lines re-broken from them.
    BreakResult Edit(ParRecord* par, std::int32_t at, std::int32_t removed, const std::string& text) {
        // The new text is assembled first, while par still holds the old text, because
        // FindTouchedItems must see the items as they were before the edit.
        std::string all(par->text, static_cast<std::size_t>(par->length));
        all.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(removed), text);
        const std::int32_t delta = static_cast<std::int32_t>(text.size()) - removed;
        const TouchedItems touched = FindTouchedItems(par, at, removed);
        par->text = static_cast<char*>(std::realloc(par->text, all.size() + 1));
        std::memcpy(par->text, all.c_str(), all.size() + 1);
        par->length = static_cast<std::int32_t>(all.size());
        ShiftRuns(par, at, removed, delta);
        const int built = BuildItemList(&ctx, par, touched.first, touched.count, touched.start,
                                        touched.end + delta, kItemsQuiet);
        BreakResult result;
        // built - touched.count is the net change in the number of items, passed along with delta
        // and the edit position.
        ParBreakLines(&ctx, par, touched.first, touched.count, built - touched.count, delta, &result, at);
        return result;
    }
    // Run ends past the removed span move by delta, ends inside the span collapse to `at`, and
    // POS_END is left alone. For example, with at 10, removed 3 and 5 inserted: an end at 20
    // becomes 22 and one at 12 becomes 10.
    static void ShiftRuns(ParRecord* par, std::int32_t at, std::int32_t removed, std::int32_t delta) {
        for (std::uint32_t i = 0; i < par->fontRuns.count; ++i) {
            ::Run* run = DAAt<::Run>(&par->fontRuns, i);
            if (run->end == POS_END) continue;
            if (run->end > at + removed) {
                run->end += delta;
            } else if (run->end > at) {
                run->end = at;
            }
        }
    }
    void ExpectSameLines(const ParRecord* a, const ParRecord* b) {
        ASSERT_EQ(a->lines.count, b->lines.count) << ParLines(a) << "\n" << ParLines(b);
        for (std::uint32_t i = 0; i < a->lines.count; ++i) {
            const LineRecord& x = Line(a, i);
            const LineRecord& y = Line(b, i);
            EXPECT_EQ(x.start, y.start) << i;
            EXPECT_EQ(x.screenWidth, y.screenWidth) << i;
            EXPECT_EQ(x.printerWidth, y.printerWidth) << i;
            EXPECT_EQ(x.height, y.height) << i;
            EXPECT_EQ(x.ascent, y.ascent) << i;
            EXPECT_EQ(x.itemCount, y.itemCount) << i;
            EXPECT_EQ(x.gaps, y.gaps) << i;
            EXPECT_EQ(x.lastTab, y.lastTab) << i;
            EXPECT_EQ(x.fontRun, y.fontRun) << i;
        }
        EXPECT_EQ(a->height, b->height);
    }
    static std::string ParLines(const ParRecord* par) {
        std::string s;
        for (const std::string& t : LineTexts(par)) s += "[" + t + "]";
        return s;
    }
};

TEST_F(RandomEdits, IncrementalBreakingEqualsAFullLayout) {
    // A fixed seed gives every run the same text and the same 300 edits.
    std::mt19937 random(20261214);
    const int big = Font("Arial", 16);
    const char* pieces[] = {"a",  "word ", " ",  "longerword",
                            "\t", "xx ",   "\v", "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmm "};
    std::string text;
    for (int i = 0; i < 60; ++i) text += pieces[random() % 8];
    ParRecord* par = SetPar(text, mono, 150);
    par->firstIndent = 12;
    ASSERT_EQ(TabsAdd(par, 90, kTabRight), 0);
    // A second font over a stretch of the text.
    DADestruct(&par->fontRuns);
    RunsInit(&par->fontRuns, mono);
    DAAt<::Run>(&par->fontRuns, 0)->end = 40;
    *static_cast<::Run*>(DAEnsure(&par->fontRuns, 1)) = ::Run{big, 90};
    *static_cast<::Run*>(DAEnsure(&par->fontRuns, 2)) = ::Run{mono, POS_END};
    Layout(par);
    for (int step = 0; step < 300; ++step) {
        // The position ranges over 0 to length inclusive. Half the edits remove nothing; the rest
        // remove up to five characters, clipped to what follows, and half of those insert nothing.
        const auto at = static_cast<std::int32_t>(random() % static_cast<unsigned>(par->length + 1));
        const std::int32_t removed =
            random() % 2 == 0
                ? 0
                : std::min<std::int32_t>(static_cast<std::int32_t>(random() % 6), par->length - at);
        const std::string inserted = removed > 0 && random() % 2 == 0 ? "" : pieces[random() % 8];
        SCOPED_TRACE(testing::Message()
                     << "step " << step << " at " << at << " removed " << removed << " '" << inserted << "'");
        Edit(par, at, removed, inserted);
        ParRecord full;
        // The copy is laid out from scratch and must match the incremental lines field by field.
        // The loop stops at the first failure, so the trace names the failing step.
        ParCopy(&full, par);
        ParRebuildItems(&ctx, &full);
        ParRelayout(&ctx, &full);
        ExpectSameLines(par, &full);
        ParFree(&full);
        if (HasFailure()) break;
    }
}

TEST_F(RandomEdits, TypingAtALineStartMayPullTextUp) {
    const std::int32_t cw = Width(mono, "a");
    ParRecord* par = SetPar("aaaa bbbb", mono, 7 * cw);
    Layout(par);
    ASSERT_EQ(LineTexts(par), (std::vector<std::string>{"aaaa ", "bbbb"}));
    // Removing bbb leaves "aaaa b", six characters on a 7cw line, so the b is pulled up onto the
    // first line.
    Edit(par, 5, 3, "");
    EXPECT_EQ(LineTexts(par), (std::vector<std::string>{"aaaa b"}));

    // When the line before comes out as it was, it stays and the re-broken text starts after it.
    Edit(par, 5, 0, "ccccc");
    const BreakResult result = Edit(par, 6, 0, "d");
    EXPECT_EQ(LineTexts(par), (std::vector<std::string>{"aaaa ", "cdccccb"}));
    EXPECT_EQ(result.startOffset, 5);
    EXPECT_EQ(result.endOffset, 12);
    EXPECT_EQ(result.caretLine, 1);
    // Painting starts below the unchanged first line.
    EXPECT_EQ(ctx.paintBand.top, par->top + Line(par, 0).height);
}

}  // namespace
