// Write-protect levels against edits in and outside tagged text, the TagProtectionFault event, the
// tags collected over a selection, and selections snapped to protected tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/call_context.h"
#include "engine/edit_text.h"
#include "engine/par_replace.h"
#include "engine/tag_protection.h"
#include "engine/tags.h"
#include "engine/tests/text_doc.h"

namespace {

// The dispatch id the tests expect on each fired TagProtectionFault event.
constexpr DISPID kTagProtectionFault = 13;

// Where the caret update leaves the tags for a caret at (p, c): the current tags are those of the
// character before it (typed text takes them), the tags at the caret those of the character after.
void PlaceCaret(TextDoc& t, std::int32_t p, std::int32_t c) {
    t.Caret(p, c);
    const ParRecord* par = t.Par(p);
    const std::int32_t before = c > 0 ? c - 1 : 0;
    t.doc->curHTag = RunsValueAt(&par->hTagRuns, before);
    t.doc->curNTag = RunsValueAt(&par->nTagRuns, before);
    t.doc->hTagAtCaret = RunsValueAt(&par->hTagRuns, c);
    t.doc->nTagAtCaret = RunsValueAt(&par->nTagRuns, c);
}

// "plain HHHH NNNN plain": HTag 3 on the H, NTag 4 on the N.
class Protection : public testing::Test {
  protected:
    // Both ranges are end-exclusive: offset 10, the space, is untagged.
    void SetUp() override {
        SetHTagRange(t.doc, 0, 6, 10, 3);
        SetNTagRange(t.doc, 0, 11, 15, 4);
    }
    // Each test gets a fresh one-paragraph document.
    TextDoc t{{"plain HHHH NNNN plain"}};
};

struct Edit {
    const char* name;
    std::int32_t caret;
    int key;
};
constexpr int kTyped = 0;  // what the key handler checks typed characters with
// Offset 6 is the first H and 12 lies inside the N run. Delete works on the character after the
// caret.
const Edit kEdits[] = {
    {"typing in plain text", 2, kTyped},    {"typing in HTag text", 8, kTyped},
    {"typing in NTag text", 13, kTyped},    {"deleting HTag text from its start", 6, kKeyDelete},
    {"deleting NTag text", 12, kKeyDelete},
};

struct LevelCase {
    std::int32_t level;
    std::string answers;  // per edit: 'A' allowed (-1), 'R' refused with the event, 'r' refused
                          // without it, '1' allowed at level 0
};

// Level 0 answers 1 for every edit, and -1, 1 and 3 refuse every edit quietly. The other negative
// levels allow or refuse depending on where the edit is, following the answer strings.
TEST_F(Protection, EveryLevelAgainstEditsInAndOutsideTags) {
    const LevelCase cases[] = {
        {0, "11111"},  {-1, "rrrrr"}, {1, "rrrrr"},  {3, "rrrrr"},  {-2, "ARRRR"}, {-3, "AARAR"},
        {-4, "ARARA"}, {-5, "RAAAA"}, {-6, "RRARA"}, {-7, "RARAR"}, {-8, "AAAAA"},
    };
    for (const LevelCase& c : cases) {
        t.doc->writeProtect = c.level;
        for (std::size_t i = 0; i < std::size(kEdits); ++i) {
            const Edit& edit = kEdits[i];
            PlaceCaret(t, 0, edit.caret);
            // Cleared before each check, so the count belongs to this edit alone.
            t.events.fired.clear();
            const char want = c.answers[i];
            const int answer = CheckTagProtection(t.doc, edit.key, nullptr, nullptr);
            const int wantAnswer = want == 'A' ? -1 : want == '1' ? 1 : 0;
            EXPECT_EQ(answer, wantAnswer) << "level " << c.level << ", " << edit.name;
            EXPECT_EQ(t.events.fired.size(), want == 'R' ? 1u : 0u)
                << "level " << c.level << ", " << edit.name;
        }
    }
}

// Typing at 8 falls in HTag text, which this level refuses. The event carries insert (1), HTag 3,
// NTag 0 and an allow slot of 0. A handler that sets slot 3 to -1 turns the refusal into an
// allowance.
TEST_F(Protection, TheEventCanAllowTheEdit) {
    t.doc->writeProtect = kProtectNoHTag;
    PlaceCaret(t, 0, 8);
    EXPECT_EQ(CheckTagProtection(t.doc, kTyped, nullptr, nullptr), 0);
    ASSERT_EQ(t.events.fired.size(), 1u);
    EXPECT_EQ(t.events.fired[0].dispid, kTagProtectionFault);
    EXPECT_EQ(t.events.fired[0].numbers,
              (std::vector<std::int32_t>{1, 3, 0, 0}));  // insert, HTag, NTag, allow

    t.events.answer = [](ole::EventArgs& args) { args.SetLong(3, -1); };
    EXPECT_NE(CheckTagProtection(t.doc, kTyped, nullptr, nullptr), 0);
}

// Offsets refer to the text as left by the edits before them. Typing at 8 and deleting at 6 are
// refused and fire the two events. "x" then goes in at 13, and the forward delete at 0 removes the
// leading "p" without any event.
TEST_F(Protection, EditsGoAheadOnlyWhenAllowed) {
    CallContext context;
    ASSERT_TRUE(ContextFromCtrl(&context, t.control.get()));
    t.doc->writeProtect = kProtectNoHTag;
    // As the key handler does it: the check first, the edit only when it allows.
    const auto edit = [&](std::int32_t caret, int key) {
        PlaceCaret(t, 0, caret);
        if (CheckTagProtection(t.doc, key, nullptr, nullptr) == 0) return;
        if (key == kKeyDelete) {
            InsertText(&context, nullptr, kReplaceAll, kDeleteForward, nullptr);
        } else {
            InsertText(&context, "x", kReplaceAll, kInsert, nullptr);
        }
    };
    edit(8, kTyped);
    edit(6, kKeyDelete);
    EXPECT_STREQ(t.Par(0)->text, "plain HHHH NNNN plain");
    edit(13, kTyped);  // NTag text is open at this level
    edit(0, kKeyDelete);
    EXPECT_STREQ(t.Par(0)->text, "lain HHHH NNxNN plain");
    EXPECT_EQ(t.events.fired.size(), 2u);

    // Once the handler allows the edit, typing at 7 puts x inside the HTag run, and the delete at
    // 9 removes an H.
    t.events.answer = [](ole::EventArgs& args) { args.SetLong(3, -1); };
    edit(7, kTyped);
    EXPECT_STREQ(t.Par(0)->text, "lain HHxHH NNxNN plain");
    EXPECT_EQ(RunsValueAt(&t.Par(0)->hTagRuns, 7), 3);  // typed text takes the tag it was typed into
    edit(9, kKeyDelete);
    EXPECT_STREQ(t.Par(0)->text, "lain HHxH NNxNN plain");
    ContextRelease(&context);
}

// The first number of the event is the operation code. In these cases delete and backspace give 0,
// F2 gives 2, and Insert gives 1. Typing gives 1 with no selection but 0 when the selection over
// one H would be replaced.
TEST_F(Protection, TheEventSaysWhatTheKeyWouldDo) {
    t.doc->writeProtect = kProtectUntaggedOnly;
    struct Case {
        int key;
        bool selection;
        std::int32_t operation;
    };
    const Case cases[] = {
        {kKeyBackspace, false, 0}, {kKeyDelete, false, 0}, {kKeyF2, false, 2},
        {kKeyInsert, true, 1},     {kTyped, false, 1},     {kTyped, true, 0},
    };
    for (const Case& c : cases) {
        PlaceCaret(t, 0, 8);
        if (c.selection) t.Select(0, 7, 0, 8);
        t.events.fired.clear();
        CheckTagProtection(t.doc, c.key, nullptr, nullptr);
        ASSERT_EQ(t.events.fired.size(), 1u) << c.key;
        EXPECT_EQ(t.events.fired[0].numbers[0], c.operation)
            << c.key << (c.selection ? " with a selection" : "");
    }
}

// A query fills nTag and hTag and fires no event. In HTag text it answers -10, and in NTag text at
// this level it answers 1.
TEST_F(Protection, QueryAnswersWithoutTheEvent) {
    t.doc->writeProtect = kProtectNoHTag;
    PlaceCaret(t, 0, 8);
    std::int32_t nTag = -1;
    std::int32_t hTag = -1;
    EXPECT_EQ(CheckTagProtection(t.doc, kKeyQuery, &nTag, &hTag), -10);
    EXPECT_EQ(hTag, 3);
    EXPECT_EQ(nTag, 0);
    PlaceCaret(t, 0, 13);
    EXPECT_EQ(CheckTagProtection(t.doc, kKeyQuery, &nTag, &hTag), 1);
    EXPECT_EQ(nTag, 4);
    EXPECT_TRUE(t.events.fired.empty());
}

// A mixed current NTag makes the check read the tags from the selection. 11..15 is all NTag 4, so
// the edit is allowed.
TEST_F(Protection, MixedTagsAreTakenFromTheSelection) {
    t.doc->writeProtect = kProtectNTagOnly;
    t.Select(0, 11, 0, 15);
    t.doc->curNTag = TAG_MIXED;
    EXPECT_EQ(CheckTagProtection(t.doc, kTyped, nullptr, nullptr), -1);
    t.Select(0, 13, 0, 17);  // ends in untagged text: reads 0
    EXPECT_EQ(CheckTagProtection(t.doc, kTyped, nullptr, nullptr), 0);
}

// Order matters: tagged then untagged reads 0, but untagged then tagged reads TAG_MIXED. An empty
// span leaves both outputs at 77 untouched.
TEST(CollectTags, SpansAndSelections) {
    TextDoc t({"HHHHpppp", "ppppHHHH"});
    SetHTagRange(t.doc, 0, 0, 4, 3);
    SetHTagRange(t.doc, 1, 4, 8, 3);
    struct Case {
        const char* name;
        std::int32_t par, from, to;
        std::int32_t hTag;
    };
    const Case cases[] = {
        {"tagged, then untagged", 0, 0, 8, 0},
        {"inside one run", 0, 1, 3, 3},
        {"untagged, then tagged", 1, 0, 8, TAG_MIXED},
        {"an empty span", 1, 2, 2, 77},
    };
    for (const Case& c : cases) {
        std::int32_t nTag = 77;
        std::int32_t hTag = 77;
        CollectRunTags(t.doc, c.par, c.from, c.to, 1, &nTag, &hTag);
        EXPECT_EQ(hTag, c.hTag) << c.name;
    }
    std::int32_t nTag = 77;
    std::int32_t hTag = 77;
    // The selection runs from HH plus pppp into pppp plus HH, which reads mixed. Stopping at
    // offset 3 of paragraph 1 stays before the second run and reads 0.
    t.Select(0, 2, 1, 6);
    CollectSelTags(t.doc, &nTag, &hTag);
    EXPECT_EQ(hTag, TAG_MIXED);
    EXPECT_EQ(nTag, 0);
    t.Select(0, 2, 1, 3);
    CollectSelTags(t.doc, &nTag, &hTag);
    EXPECT_EQ(hTag, 0);
}

TEST(SnapSelection, ProtectedTagsAreTakenWhole) {
    // "ab NNNNHHHH cd": NTag 4 on N, HTag 5 on H; "NNNN end" and "NNNN" with NTag 4 on N.
    TextDoc t({"ab NNNNHHHH cd", "NNNN end", "NNNN"});
    SetNTagRange(t.doc, 0, 3, 7, 4);
    SetHTagRange(t.doc, 0, 7, 11, 5);
    SetNTagRange(t.doc, 1, 0, 4, 4);
    // An end of -1 tags to the end of the paragraph.
    SetNTagRange(t.doc, 2, 0, -1, 4);
    struct Case {
        const char* name;
        std::int32_t level;
        TextPos anchor, moving;
        bool moved;
        TextPos result;
    };
    const Case cases[] = {
        {"forward over both kinds in one step", kProtectUntaggedOnly, {0, 2}, {0, 4}, true, {0, 11}},
        {"backward out of an HTag run", kProtectUntaggedOnly, {0, 12}, {0, 9}, true, {0, 7}},
        {"NTags only", kProtectNoNTag, {0, 2}, {0, 4}, true, {0, 7}},
        {"HTags only, in NTag text", kProtectNoHTag, {0, 2}, {0, 4}, false, {0, 4}},
        {"HTags only", kProtectNoHTag, {0, 2}, {0, 8}, true, {0, 11}},
        {"back across a paragraph start", kProtectNoNTag, {1, 6}, {1, 2}, true, {0, 14}},
        {"on into the next paragraph's text", kProtectNoNTag, {0, 12}, {1, 1}, true, {1, 4}},
        {"to the end of the text", kProtectNoNTag, {1, 5}, {2, 1}, true, {2, 4}},
        {"other levels leave it", kProtectTaggedOnly, {0, 2}, {0, 4}, false, {0, 4}},
        {"an empty selection", kProtectUntaggedOnly, {0, 4}, {0, 4}, false, {0, 4}},
    };
    // The context is built once. Only writeProtect changes between cases.
    CallContext context;
    ContextFromDoc(&context, t.doc);
    for (const Case& c : cases) {
        t.doc->writeProtect = c.level;
        // When nothing moves, the result still comes back equal to the moving end, so the -1 seed
        // is overwritten in every case.
        TextPos result{-1, -1, 0};
        EXPECT_EQ(SnapSelToTags(&context, c.anchor, c.moving, &result), c.moved) << c.name;
        EXPECT_TRUE(PosEqual(result, c.result)) << c.name << ": " << result.par << "," << result.offset;
    }
}

}  // namespace
