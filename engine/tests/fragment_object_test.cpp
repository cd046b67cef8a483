/*
 * Tests copying a document range into a chain of fragment objects, with one fragment for each
 * whole paragraph or piece of a paragraph. A fragment is a kind-1 extension object with a unit
 * extent, linked to its neighbours through next and previous. FragmentChainDestroy frees a chain
 * from its head, together with the paragraph records the fragments hold and the embedded objects
 * in them. CopyParFragment cuts a single piece out of one paragraph, and CopyRangeToFragment walks
 * the paragraphs between two positions. Logging objects write into the fixture's shared log, so a
 * test can check how often each object was detached and destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/call_context.h"
#include "engine/fragment_object.h"
#include "engine/par_objects.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/tests/logging_object.h"
#include "engine/tests/test_document.h"

namespace {

using Log = std::vector<std::string>;

class Fragments : public testing::Test {
  protected:
    // Copies from paragraph a, offset b, to paragraph c, offset d, with the third part of each
    // position left 0. The caller owns the returned head, which is null when the range holds
    // nothing.
    FragmentObject* Copy(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        CallContext context;
        ContextFromDoc(&context, doc.get());
        return CopyRangeToFragment(&context, a, b, 0, c, d, 0);
    }
    // Each fragment of a chain as "text/partial/break".
    static std::vector<std::string> Describe(const FragmentObject* head) {
        std::vector<std::string> parts;
        for (const FragmentObject* f = head; f != nullptr; f = f->next) {
            // partial is 1 for a piece cut out of a paragraph and 0 for a whole paragraph;
            // breakFlag is 1 when the paragraph's break came along, as in "first/0/1".
            parts.push_back(ParText(f->paragraph) + "/" + std::to_string(f->partial) + "/" +
                            std::to_string(f->breakFlag));
        }
        return parts;
    }

    Log log;
    // Each test gets a fresh document, and a test that needs it gone before the chain resets it
    // itself.
    DocPtr doc = NewTestDoc();
};

TEST_F(Fragments, HeaderIsAKindOneObjectWithAUnitExtent) {
    auto* fragment = new FragmentObject;
    EXPECT_EQ(fragment->version, 3);
    EXPECT_EQ(fragment->kind, 1);
    EXPECT_EQ(fragment->descent, 0);
    win::RECT extent{};
    fragment->GetExtent(&extent);
    EXPECT_EQ(extent.right, 1);
    EXPECT_EQ(extent.bottom, 1);
    // AsFragment goes by more than the kind field: the plain ExtObject below claims kind 1 and is
    // still refused.
    EXPECT_EQ(AsFragment(fragment), fragment);
    ExtObject other;
    other.kind = 1;  // a module's object that happens to claim the kind is still not a fragment
    EXPECT_EQ(AsFragment(&other), nullptr);
    // A lone fragment is a chain of one.
    FragmentChainDestroy(fragment);
}

TEST_F(Fragments, LinksFormAChainThatUnlinkCloses) {
    auto* a = new FragmentObject;
    auto* b = new FragmentObject;
    auto* c = new FragmentObject;
    b->LinkAfter(a);
    c->LinkAfter(b);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(c->previous, b);
    b->Unlink();
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->previous, a);
    EXPECT_EQ(b->next, nullptr);
    b->LinkBefore(c);
    EXPECT_EQ(b->previous, a);  // the link from a stays the caller's
    EXPECT_EQ(c->previous, b);
    // Linking before null leaves b with neither neighbour.
    b->LinkBefore(nullptr);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(b->previous, nullptr);
    FragmentChainDestroy(b);
    FragmentChainDestroy(a);  // a -> c
}

TEST_F(Fragments, PieceCopyTurnsObjectMarksAndMovesTheObjects) {
    // Each '\n' marks an object, taken in order: "one" sits at offset 2 and "two" at offset 5.
    AddPar(doc.get(), "ab\ncd\nef", {NewLoggingObject(&log, "one"), NewLoggingObject(&log, "two")});
    ParRecord* par = DocPar(doc.get(), 0);
    // Offsets 1 to 4 cover "b\nc", so only "one" falls inside the range; in the copy its mark
    // reads '\r'.
    ParRecord* copy = CopyParFragment(doc.get(), par, 1, 4);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ParText(copy), "b\rc");
    ASSERT_EQ(copy->objects.count, 1u);
    EXPECT_EQ(static_cast<LoggingObject*>(*DAAt<ExtObject*>(&copy->objects, 0))->name, "one");
    // The source no longer names the moved object, but still the one behind the range.
    EXPECT_EQ(ParObjectAt(par, 2), nullptr);
    ASSERT_NE(ParObjectAt(par, 5), nullptr);
    EXPECT_EQ(static_cast<LoggingObject*>(ParObjectAt(par, 5))->name, "two");
    EXPECT_EQ(copy->capacity % 64, 2);

    // A fragment owns its paragraph: destroying it frees the copy, which detaches "one" with no
    // paragraph and then destroys it, while "two" stays with the source and is not logged.
    auto* fragment = new FragmentObject;
    fragment->paragraph = copy;
    FragmentChainDestroy(fragment);
    EXPECT_EQ(log, (Log{"Detach one none", "Destroy one"}));
}

TEST_F(Fragments, PieceCopySlicesTheRunsAndKeepsTheParagraphFormat) {
    AddPar(doc.get(), "abcdef");
    ParRecord* par = DocPar(doc.get(), 0);
    par->pTag = 42;
    // After the copy of offsets 1 to 4, the run of value 7 ends at offset 1 (one past the range
    // start), and the last run is left open to POS_END.
    RunsSplice(std::vector<RunSpan>{{7, 2}, {8, 4}}.data(), 2, 0, &par->fontRuns, 0, 1, 0, 6);
    ParRecord* copy = CopyParFragment(doc.get(), par, 1, 4);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->pTag, 42);
    ASSERT_EQ(copy->fontRuns.count, 2u);
    EXPECT_EQ(DAAt<::Run>(&copy->fontRuns, 0)->value, 7);
    EXPECT_EQ(DAAt<::Run>(&copy->fontRuns, 0)->end, 1);
    EXPECT_EQ(DAAt<::Run>(&copy->fontRuns, 1)->end, POS_END);
    // A piece that is not held by a fragment is the caller's to free: first its contents, then the
    // record.
    ParFree(copy);
    delete copy;
}

TEST_F(Fragments, PieceCopyOfEmptyReversedAndEndRanges) {
    AddPar(doc.get(), "abc");
    ParRecord* par = DocPar(doc.get(), 0);
    par->pTag = 9;
    // An empty range (2 to 2) and a reversed range (3 to 1) both yield no record.
    EXPECT_EQ(CopyParFragment(doc.get(), par, 2, 2), nullptr);
    EXPECT_EQ(CopyParFragment(doc.get(), par, 3, 1), nullptr);
    ParRecord* tail = CopyParFragment(doc.get(), par, 3, POS_END);  // the end of the paragraph itself
    ASSERT_NE(tail, nullptr);
    // The piece at the very end has no characters but still carries the paragraph's pTag.
    EXPECT_EQ(tail->length, 0);
    EXPECT_EQ(tail->pTag, 9);
    ParFree(tail);
    delete tail;
}

// One parametrised case: start at paragraph a, offset b; end at paragraph c, offset d; and the
// chain Describe should produce.
struct RangeCase {
    const char* name;
    std::int32_t a, b, c, d;
    std::vector<std::string> chain;  // empty: no fragment
};

class RangeCopy : public Fragments, public testing::WithParamInterface<RangeCase> {};

TEST_P(RangeCopy, MakesOneFragmentPerParagraphOrPiece) {
    AddPar(doc.get(), "first");
    AddPar(doc.get(), "middle");
    AddPar(doc.get(), "last");
    const RangeCase& range = GetParam();
    FragmentObject* head = Copy(range.a, range.b, range.c, range.d);
    EXPECT_EQ(Describe(head), range.chain);
    FragmentChainDestroy(head);
}

// Over "first", "middle" and "last": (0,3) to (2,2) gives "st" with its break, then the whole of
// "middle", then "la" without a break. The end index 9 is clamped to the last paragraph. A range
// that starts at the end of the last paragraph has no break to carry, so it yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeCopy,
    testing::Values(RangeCase{"WithinOneParagraph", 0, 1, 0, 3, {"ir/1/0"}},
                    RangeCase{"RestWithItsBreak", 0, 2, 1, 0, {"rst/1/1"}},
                    RangeCase{"EndOfParagraphWithItsBreak", 0, 5, 1, 0, {"/1/1"}},
                    RangeCase{"FromMiddleToMiddle", 0, 3, 2, 2, {"st/1/1", "middle/0/1", "la/1/0"}},
                    RangeCase{"WholeParagraphs", 0, 0, 2, 0, {"first/0/1", "middle/0/1"}},
                    RangeCase{"IndexesClampedToTheDocument", 1, 0, 9, 2, {"middle/0/1", "la/1/0"}},
                    RangeCase{"Empty", 1, 2, 1, 2, {}}, RangeCase{"Reversed", 2, 0, 0, 3, {}},
                    RangeCase{"PastTheEndOfTheLastParagraph", 2, 4, 2, POS_END, {}}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST_F(Fragments, DestroyingAChainReleasesEveryObjectOnce) {
    AddPar(doc.get(), "a\n", {NewLoggingObject(&log, "one")});
    AddPar(doc.get(), "\n", {NewLoggingObject(&log, "two")});
    AddPar(doc.get(), "\nz", {NewLoggingObject(&log, "three")});
    // From (0,0) to (2,1): the first two paragraphs whole, plus the single "\n" of the third as a
    // piece.
    FragmentObject* head = Copy(0, 0, 2, 1);
    ASSERT_EQ(Describe(head), (std::vector<std::string>{"a\r/0/1", "\r/0/1", "\r/1/0"}));
    // The document keeps no object of the range: deleting it cannot destroy them a second time.
    doc.reset();
    // Deleting the document destroyed nothing, so it no longer held any of the three objects.
    EXPECT_TRUE(log.empty());
    // Each object is detached with no paragraph and destroyed once, in chain order.
    FragmentChainDestroy(head);
    EXPECT_EQ(log, (Log{"Detach one none", "Destroy one", "Detach two none", "Destroy two",
                        "Detach three none", "Destroy three"}));
}

}  // namespace
