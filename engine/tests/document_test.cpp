/*
 * Exercises the document's paragraph store directly, without a control. It covers inserting,
 * replacing and deleting ParRecords by index, the empty-state query, position clamping and
 * ordering, and the ParCursor walk. Each test gets a fresh document from DocCreate, held in a
 * DocPtr. The fixture zeroes EngineErrorIndex before and after each test, so an error left pending
 * by one test cannot reach the next. Records built with MakePar stay the caller's and are freed
 * with ParFree after the call, while the document keeps its own copy.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/doc_setup.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/engine_errors.h"
#include "engine/par_cursor.h"
#include "engine/paragraph.h"
#include "engine/tests/test_document.h"
#include "engine/text_pos.h"

namespace {

DocPtr NewDoc() {
    return DocPtr(DocCreate());
}

void Append(RYXTEXT* document, const char* text) {
    ParRecord par = MakePar(document, text);
    // Index -1 appends. The ASSERT inside this void helper ends only the helper, not the calling
    // test.
    ASSERT_EQ(DocInsertPar(document, -1, &par), 0);
    ParFree(&par);
}

class Document : public testing::Test {
  protected:
    void SetUp() override { EngineErrorIndex = 0; }
    void TearDown() override { EngineErrorIndex = 0; }
    DocPtr doc = NewDoc();
};

TEST_F(Document, InsertKeepsTheCallersRecordAndStoresADeepCopy) {
    ParRecord par = MakePar(doc.get(), "hello");
    ASSERT_EQ(DocInsertPar(doc.get(), 0, &par), 0);
    ASSERT_EQ(doc->parCount, 1);
    ParRecord* stored = DocPar(doc.get(), 0);
    // A deep copy stores the text and the font runs at their own addresses, so writing into the
    // caller's record below leaves the stored text as it was.
    EXPECT_NE(stored->text, par.text);
    EXPECT_STREQ(stored->text, "hello");
    EXPECT_NE(stored->fontRuns.data, par.fontRuns.data);
    par.text[0] = 'j';  // the caller's record is still its own
    EXPECT_STREQ(stored->text, "hello");
    ParFree(&par);
}

TEST_F(Document, InsertPlacesByIndexAndAppendsOutOfRange) {
    Append(doc.get(), "b");
    ParRecord par = MakePar(doc.get(), "a");
    EXPECT_EQ(DocInsertPar(doc.get(), 0, &par), 0);
    // Both 99 and -5 lie outside the one-paragraph document and append. Trace: "b" becomes "ab" by
    // index 0, then "aba", then "abaa".
    EXPECT_EQ(DocInsertPar(doc.get(), 99, &par), 0);
    EXPECT_EQ(DocInsertPar(doc.get(), -5, &par), 0);
    ParFree(&par);
    ASSERT_EQ(doc->parCount, 4);
    std::string order;
    ParCursor cursor;
    for (ParCursorInit(&cursor, doc.get(), 0); cursor.index < doc->parCount; ParCursorNext(&cursor)) {
        order += cursor.par->text;
    }
    EXPECT_EQ(order, "abaa");
}

TEST_F(Document, InsertRefusesNegativeHeightAndAPendingError) {
    ParRecord par = MakePar(doc.get(), "x");
    par.height = -1;
    // A negative height is refused with -1 before anything is stored. An error already pending in
    // EngineErrorIndex is returned as it stands, and the count stays 0.
    EXPECT_EQ(DocInsertPar(doc.get(), 0, &par), -1);
    par.height = 0;
    EngineErrorIndex = kErrNoDC;
    EXPECT_EQ(DocInsertPar(doc.get(), 0, &par), kErrNoDC);
    EXPECT_EQ(doc->parCount, 0);
    ParFree(&par);
}

TEST_F(Document, EmptyStateAndDeletion) {
    // DocEmptyState gives 1 for no paragraphs, 2 for a single empty paragraph and 0 once there is
    // text.
    EXPECT_EQ(DocEmptyState(doc.get()), 1);
    Append(doc.get(), "");
    EXPECT_EQ(DocEmptyState(doc.get()), 2);
    Append(doc.get(), "two");
    Append(doc.get(), "three");
    EXPECT_EQ(DocEmptyState(doc.get()), 0);

    ParRecord kept{};
    // The removed paragraph is handed over in kept, which the caller then owns and frees.
    EXPECT_EQ(DocDeletePar(doc.get(), 1, &kept), 0);
    EXPECT_STREQ(kept.text, "two");
    ParFree(&kept);
    // Only two paragraphs remain, so index 5 is refused.
    EXPECT_EQ(DocDeletePar(doc.get(), 5, nullptr), -1);
    EXPECT_EQ(DocDeletePars(doc.get(), 2, 1), -1);  // start outside
    EXPECT_EQ(DocDeletePars(doc.get(), 0, 0), 0);
    EXPECT_EQ(DocDeletePars(doc.get(), 0, 10), 0);  // cut to what exists
    EXPECT_EQ(doc->parCount, 0);
}

TEST_F(Document, ParagraphCountGoesPastSixteenBits) {
    ParRecord par = MakePar(doc.get(), "p");
    // 65537 paragraphs is one more than sixteen bits can count. PosClamp then brings paragraph
    // 70000 down to the last index, 65536.
    for (int i = 0; i < 65537; ++i) ASSERT_EQ(DocInsertPar(doc.get(), -1, &par), 0);
    ParFree(&par);
    EXPECT_EQ(doc->parCount, 65537);
    EXPECT_EQ(doc->pars.count, 65537u);
    EXPECT_STREQ(DocPar(doc.get(), 65536)->text, "p");
    TextPos far{70000, 0, 0};
    PosClamp(doc.get(), &far);
    EXPECT_EQ(far.par, 65536);
}

TEST_F(Document, ReplaceMakesTheParagraphACopy) {
    Append(doc.get(), "old");
    ParRecord par = MakePar(doc.get(), "new text");
    EXPECT_EQ(DocReplacePar(doc.get(), 0, &par), 0);
    // Index 1 does not exist in a one-paragraph document, so nothing is replaced and -1 comes
    // back.
    EXPECT_EQ(DocReplacePar(doc.get(), 1, &par), -1);
    ParFree(&par);
    EXPECT_STREQ(DocPar(doc.get(), 0)->text, "new text");
}

TEST_F(Document, ParInitTakesTheCurrentValuesIntoItsRuns) {
    // The document's current font, colour and tags go into the new record's run lists. The single
    // run ends at POS_END, so even offset 10 of the empty text reads the value.
    doc->fonts.current = 3;
    doc->curColor = 5;
    doc->curHTag = 7;
    doc->curNTag = 9;
    ParRecord par;
    ASSERT_TRUE(ParInit(doc.get(), &par));
    EXPECT_EQ(RunsValueAt(&par.fontRuns, 0), 3);
    EXPECT_EQ(RunsValueAt(&par.colorRuns, 10), 5);
    EXPECT_EQ(RunsValueAt(&par.hTagRuns, 0), 7);
    EXPECT_EQ(RunsValueAt(&par.nTagRuns, 0), 9);
    EXPECT_EQ(DAAt<::Run>(&par.fontRuns, 0)->end, POS_END);
    EXPECT_EQ(par.tableId, -1);
    EXPECT_STREQ(par.text, "");
    ParFree(&par);
}

TEST_F(Document, PosClampBringsPositionsIntoTheText) {
    struct Case {
        TextPos in;
        int paragraphs;
        TextPos out;
    };
    const Case cases[] = {
        {{5, 3, 9}, 0, {0, 0, 0}},   // empty document
        {{5, 3, 9}, 2, {1, 4, 0}},   // past the last paragraph: its end
        {{0, -2, 9}, 2, {0, 0, 0}},  // negative offset
        {{-1, 1, 9}, 2, {0, 1, 0}},  // negative paragraph
        {{0, 99, 9}, 2, {0, 3, 0}},  // offset past the paragraph's length
        {{1, 2, 9}, 2, {1, 2, 9}},   // inside: the item hint stays
    };
    for (const Case& c : cases) {
        // Each case builds its own document of zero, one ("one") or two ("one", "four")
        // paragraphs. Trace: (5,3) with two paragraphs goes to the end of paragraph 1, (1,4). Any
        // clamp resets the item to 0, while a position already inside keeps item 9.
        DocPtr local = NewDoc();
        if (c.paragraphs > 0) Append(local.get(), "one");
        if (c.paragraphs > 1) Append(local.get(), "four");
        TextPos pos = c.in;
        PosClamp(local.get(), &pos);
        EXPECT_EQ(pos.par, c.out.par);
        EXPECT_EQ(pos.offset, c.out.offset);
        EXPECT_EQ(pos.item, c.out.item);
    }
}

TEST(TextPos, ComparesByParagraphThenOffset) {
    EXPECT_TRUE(PosLess({1, 5, 0}, {2, 0, 0}));
    EXPECT_FALSE(PosLess({2, 0, 0}, {2, 0, 0}));
    EXPECT_TRUE(PosLess({2, 0, 0}, {2, 1, 0}));
    // PosEqual compares paragraph and offset only, so items 1 and 7 count as equal.
    EXPECT_TRUE(PosEqual({2, 0, 1}, {2, 0, 7}));
}

TEST(ParCursor, StaysAtZeroWithoutParagraphsAndNeverGoesNegative) {
    DocPtr doc = NewDoc();
    ParCursor cursor;
    // Without paragraphs, a start of 3 gives index 0 and no paragraph. With one paragraph, -4
    // gives index 0, and stepping past the last gives index 1 with a null paragraph.
    ParCursorInit(&cursor, doc.get(), 3);
    EXPECT_EQ(cursor.index, 0);
    EXPECT_EQ(cursor.par, nullptr);
    Append(doc.get(), "a");
    ParCursorInit(&cursor, doc.get(), -4);
    EXPECT_EQ(cursor.index, 0);
    EXPECT_NE(cursor.par, nullptr);
    ParCursorNext(&cursor);
    EXPECT_EQ(cursor.index, 1);
    EXPECT_EQ(cursor.par, nullptr);
}

}  // namespace
