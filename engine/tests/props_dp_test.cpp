// The scratch paragraph: its values and tab stops, and writing it over, before or from a paragraph.
#include <gtest/gtest.h>

#include "engine/engine_block.h"
#include "engine/paragraph.h"
#include "engine/tabs.h"
#include "engine/tests/prop_doc.h"
#include "engine/tests/test_document.h"
#include "engine/units.h"

namespace {

TEST(ScratchParagraph, ValuesAreCheckedKeptAndReadBack) {
    PropDoc t({"text"});
    EXPECT_EQ(t.Set(PropCode::DPLeftIndent, 0), 0);
    EXPECT_EQ(t.Long(PropCode::DPLeftIndent), 0);
    // The block holds the gutter minimum, yet the read above answered 0, so a read of DPLeftIndent
    // maps kMinLeftIndent back to zero.
    EXPECT_EQ(t.control->Block().dpLeftIndent, kMinLeftIndent);
    EXPECT_EQ(t.Set(PropCode::DPRightIndent, PxToTwipsX(20)), 0);
    EXPECT_EQ(t.Long(PropCode::DPRightIndent), PxToTwipsX(20));
    EXPECT_EQ(t.Set(PropCode::dpTopIndent, PxToTwipsY(6)), 0);
    EXPECT_EQ(t.Long(PropCode::dpTopIndent), PxToTwipsY(6));
    // A step of 0 is kept as 16 pixels (the selection's TabStep 0 stores 0).
    EXPECT_EQ(t.Set(PropCode::dpTabStep, 0), 0);
    // The block keeps the step in pixels, so the stored 16 reads back through Short as
    // PxToTwipsX(16) twips.
    EXPECT_EQ(t.control->Block().dpTabStep, 16);
    EXPECT_EQ(t.Short(PropCode::dpTabStep), PxToTwipsX(16));
    EXPECT_EQ(t.Set(PropCode::dpBorder, -1), 0);
    // Setting every bit reads back as 0x7FFFFF0F, the same value the selection's Border gives for
    // 0x7FFFFFFF.
    EXPECT_EQ(t.Long(PropCode::dpBorder), 0x7FFFFF0F);

    // Each row is a value outside the range its code accepts; -32001 lies just past -32000, the
    // value a mixed selection reads as.
    const struct {
        PropCode code;
        std::int32_t value;
    } refused[] = {
        {PropCode::dpAlignment, -1},      {PropCode::DPRightIndent, -1},
        {PropCode::dpTopIndent, -15},     {PropCode::DPBottomIndent, -15},
        {PropCode::DPLineSpacing, -1},    {PropCode::DPFirstLineIndent, -32001},
        {PropCode::DPLeftIndent, 100000}, {PropCode::DPFirstLineIndent, 100000},
    };
    for (const auto& c : refused) {
        // The trace names the code of the failing row, since the loop body is the same for every
        // row.
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_TRUE(t.RefusedAsUserError(t.Set(c.code, c.value)));
    }
}

TEST(ScratchParagraph, TabStopsAndTheirErrors) {
    PropDoc t({"text"});
    // Index -1 sets the alignment that stops added afterwards take, which is why tab 0 later reads
    // back 1.
    ASSERT_EQ(t.SetIndexed(PropCode::dpTabAlignment, -1, 1), 0);
    ASSERT_EQ(t.Set(PropCode::dpTabAdd, PxToTwipsX(80)), 0);
    ASSERT_EQ(t.Set(PropCode::dpTabAdd, PxToTwipsX(160)), 0);
    EXPECT_EQ(t.Short(PropCode::dpTabCount), 2);
    std::int32_t value = 0;
    EXPECT_EQ(t.GetIndexed(PropCode::dpTabLocations, 1, &value), 0);
    EXPECT_EQ(value, PxToTwipsX(160));
    EXPECT_EQ(t.GetIndexed(PropCode::dpTabAlignment, 0, &value), 0);
    EXPECT_EQ(value, 1);
    // A tab number beyond the list answers 381, which the host sees as the user error.
    EXPECT_TRUE(t.RefusedAsUserError(t.GetIndexed(PropCode::dpTabLocations, 2, &value)));
    EXPECT_TRUE(t.RefusedAsUserError(t.GetIndexed(PropCode::dpTabAlignment, 5, &value)));
    // An index beyond the list is refused for a set as well as for a get.
    EXPECT_TRUE(t.RefusedAsUserError(t.SetIndexed(PropCode::dpTabLocations, 7, 100)));
    // dpTabDel names a stop by its location, not its index, so deleting 80 pixels removes the
    // first stop and leaves the count at 1.
    ASSERT_EQ(t.Set(PropCode::dpTabDel, PxToTwipsX(80)), 0);
    EXPECT_EQ(t.Short(PropCode::dpTabCount), 1);
    // Setting the count to 0 drops every stop at once.
    ASSERT_EQ(t.Set(PropCode::dpTabCount, 0), 0);
    EXPECT_EQ(t.Short(PropCode::dpTabCount), 0);
}

TEST(ScratchParagraph, FormatWrittenOverAParagraphWithAHangingFirstLine) {
    PropDoc t({"one", "two"});
    ASSERT_EQ(t.Set(PropCode::DPLeftIndent, PxToTwipsX(60)), 0);
    ASSERT_EQ(t.Set(PropCode::DPFirstLineIndent, -PxToTwipsX(20)), 0);
    ASSERT_EQ(t.Set(PropCode::dpAlignment, 2), 0);
    ASSERT_EQ(t.Set(PropCode::dpTabAdd, PxToTwipsX(100)), 0);
    // DPtoParP copies only the format to paragraph 1; its text stays, as the check on "two" below
    // shows.
    EXPECT_EQ(t.Set(PropCode::DPtoParP, 1), 0);
    const ParRecord* par = t.Par(1);
    EXPECT_EQ(par->alignment & 7, 2);
    // The first-line indent set as -PxToTwipsX(20) twips is kept in the paragraph as -20 pixels.
    EXPECT_EQ(par->firstIndent, -20);
    // The first line's edge is the paragraph's left edge, 20 pixels left of the body.
    EXPECT_EQ(par->left, 64 - 20);
    EXPECT_EQ(TabsCount(par), 1);
    EXPECT_STREQ(par->text, "two");

    // The format read back into the scratch values.
    ASSERT_EQ(t.Set(PropCode::DPLeftIndent, 0), 0);
    EXPECT_EQ(t.Set(PropCode::ParToDPP, 1), 0);
    EXPECT_EQ(t.Long(PropCode::DPLeftIndent), PxToTwipsX(60));

    // A paragraph number beyond the last changes nothing and is noted as the last paragraph.
    EXPECT_EQ(t.Set(PropCode::DPtoParP, 2), 0);
    // Index 0 of lastDPOperation holds the paragraph number the operation was noted against.
    EXPECT_EQ(t.control->Block().lastDPOperation[0], 1);
}

TEST(ScratchParagraph, AddedAndDeletedParagraphs) {
    PropDoc t({"one", "two"});
    ASSERT_EQ(t.Set(PropCode::dpAlignment, 1), 0);
    // Neither -1 nor 99 names a paragraph, yet both adds succeed and the new last paragraph is
    // empty with the scratch alignment.
    for (std::int32_t n : {-1, 99}) EXPECT_EQ(t.Set(PropCode::DPAdd, n), 0);
    ASSERT_EQ(t.doc->parCount, 4);
    EXPECT_EQ(t.Par(3)->length, 0);
    EXPECT_EQ(t.Par(3)->alignment & 7, 1);
    // An add at 0 inserts before the first paragraph, so "one" moves to paragraph 1.
    EXPECT_EQ(t.Set(PropCode::DPAdd, 0), 0);
    EXPECT_EQ(t.doc->parCount, 5);
    EXPECT_STREQ(t.Par(1)->text, "one");

    // Five deletes of paragraph 0 empty all five paragraphs; the last one deleted is replaced
    // rather than leaving no paragraph.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(t.Set(PropCode::delPar, 0), 0);
    // The only paragraph deleted leaves one empty paragraph with the scratch format.
    ASSERT_EQ(t.doc->parCount, 1);
    EXPECT_EQ(t.Par(0)->length, 0);
    EXPECT_EQ(t.Par(0)->alignment & 7, 1);
    // A number beyond the single paragraph deletes nothing and still answers 0.
    EXPECT_EQ(t.Set(PropCode::delPar, 3), 0);
    EXPECT_EQ(t.doc->parCount, 1);
}

TEST(ScratchParagraph, TextOfSeveralParagraphsReplacesOnlyParagraphN) {
    PropDoc t({"zero", "one", "two"});
    // The rich text holds two paragraphs split at \par.
    ASSERT_EQ(t.SetText(PropCode::dpText, "{\\rtf1 new a\\par new b}"), 0);
    // DPtoParF replaces paragraph 1 with both new paragraphs, so three paragraphs become four;
    // DocText ends each with '|'.
    ASSERT_EQ(t.Set(PropCode::DPtoParF, 1), 0);
    EXPECT_EQ(DocText(t.doc), "zero|new a|new b|two|");
}

TEST(ScratchParagraph, PlainTextOfAnEmptyDocumentIsEmpty) {
    PropDoc t({""});
    ASSERT_EQ(t.SetText(PropCode::dpText, "left over"), 0);
    // Reading the only, empty paragraph replaces the leftover scratch text with a null pointer
    // rather than an empty string.
    EXPECT_EQ(t.Set(PropCode::ParToDP, 0), 0);
    EXPECT_EQ(t.control->Block().dpText, nullptr);
}

}  // namespace
