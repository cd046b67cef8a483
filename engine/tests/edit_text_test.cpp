/*
 * Tests the text-editing engine on a live control's document through the EditTest fixture. It
 * covers InsertText with its insert, overtype and delete directions, joining and splitting
 * paragraphs, replacement across paragraphs, the 30000-character paragraph limit, embedded object
 * marks and who owns them, text buffer capacity, and InsertParAtPos with a ready-made record.
 * Tests whose cases load several paragraphs call Reset for each case, so every case starts from a
 * fresh control. Tests that only retype paragraph 0 select its whole text and type over it
 * instead. Results are read back through ParTexts and Doc()->cursor.
 */
#include <string>
#include <vector>

#include "engine/ext_object.h"
#include "engine/par_cursor.h"
#include "engine/par_format.h"
#include "engine/tests/edit_fixture.h"
#include "engine/tests/logging_object.h"
#include "render/item_record.h"
#include "render/layout.h"

namespace {

using Texts = std::vector<std::string>;

TEST_F(EditTest, TypingOvertypeAndDeletionInsideAParagraph) {
    struct Case {
        const char* name;
        int offset;
        const char* text;
        int direction;
        const char* expected;
        int cursor;
    };
    // Given text, kDeleteForward overtypes one character; without text it deletes one. At the end
    // of "abcd" there is nothing to overwrite, so X is added, giving "abcdX" with the caret at 5.
    // Backspace at offset 1 removes the 'a'.
    const Case cases[] = {
        {"insert", 2, "XY", kInsert, "abXYcd", 4},
        {"overtype", 1, "X", kDeleteForward, "aXcd", 2},
        {"delete", 1, nullptr, kDeleteForward, "acd", 1},
        {"backspace", 1, nullptr, kDeleteBackward, "bcd", 0},
        {"overtype at end", 4, "X", kDeleteForward, "abcdX", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting all of paragraph 0 and typing replaces whatever the previous case left.
        Select(0, 0, 0, Par(0)->length);
        Type("abcd");
        Caret(0, c.offset);
        InsertText(&ctx, c.text, kReplaceAll, c.direction, nullptr);
        EXPECT_EQ(ParTexts(), Texts{c.expected});
        EXPECT_EQ(Doc()->cursor.offset, c.cursor);
        EXPECT_TRUE(PosEqual(Doc()->selStart, Doc()->selEnd));
        // After every edit, the last font run still reaches POS_END.
        EXPECT_EQ(Runs(Par(0)->fontRuns).back().end, POS_END);
    }
}

TEST_F(EditTest, AParagraphNeverGrowsPastItsLimit) {
    struct Case {
        int length;
        int pasted;
        int expectedLength;
    };
    // The limit is 30000 characters. Trace: 29950 + 100 leaves room for 50, so only the first 50
    // pasted characters go in, and the caret lands at 10 + 50. The pasted digits cycle through 0
    // to 9, so the compare shows exactly which part was kept.
    for (Case c :
         {Case{29999, 1, 30000}, Case{30000, 1, 30000}, Case{29950, 100, 30000}, Case{100, 100, 200}}) {
        SCOPED_TRACE(c.length);
        Select(0, 0, 0, Par(0)->length);
        Type(std::string(c.length, 'a').c_str());
        Caret(0, 10);
        std::string pasted;
        for (int i = 0; i < c.pasted; ++i) pasted += static_cast<char>('0' + i % 10);
        Type(pasted.c_str());
        ASSERT_EQ(Par(0)->length, c.expectedLength);
        const int inserted = c.expectedLength - c.length;
        EXPECT_EQ(std::string(Par(0)->text + 10, inserted), pasted.substr(0, inserted));
        EXPECT_EQ(Doc()->cursor.offset, 10 + inserted);
    }
}

TEST_F(EditTest, BackspaceAndDeleteAtParagraphEnds) {
    struct Case {
        const char* name;
        Texts start;
        int par;
        int offset;
        int direction;
        Texts expected;
        int cursorPar;
        int cursorOffset;
    };
    // At the document's start or end, the key changes nothing. When the neighbour to be joined is
    // empty, that paragraph is removed instead, and the caret keeps its place in the text that
    // remains.
    const Case cases[] = {
        {"backspace at document start", {"ab", "cd"}, 0, 0, kDeleteBackward, {"ab", "cd"}, 0, 0},
        {"backspace joins", {"ab", "cd"}, 1, 0, kDeleteBackward, {"abcd"}, 0, 2},
        {"backspace removes empty predecessor", {"", "cd"}, 1, 0, kDeleteBackward, {"cd"}, 0, 0},
        {"delete at document end", {"ab", "cd"}, 1, 2, kDeleteForward, {"ab", "cd"}, 1, 2},
        {"delete on empty paragraph", {"", "cd"}, 0, 0, kDeleteForward, {"cd"}, 0, 0},
        {"delete joins", {"ab", "cd"}, 0, 2, kDeleteForward, {"abcd"}, 0, 2},
        {"delete removes empty successor", {"ab", "", "x"}, 0, 2, kDeleteForward, {"ab", "x"}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Load(c.start);
        Caret(c.par, c.offset);
        InsertText(&ctx, nullptr, kReplaceAll, c.direction, nullptr);
        EXPECT_EQ(ParTexts(), c.expected);
        EXPECT_EQ(Doc()->cursor.par, c.cursorPar);
        EXPECT_EQ(Doc()->cursor.offset, c.cursorOffset);
    }
}

TEST_F(EditTest, JoinedParagraphTakesTheSecondParagraphsFormat) {
    Load({"ab", "cd"});
    ParFormatValues indented;
    indented.left = 43;
    // Paragraph 0 gets a left indent of 43 and paragraph 1 keeps its defaults. After the join, the
    // result shows paragraph 1's values.
    ParSetFormat(Doc(), Par(0), indented);
    Par(1)->firstIndent = 17;
    Par(1)->pTag = 5;
    Caret(1, 0);
    InsertText(&ctx, nullptr, kReplaceAll, kDeleteBackward, nullptr);
    ASSERT_EQ(Doc()->parCount, 1);
    EXPECT_EQ(Par(0)->firstIndent, 17);
    EXPECT_EQ(Par(0)->pTag, 5);
    // The left edge too: the text stays within the second paragraph's margins.
    EXPECT_EQ(Par(0)->left, kMinLeftIndent);
    EXPECT_EQ(Par(0)->cellLeftIndent, kMinLeftIndent);
    EXPECT_EQ(ParRightIndent(Doc(), Par(0)), 0);
}

TEST_F(EditTest, ReplacingARangeAcrossParagraphs) {
    struct Case {
        const char* name;
        int p1, o1, p2, o2;
        const char* text;
        Texts expected;
        int cursorPar;
        int cursorOffset;
    };
    // Every case loads "abcd", "ef", "ghi". Trace of the first: the head "ab", then "X", then the
    // tail "hi" give "abXhi" with the caret after X at 3. In the last case, all of paragraph 0 and
    // the "e" go, and "Z" joins the tail "f".
    const Case cases[] = {
        {"middle to middle", 0, 2, 2, 1, "X", {"abXhi"}, 0, 3},
        {"middle to middle, deleted", 0, 2, 2, 1, nullptr, {"abhi"}, 0, 2},
        {"whole paragraphs from offset 0", 0, 0, 2, 0, nullptr, {"ghi"}, 0, 0},
        {"whole paragraphs and a head", 0, 0, 2, 1, nullptr, {"hi"}, 0, 0},
        {"from offset 0 with text", 0, 0, 1, 1, "Z", {"Zf", "ghi"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Load({"abcd", "ef", "ghi"});
        Select(c.p1, c.o1, c.p2, c.o2);
        // Cases without text use kDeleteForward, so the selection is simply removed.
        InsertText(&ctx, c.text, kReplaceAll, c.text ? kInsert : kDeleteForward, nullptr);
        EXPECT_EQ(ParTexts(), c.expected);
        EXPECT_EQ(Doc()->cursor.par, c.cursorPar);
        EXPECT_EQ(Doc()->cursor.offset, c.cursorOffset);
    }
}

TEST_F(EditTest, ParagraphsTooLongToJoinStayWhole) {
    // The two halves would make 40000 characters, more than the 30000 limit, so neither backspace
    // nor delete joins them.
    const std::string first(20000, 'a');
    const std::string second(20000, 'b');
    Load({first, second});
    Caret(1, 0);
    InsertText(&ctx, nullptr, kReplaceAll, kDeleteBackward, nullptr);
    EXPECT_EQ(ParTexts(), (Texts{first, second}));
    Caret(0, 20000);
    InsertText(&ctx, nullptr, kReplaceAll, kDeleteForward, nullptr);
    EXPECT_EQ(ParTexts(), (Texts{first, second}));
    // A replacement across them removes what was selected and keeps the rest apart.
    Select(0, 19990, 1, 10);
    Type("X");
    // A single paragraph would hold 19990 + 1 + 19990 = 39981 characters, so the head with the X
    // and the tail stay two paragraphs.
    EXPECT_EQ(ParTexts(), (Texts{first.substr(0, 19990) + "X", second.substr(10)}));
    // Folding's quiet replacement keeps them apart as well.
    DocReplaceRange(&ctx, 0, 19000, 0, 1, 100, 0, "\r", nullptr);
    // Paragraph 0 keeps its first 19000 characters. Paragraph 1, 19990 long before this, loses 100
    // characters and gains the inserted mark, which reads as '?': 19990 - 100 + 1 = 19891.
    ASSERT_EQ(Doc()->parCount, 2);
    EXPECT_EQ(Par(0)->length, 19000);
    EXPECT_EQ(Par(1)->text[0], '?');
    EXPECT_EQ(Par(1)->length, 20000 - 10 - 100 + 1);
}

TEST_F(EditTest, SplittingKeepsTheFirstFormatsInAnEmptyHead) {
    Load({"ab"});
    Select(0, 0, 0, 1);
    // These spans give 'a' font 3 and 'b' font 4, as the reads below show.
    const RunSpan spans[] = {{3, 1}, {4, 1}};
    RunsSplice(spans, 2, 0, &Par(0)->fontRuns, 0, 1, 0, POS_END);
    // A split at offset 0 leaves an empty head. That head still carries font 3, the font of the
    // text's first character.
    ASSERT_EQ(SplitPar(&ctx, 0, 0), 0);
    EXPECT_EQ(ParTexts(), (Texts{"", "ab"}));
    EXPECT_EQ(RunsValueAt(&Par(0)->fontRuns, 0), 3);
    EXPECT_EQ(RunsValueAt(&Par(1)->fontRuns, 0), 3);
    EXPECT_EQ(RunsValueAt(&Par(1)->fontRuns, 1), 4);
    ASSERT_EQ(SplitPar(&ctx, 1, 2), 0);
    EXPECT_EQ(ParTexts(), (Texts{"", "ab", ""}));
    // Splitting "ab" at 1 gives "b" its own paragraph, and it keeps font 4.
    ASSERT_EQ(SplitPar(&ctx, 1, 1), 0);
    EXPECT_EQ(ParTexts(), (Texts{"", "a", "b", ""}));
    EXPECT_EQ(RunsValueAt(&Par(2)->fontRuns, 0), 4);
}

TEST_F(EditTest, SplitOnAnEmptyDocumentMakesTheFirstParagraph) {
    // Once every paragraph is deleted, a split has nothing to cut and creates one empty paragraph.
    DocDeletePars(Doc(), 0, Doc()->parCount);
    ASSERT_EQ(Doc()->parCount, 0);
    EXPECT_EQ(SplitPar(&ctx, 0, 0), 0);
    EXPECT_EQ(ParTexts(), Texts{""});
}

TEST_F(EditTest, ObjectMarksAreBoundInOrder) {
    auto* object = new ExtObject;  // the document, and then the undo step, own it
    // The first '\r' is bound to the object and stored as '\n'. The second comes out as '?', and
    // the paragraph lists the object once.
    InsertText(&ctx, "a\rb\rc", kReplaceAll, kInsert, object);
    EXPECT_EQ(ParTexts(), Texts{"a\nb?c"});
    ASSERT_EQ(Par(0)->objects.count, 1u);
    EXPECT_EQ(*DAAt<ExtObject*>(&Par(0)->objects, 0), object);
    // The same object again is not inserted twice.
    InsertText(&ctx, "\r", kReplaceAll, kInsert, object);
    EXPECT_EQ(ParTexts(), Texts{"a\nb?c"});
    // A split leaves the object with the half that holds its character.
    ASSERT_EQ(SplitPar(&ctx, 0, 3), 0);
    EXPECT_EQ(Par(0)->objects.count, 1u);
    EXPECT_EQ(Par(1)->objects.count, 0u);
    Caret(1, 0);
    InsertText(&ctx, nullptr, kReplaceAll, kDeleteBackward, nullptr);
    EXPECT_EQ(ParTexts(), Texts{"a\nb?c"});
    EXPECT_EQ(Par(0)->objects.count, 1u);
    // A mark typed in without an object keeps its place in the object list.
    Caret(0, 0);
    // The typed '\n' with no object gets a null entry. The "late" object's mark goes in at offset
    // 1. The list follows text order: null, "late", then the first object. Deleting offsets 0 to 2
    // then removes both new marks.
    Type("\n");
    InsertText(&ctx, "\r", kReplaceAll, kInsert, NewLoggingObject(&log, "late"));
    ASSERT_EQ(Par(0)->objects.count, 3u);
    EXPECT_EQ(*DAAt<ExtObject*>(&Par(0)->objects, 0), nullptr);
    EXPECT_NE(*DAAt<ExtObject*>(&Par(0)->objects, 1), nullptr);
    EXPECT_EQ(*DAAt<ExtObject*>(&Par(0)->objects, 2), object);
    Select(0, 0, 0, 2);
    InsertText(&ctx, nullptr, kReplaceAll, kDeleteForward, nullptr);
    // Removing its character takes it out of the paragraph.
    Select(0, 0, 0, 3);
    InsertText(&ctx, nullptr, kReplaceAll, kDeleteForward, nullptr);
    EXPECT_EQ(ParTexts(), Texts{"?c"});
    EXPECT_EQ(Par(0)->objects.count, 0u);
}

TEST_F(EditTest, LaidOutObjectItemsKeepTheirObjectsThroughEdits) {
    // The objects that the items of the first paragraph show, once it is laid out.
    const auto shown = [&] {
        // Lays out paragraph 0 and collects the objects of its object items, in item order.
        ParCursor cursor;
        ParCursorInit(&cursor, Doc(), 0);
        EXPECT_EQ(ParEnsureLaidOut(&ctx, &cursor), 1);
        std::vector<ExtObject*> objects;
        for (std::uint32_t i = 0; i < Par(0)->items.count; ++i) {
            const ItemRecord& item = *DAAt<ItemRecord>(&Par(0)->items, i);
            if (ItemKind(item) == kItemObject) objects.push_back(ItemObject(Par(0), item));
        }
        return objects;
    };
    ExtObject* first = NewLoggingObject(&log, "first");
    ExtObject* second = NewLoggingObject(&log, "second");
    Type("ab");
    InsertText(&ctx, "\r", kReplaceAll, kInsert, first);
    Type("cd");
    InsertText(&ctx, "\r", kReplaceAll, kInsert, second);
    Type("ef");
    EXPECT_EQ(shown(), (std::vector<ExtObject*>{first, second}));
    // Typed beside and between them: only the touched items are built again.
    Caret(0, 3);
    Type("xy");
    Caret(0, 0);
    Type("z");
    // Trace: "ab\ncd\nef", then "xy" typed at 3 gives "ab\nxycd\nef", then "z" at 0.
    EXPECT_EQ(ParTexts(), Texts{"zab\nxycd\nef"});
    EXPECT_EQ(shown(), (std::vector<ExtObject*>{first, second}));
    // A mark without an object in front of them, and gone again.
    Caret(0, 0);
    Type("\n");
    EXPECT_EQ(shown(), (std::vector<ExtObject*>{nullptr, first, second}));
    Select(0, 0, 0, 2);
    InsertText(&ctx, nullptr, kReplaceAll, kDeleteForward, nullptr);
    EXPECT_EQ(ParTexts(), Texts{"ab\nxycd\nef"});
    EXPECT_EQ(shown(), (std::vector<ExtObject*>{first, second}));
}

TEST_F(EditTest, AnObjectCutAtTheParagraphLimitIsDestroyed) {
    // After 29999 characters there is room for one more: the X fits, while the '\r' and its object
    // are cut. The log entry shows the object was destroyed.
    Type(std::string(29999, 'a').c_str());
    InsertText(&ctx, "X\r", kReplaceAll, kInsert, NewLoggingObject(&log, "cut"));
    EXPECT_EQ(Par(0)->length, 30000);
    EXPECT_EQ(Par(0)->text[29999], 'X');
    EXPECT_EQ(Par(0)->objects.count, 0u);
    EXPECT_FALSE(log.empty());  // destroyed, not left to leak
}

TEST_F(EditTest, TextBufferFollowsTheCapacityRule) {
    struct Case {
        int length;
        int capacity;
    };
    // The expected capacities all fit one rule: the length plus one, rounded up to a multiple of
    // 32, plus two. Trace: 32 becomes 33, rounds up to 64, and gives 66.
    for (Case c : {Case{1, 34}, Case{31, 34}, Case{32, 66}, Case{100, 130}}) {
        Select(0, 0, 0, Par(0)->length);
        Type(std::string(c.length, 'q').c_str());
        EXPECT_EQ(Par(0)->capacity, c.capacity) << c.length;
    }
}

TEST_F(EditTest, InsertingARecordReadFromAFile) {
    Load({"abcd"});
    const std::int32_t typedColor = RunsValueAt(&Par(0)->colorRuns, 0);
    ParRecord record;
    ParInit(Doc(), &record);
    ParRecord typed;
    // The record is paragraph 0's copy with all its text cut away, so it keeps the typed formats.
    // "XY" is then written into it quietly.
    ParCopy(&typed, Par(0));
    ParCutTail(&ctx, &typed, 0);
    ParReplaceText(&ctx, &typed, 0, "XY", 0, kReplaceAll, 0, 2, 0, 0, nullptr, kModeQuiet, nullptr, nullptr,
                   0);
    ParCopy(&record, &typed);
    ParFree(&typed);
    // Inserted at offset 2, the record splits the paragraph. The call returns 1, and the insert
    // position moves to paragraph 1, which holds "cd". The new text reads colour 2 at offset 2,
    // while 'b' before it keeps the typed colour.
    EXPECT_EQ(InsertParAtPos(&ctx, TextPos{0, 2, 0}, &record, true, nullptr, 0, 0, false), 1);
    EXPECT_EQ(ParTexts(), (Texts{"abXY", "cd"}));
    EXPECT_EQ(RunsValueAt(&Par(0)->colorRuns, 2), 2);
    EXPECT_EQ(RunsValueAt(&Par(0)->colorRuns, 1), typedColor);
    EXPECT_EQ(Doc()->insertPos.par, 1);
    ParFree(&record);
}

TEST_F(EditTest, ARecordInsertedAtAParagraphStartBecomesAParagraph) {
    Load({"abcd"});
    ParRecord record;
    ParInit(Doc(), &record);
    ParReplaceText(&ctx, &record, 0, "new", 0, kReplaceAll, 0, 0, 0, 0, nullptr, kModeQuiet, nullptr, nullptr,
                   0);
    // At a paragraph's start the record is placed as a whole paragraph ahead of "abcd", and the
    // call returns 0.
    EXPECT_EQ(InsertParAtPos(&ctx, TextPos{0, 0, 0}, &record, true, nullptr, 0, 0, false), 0);
    EXPECT_EQ(ParTexts(), (Texts{"new", "abcd"}));
    EXPECT_EQ(Par(0)->height, 8);
    EXPECT_EQ(Doc()->insertPos.par, 1);
    EXPECT_EQ(record.text, nullptr);  // its storage went to the paragraph
}

}  // namespace
