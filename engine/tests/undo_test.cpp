#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/cursor.h"
#include "engine/doc_setup.h"
#include "engine/engine_block.h"
#include "engine/engine_entry.h"
#include "engine/folding.h"
#include "engine/font_compact.h"
#include "engine/font_table.h"
#include "engine/par_objects.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/run_list.h"
#include "engine/table_ops.h"
#include "engine/table_record.h"
#include "engine/tests/doc_records.h"
#include "engine/tests/fold_fixture.h"
#include "engine/tests/logging_object.h"
#include "engine/undo.h"

namespace {

using Log = std::vector<std::string>;
using Texts = std::vector<std::string>;

class Undo : public FoldTest {
  protected:
    void UndoAll() {
        while (UndoPerform(&ctx) != 0) {
        }
    }
    void InsertObject(LoggingObject* object) { InsertText(&ctx, "\r", kReplaceAll, kInsert, object); }
    // One object stays in the text ("kept"), the other lives on in the undo step of its cut ("cut").
    void KeepOneObjectCutAnother() {
        Load({"abc"});
        Caret(0, 1);
        InsertObject(NewLoggingObject(&log, "kept"));
        InsertObject(NewLoggingObject(&log, "cut"));
        Select(0, 2, 0, 3);
        InsertText(&ctx, "", kReplaceAll, kInsert, nullptr);
    }
    void ExpectEachDestroyedOnce() {
        EXPECT_EQ(std::count(log.begin(), log.end(), "Destroy kept"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "Destroy cut"), 1);
        EXPECT_EQ(log.size(), 4u);
    }
};

TEST_F(Undo, HundredStepsLeaveNinetyNineAndUndoingThemAllGivesStepOne) {
    for (int step = 0; step < 100; ++step) Type("x");
    EXPECT_EQ(Doc()->undoCount, 99);
    UndoAll();
    EXPECT_EQ(ParTexts(), (Texts{"x"}));
    EXPECT_EQ(UndoPerform(&ctx), 0);
}

// A paste marks the deletion of the replaced selection as joined to the insertion after it.
TEST_F(Undo, JoinedStepsAreUndoneTogether) {
    Type("a");
    Type("b");
    UndoTop(Doc())->joined = 1;
    Type("c");
    EXPECT_EQ(UndoStepsLeft(Doc()), 2);
    EXPECT_EQ(UndoPerformJoined(&ctx), 1);
    EXPECT_EQ(ParTexts(), (Texts{"a"}));
    EXPECT_EQ(UndoStepsLeft(Doc()), 1);
    EXPECT_EQ(UndoPerformJoined(&ctx), 1);
    EXPECT_EQ(UndoPerformJoined(&ctx), 0);
    EXPECT_EQ(ParTexts(), (Texts{""}));
}

TEST_F(Undo, UndoRemovesTheTypedTextAndPutsTheCursorBack) {
    Load({"hello"});
    UndoClear(Doc());
    Caret(0, 2);
    Type("abc");
    EXPECT_EQ(ParTexts(), (Texts{"heabcllo"}));
    EXPECT_EQ(UndoPerform(&ctx), 1);
    EXPECT_EQ(ParTexts(), (Texts{"hello"}));
    EXPECT_EQ(Doc()->cursor.par, 0);
    EXPECT_EQ(Doc()->cursor.offset, 2);
}

TEST_F(Undo, UndoingADeletionOverThreeParagraphsBringsBackTheSameObject) {
    Load({"first", "mid", "last"});
    Caret(1, 1);
    auto* picture = NewLoggingObject(&log, "pic");
    InsertObject(picture);
    ASSERT_EQ(ParTexts(), (Texts{"first", "m\nid", "last"}));
    Select(0, 2, 2, 2);
    InsertText(&ctx, "", kReplaceAll, kInsert, nullptr);
    ASSERT_EQ(ParTexts(), (Texts{"fist"}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(UndoPerform(&ctx), 1);
    EXPECT_EQ(ParTexts(), (Texts{"first", "m\nid", "last"}));
    EXPECT_EQ(ParObjectAt(Par(1), 1), picture);
    EXPECT_TRUE(log.empty());
}

TEST_F(Undo, CutThenUndoGivesBackTheObjectWithoutDestroyingIt) {
    Load({"ab"});
    Caret(0, 1);
    auto* picture = NewLoggingObject(&log, "pic");
    InsertObject(picture);
    Select(0, 1, 0, 2);
    InsertText(&ctx, "", kReplaceAll, kInsert, nullptr);
    EXPECT_EQ(ParTexts(), (Texts{"ab"}));
    UndoPerform(&ctx);
    EXPECT_EQ(ParTexts(), (Texts{"a\nb"}));
    EXPECT_EQ(ParObjectAt(Par(0), 1), picture);
    EXPECT_TRUE(log.empty());
}

// A deleted object lives on in its undo step until the step goes; then it is released once.
TEST_F(Undo, DeletedObjectIsDetachedThenDestroyedOnceWhenItsStepGoes) {
    Load({"ab"});
    Caret(0, 1);
    InsertObject(NewLoggingObject(&log, "pic"));
    Select(0, 1, 0, 2);
    InsertText(&ctx, "", kReplaceAll, kInsert, nullptr);
    UndoClear(Doc());
    EXPECT_EQ(log, (Log{"Detach pic none", "Destroy pic"}));
    UndoClear(Doc());
    EXPECT_EQ(log.size(), 2u);
}

// Nothing can bring back an object that the undone step inserted.
TEST_F(Undo, UndoingAnInsertedObjectDestroysItOnce) {
    Load({"ab"});
    UndoClear(Doc());
    Caret(0, 1);
    InsertObject(NewLoggingObject(&log, "pic"));
    EXPECT_EQ(UndoPerform(&ctx), 1);
    EXPECT_EQ(ParTexts(), (Texts{"ab"}));
    EXPECT_EQ(log, (Log{"Detach pic none", "Destroy pic"}));
}

TEST_F(Undo, ClearingTheStackDestroysEveryObjectOnce) {
    Load({"abc"});
    Caret(0, 1);
    InsertObject(NewLoggingObject(&log, "one"));
    InsertObject(NewLoggingObject(&log, "two"));
    Select(0, 0, 0, 5);
    InsertText(&ctx, "", kReplaceAll, kInsert, nullptr);
    UndoClear(Doc());
    EXPECT_EQ(log, (Log{"Detach one none", "Destroy one", "Detach two none", "Destroy two"}));
}

// ClearAll frees the paragraphs and resets the document; the reset empties the stack.
TEST_F(Undo, ClearAllDestroysObjectsInTextAndStackOnce) {
    KeepOneObjectCutAnother();
    DocFreeAll(Doc());
    ResetDoc(&ctx, false);
    EXPECT_EQ(Doc()->undoCount, 0);
    EXPECT_EQ(ParTexts(), (Texts{""}));
    ExpectEachDestroyedOnce();
}

// Paragraphs deleted through the host's codes release their objects: detached and destroyed once.
TEST_F(Undo, ParagraphsDeletedByTheHostReleaseTheirObjects) {
    const auto set = [&](PropCode code, win::LPARAM value) {
        return MCTRCtlProc(control.get(), control->GetHwnd(), MSG_SET_PROP, static_cast<win::WPARAM>(code),
                           value);
    };
    const auto get = [&](PropCode code) {
        std::int16_t value = 0;
        return MCTRCtlProc(control.get(), control->GetHwnd(), MSG_GET_PROP, static_cast<win::WPARAM>(code),
                           reinterpret_cast<win::LPARAM>(&value));
    };
    struct Case {
        const char* name;
        std::function<void()> remove;
    };
    const Case cases[] = {
        {"delPar", [&] { EXPECT_EQ(set(PropCode::delPar, 1), 0); }},
        {"DPtoParF",
         [&] {
             EXPECT_EQ(set(PropCode::dpText, reinterpret_cast<win::LPARAM>("{\\rtf1 new}")), 0);
             EXPECT_EQ(set(PropCode::DPtoParF, 1), 0);
         }},
        {"ClearAll", [&] { EXPECT_EQ(get(PropCode::ClearAll), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        log.clear();
        Load({"zero", "one", "two"});
        Caret(1, 1);
        InsertObject(NewLoggingObject(&log, "held"));
        UndoClear(Doc());  // the stack holds no step that names the object
        c.remove();
        EXPECT_EQ(std::count(log.begin(), log.end(), "Destroy held"), 1) << ::testing::PrintToString(log);
    }
}

TEST_F(Undo, DestroyingTheWindowDestroysObjectsInTextAndStackOnce) {
    KeepOneObjectCutAnother();
    ContextRelease(&ctx);
    control.reset();
    ExpectEachDestroyedOnce();
}

TEST_F(Undo, TypeFoldAndUndoEverythingGivesTheOriginalDocument) {
    Load({"A", "H", "B"});
    Hide(1, 0, 1, 1);
    UndoClear(Doc());
    Caret(0, 1);
    Type("x");
    UndoRecordMark(&ctx, 0);
    control->Block().ShowHidden = 0;
    FoldDocument(&ctx);
    ASSERT_EQ(ParTexts(), (Texts{"Ax", "\nB"}));

    control->Props().DataChanged = 0;
    EXPECT_EQ(UndoPerform(&ctx), 1);
    EXPECT_EQ(ParTexts(), (Texts{"Ax", "H", "B"}));
    EXPECT_EQ(control->Block().ShowHidden, 1);
    EXPECT_EQ(control->Props().DataChanged, 0);  // showing hidden text again is no change of the document
    UndoAll();
    EXPECT_EQ(ParTexts(), (Texts{"A", "H", "B"}));
}

// A table inserted or deleted whole undoes as a step of its own, and never stretches an older step
// over its paragraphs; a conversion has no step and leaves none of the older ones.
TEST_F(Undo, TableInsertConvertAndDeleteUndoToTheDocumentBefore) {
    const Texts original{"abc", "p1", "p2", "p3", "p4", "p5", "p6"};
    struct Case {
        const char* name;
        int selectedTo;  // the selection runs from paragraph 1 to this one, a caret at 0
        std::int16_t (*operation)(CallContext*);
    };
    const Case cases[] = {
        {"insert", 0, [](CallContext* c) { return TableInsert(c, 2, 3); }},
        {"convert", 3, [](CallContext* c) { return TableConvertSel(c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Load({"abc"});
        for (int i = 1; i <= 6; ++i) {
            ASSERT_EQ(SplitPar(&ctx, i - 1, POS_END), 0);
            Caret(i, 0);
            Type(("p" + std::to_string(i)).c_str());
        }
        ASSERT_EQ(ParTexts(), original);
        UndoClear(Doc());
        Select(1, 0, std::max(1, c.selectedTo), 0);
        ASSERT_EQ(c.operation(&ctx), kTableOpDone);
        ASSERT_GE(Par(1)->tableId, 0);
        if (c.selectedTo > 0) {
            EXPECT_EQ(UndoPerformJoined(&ctx), 0);
            EXPECT_EQ(ParTexts(), original);
            EXPECT_GE(Par(1)->tableId, 0);
            continue;
        }
        EXPECT_EQ(UndoPerformJoined(&ctx), 1);
        EXPECT_EQ(ParTexts(), original);
        for (std::int32_t i = 0; i < Doc()->parCount; ++i) EXPECT_EQ(Par(i)->tableId, -1) << i;
    }
    // A whole table deleted comes back with its text; undoing on takes the table away again.
    Caret(1, 0);
    ASSERT_EQ(TableInsert(&ctx, 1, 2), kTableOpDone);
    Caret(1, 0);
    Type("x");
    Select(1, 0, 2, 0);
    ASSERT_EQ(TableDeleteRows(&ctx), kTableOpDone);
    ASSERT_EQ(ParTexts(), original);
    EXPECT_EQ(UndoPerformJoined(&ctx), 1);
    EXPECT_EQ(ParTexts(), (Texts{"abc", "x", "", "p1", "p2", "p3", "p4", "p5", "p6"}));
    EXPECT_EQ(Par(1)->tableId, 0);
    while (UndoPerformJoined(&ctx) != 0) {
    }
    EXPECT_EQ(ParTexts(), original);
}

TEST_F(Undo, TableChangesWithoutAStepOfTheirOwnLeaveNoStaleStep) {
    Load({"abc", "p1"});
    Caret(1, 0);
    ASSERT_EQ(TableInsert(&ctx, 1, 2), kTableOpDone);
    Caret(1, 0);
    Type("typed");
    ASSERT_EQ(TableInsertRow(&ctx, Par(1)->table, 0), kTableOpDone);
    const Texts after = ParTexts();
    // The steps before the new row name places that moved: none is left to undo wrongly.
    EXPECT_EQ(UndoPerformJoined(&ctx), 0);
    EXPECT_EQ(ParTexts(), after);
}

TEST_F(Undo, AJoinRefusedAtTheParagraphLimitUndoesWithoutAnExtraParagraph) {
    const std::string a(20000, 'a');
    const std::string b(20000, 'b');
    Load({a, b});
    UndoClear(Doc());
    const auto same = [&](const Texts& wanted) { return ParTexts() == wanted; };
    // Backspace at the start of the second paragraph: refused, and no step is left.
    Caret(1, 0);
    InsertText(&ctx, "", kReplaceAll, kDeleteBackward, nullptr);
    EXPECT_TRUE(same({a, b}));
    EXPECT_EQ(Doc()->undoCount, 0);
    // Text typed over the break: the break stays, and undoing gives the two paragraphs back.
    Select(0, 19000, 1, 10);
    Type("x");
    EXPECT_TRUE(same({a.substr(0, 19000) + "x", b.substr(10)})) << Doc()->parCount;
    EXPECT_EQ(UndoPerformJoined(&ctx), 1);
    EXPECT_EQ(Doc()->undoCount, 0);
    EXPECT_TRUE(same({a, b})) << Doc()->parCount << " " << Par(0)->length << " " << Par(1)->length;
}

TEST_F(Undo, UndoingAnUnfoldFoldsAgain) {
    Load({"aHb"});
    Hide(0, 1, 0, 2);
    UndoClear(Doc());
    control->Block().ShowHidden = 0;
    FoldDocument(&ctx);
    UndoRecordMark(&ctx, -1);
    control->Block().ShowHidden = 1;
    UnfoldDocument(&ctx);
    ASSERT_EQ(ParTexts(), (Texts{"aHb"}));
    EXPECT_EQ(UndoPerform(&ctx), 1);
    EXPECT_EQ(ParTexts(), (Texts{"a\nb"}));
    EXPECT_EQ(control->Block().ShowHidden, 0);
}

// Edits whose undo once left the text or its tables changed: an Enter in a table's first paragraph
// (which takes the text before it out of the table), a delete or backspace at a table's edge, a
// join of folded stretches undone after unfolding, a delete over two neighbouring tables of one
// cell, whose marks alone cannot tell them apart, a delete from inside a table's first paragraph
// to the next table, which leaves that table without its other rows, and text typed behind the fold's
// character that stands in the empty paragraph after a wholly hidden one (the empty paragraph's own
// format waits behind that character), and text typed while folded into a cell that a table inserted
// inside hidden text gave the hidden format (it stays shown: hidden, a later unfold's undo would fold
// it away from the places the older steps name), and an Enter in front of the fold's character that
// a hidden paragraph left at the start of the hidden cell behind it (unfolded, the paragraph comes back
// where the character now stands, inside the cell; folding it again must give it back its own format),
// and the same in front of the fold's character that a cell's hidden last paragraph left at the start
// of the next cell (unfolded between that cell's paragraphs, it is one of them), and a table deleted
// while the hidden last paragraph of its last cell was folded behind it (unfolded, that paragraph
// stands outside tables), and two Enters at the start of a table at the document's start (the first
// puts a paragraph in front of the table, the second one in its cell: two steps, since undoing them
// as one would delete across the table's edge), and text typed in front of the fold's character that a
// cell's hidden last paragraph left at the start of the next cell (folding it again joins the typed
// text to that cell's paragraph, which then stands in the next cell), or behind the table when that
// cell is the table's last (folding it again joins that paragraph to the one behind the table), and a
// delete at the end of a table's last paragraph that removes the document's empty last paragraph
// behind it (it comes back outside the table, with its own format, not as a new table with the marks
// of the one it left),
// and an Enter in front of the fold's character that a table of one hidden cell left in the first
// cell of the table behind it (unfolded, the paragraph joins that cell rather than open a table of
// its own inside the other), or text typed in front of that character (folding again joins the
// paragraph of one table to the first of the next), and a join of two folds' characters that each
// stand in an empty paragraph (the joined paragraph keeps the second one's values behind its text, and
// undone, each gets its own back).
// The tables stay whole at every step, and undoing everything gives the document back.
TEST_F(Undo, EditsAtTableEdgesAndInFoldedTextUndoExactly) {
    enum Edit {
        kEnterInFirstCell,
        kDeleteBehindTable,
        kBackspaceBetweenTables,
        kJoinWhileFolded,
        kDeleteTwoTablesOfOneCell,
        kDeleteFromAFirstParagraphToTheNextTable,
        kTypeBehindTheFoldOfAWholeParagraph,
        kTypeWhileFoldedWhereTheFormatIsHidden,
        kEnterBeforeTheFoldOfAParagraphInFrontOfATable,
        kEnterBeforeTheFoldOfACellsLastParagraph,
        kDeleteATableWhoseLastParagraphIsFolded,
        kEnterTwiceAtATablesStart,
        kTypeBeforeTheFoldOfACellsLastParagraph,
        kDeleteTheEmptyLastParagraphBehindATable,
        kEnterBeforeTheFoldOfATableOfOneCell,
        kTypeBeforeTheFoldOfATablesLastParagraph,
        kTypeBeforeTheFoldOfATableOfOneCell,
        kJoinTwoFoldsOfWholeParagraphs,
        kEditCount
    };
    const auto prop = [this](PropCode code, win::LPARAM value) {
        return MCTRCtlProc(control.get(), control->GetHwnd(), MSG_SET_PROP, static_cast<win::WPARAM>(code),
                           value);
    };
    // A table of rows x cells in the empty paragraph; the cell at paragraph `at` gets the text, then
    // the paragraph "xy" hidden.
    const auto HiddenLastParagraphInCell = [&](std::int16_t rows, std::int16_t cells, std::int32_t at,
                                               const char* text) {
        CursorMoveTo(&ctx, 2, 0, 0, 1, 0);
        ASSERT_EQ(TableInsert(&ctx, rows, cells), kTableOpDone);
        CursorMoveTo(&ctx, at, 0, 0, 1, 0);
        Type(text);
        MCTRCtlProc(control.get(), control->GetHwnd(), win::WM_CHAR, 13, 0x1C0001);
        Type("xy");
        CursorMoveTo(&ctx, at + 1, 0, 1, 1, 0);
        prop(PropCode::FontHidden, -1);
    };
    for (int e = 0; e < kEditCount; ++e) {
        const Edit edit = static_cast<Edit>(e);
        SCOPED_TRACE(edit);
        Reset();
        prop(PropCode::ShowHidden, -1);
        Load({"first paragraph", "second", "", "fourth and last"});
        if (edit == kEnterInFirstCell) {
            Select(0, 0, 1, 0);
            ASSERT_EQ(TableConvertSel(&ctx), kTableOpDone);
        } else if (edit == kDeleteBehindTable) {
            Select(1, 0, 2, 0);
            ASSERT_EQ(TableConvertSel(&ctx), kTableOpDone);
        } else if (edit == kBackspaceBetweenTables || edit == kDeleteTwoTablesOfOneCell) {
            Caret(1, 2);
            ASSERT_EQ(TableInsert(&ctx, 1, 1), kTableOpDone);
            Caret(1, 2);
            ASSERT_EQ(TableInsert(&ctx, 1, 1), kTableOpDone);
            Caret(1, 0);
            Type("x");
        } else if (edit == kDeleteFromAFirstParagraphToTheNextTable) {
            // A table of two rows, "ab" over "cd", and a table of one cell behind it.
            Caret(2, 0);
            ASSERT_EQ(TableInsert(&ctx, 2, 1), kTableOpDone);
            Caret(2, 0);
            Type("ab");
            Caret(3, 0);
            Type("cd");
            Caret(5, 0);
            ASSERT_EQ(TableInsert(&ctx, 1, 1), kTableOpDone);
        } else if (edit == kTypeBehindTheFoldOfAWholeParagraph) {
            // "second" underlined and hidden whole, so that folding moves it into the empty paragraph.
            Select(1, 0, 1, 6);
            prop(PropCode::FontUnder, 1);
            prop(PropCode::FontHidden, -1);
        } else if (edit == kTypeWhileFoldedWhereTheFormatIsHidden) {
            Hide(0, 6, 1, 3);
            CursorMoveTo(&ctx, 0, 7, 0, 1, 0);
            ASSERT_EQ(TableInsert(&ctx, 1, 1), kTableOpDone);
        } else if (edit == kEnterTwiceAtATablesStart) {
            // "first paragraph" hidden whole, in front of "second" made a table.
            Hide(0, 0, 0, 15);
            CursorMoveTo(&ctx, 1, 0, 0, 1, 0);
            CursorMoveTo(&ctx, 2, 0, 1, 1, 0);
            ASSERT_EQ(TableConvertSel(&ctx), kTableOpDone);
        } else if (edit == kEnterBeforeTheFoldOfAParagraphInFrontOfATable) {
            // A cell in the empty paragraph; "second" and the cell hidden, as a drag selects them.
            Hide(0, 6, 1, 3);
            CursorMoveTo(&ctx, 2, 0, 0, 1, 0);
            ASSERT_EQ(TableInsert(&ctx, 1, 1), kTableOpDone);
            CursorMoveTo(&ctx, 1, 0, 0, 1, 0);
            CursorMoveTo(&ctx, 3, 0, 1, 1, 0);
            prop(PropCode::FontHidden, -1);
        } else if (edit == kEnterBeforeTheFoldOfACellsLastParagraph ||
                   edit == kTypeBeforeTheFoldOfACellsLastParagraph) {
            // Two cells, the first holding "H1" and a hidden "xy".
            HiddenLastParagraphInCell(1, 2, 2, "H1");
            ASSERT_EQ(ParTexts(),
                      (Texts{"first paragraph", "second", "H1", "xy", "", "", "fourth and last"}));
        } else if (edit == kDeleteATableWhoseLastParagraphIsFolded) {
            // Two rows, the second holding "H2" and a hidden "xy".
            HiddenLastParagraphInCell(2, 1, 3, "H2");
            ASSERT_EQ(ParTexts(),
                      (Texts{"first paragraph", "second", "", "H2", "xy", "", "fourth and last"}));
        } else if (edit == kJoinTwoFoldsOfWholeParagraphs) {
            // "first paragraph" and "second" hidden whole, an empty paragraph behind each, the first
            // typed with the hidden format.
            Hide(0, 0, 0, 15);
            CursorMoveTo(&ctx, 0, 15, 0, 1, 0);
            MCTRCtlProc(control.get(), control->GetHwnd(), win::WM_CHAR, 13, 0x1C0001);
            Hide(2, 0, 2, 6);
        } else if (edit == kEnterBeforeTheFoldOfATableOfOneCell ||
                   edit == kTypeBeforeTheFoldOfATableOfOneCell) {
            // "second" a hidden cell of its own, in front of a table of two rows.
            CursorMoveTo(&ctx, 1, 0, 0, 1, 0);
            CursorMoveTo(&ctx, 2, 0, 1, 1, 0);
            ASSERT_EQ(TableConvertSel(&ctx), kTableOpDone);
            CursorMoveTo(&ctx, 2, 0, 0, 1, 0);
            ASSERT_EQ(TableInsert(&ctx, 2, 1), kTableOpDone);
            CursorMoveTo(&ctx, 1, 0, 0, 1, 0);
            CursorMoveTo(&ctx, 1, 6, 1, 1, 0);
            prop(PropCode::FontHidden, -1);
            ASSERT_EQ(ParTexts(), (Texts{"first paragraph", "second", "", "", "", "fourth and last"}));
        } else if (edit == kDeleteTheEmptyLastParagraphBehindATable) {
            // "fourth and last" made a cell, with an indented empty paragraph behind it.
            CursorMoveTo(&ctx, 3, 15, 0, 1, 0);
            MCTRCtlProc(control.get(), control->GetHwnd(), win::WM_CHAR, 13, 0x1C0001);
            prop(PropCode::LeftIndent, 300);
            CursorMoveTo(&ctx, 3, 0, 0, 1, 0);
            CursorMoveTo(&ctx, 4, 0, 1, 1, 0);
            ASSERT_EQ(TableConvertSel(&ctx), kTableOpDone);
        } else if (edit == kTypeBeforeTheFoldOfATablesLastParagraph) {
            // One cell, holding "H1" and a hidden "xy".
            HiddenLastParagraphInCell(1, 1, 2, "H1");
            ASSERT_EQ(ParTexts(), (Texts{"first paragraph", "second", "H1", "xy", "", "fourth and last"}));
        } else {
            Hide(0, 6, 1, 3);
        }
        UndoClear(Doc());
        ASSERT_EQ(TableLinkFault(Doc()), "");
        const std::vector<std::string> before = DocRecords(Doc());
        if (edit == kEnterInFirstCell) {
            Caret(0, 3);
            MCTRCtlProc(control.get(), control->GetHwnd(), win::WM_CHAR, 13, 0x1C0001);
        } else if (edit == kDeleteBehindTable) {
            Caret(1, Par(1)->length);
            InsertText(&ctx, "", kReplaceAll, kDeleteForward, nullptr);
        } else if (edit == kBackspaceBetweenTables) {
            Caret(2, 0);
            InsertText(&ctx, "", kReplaceAll, kDeleteBackward, nullptr);
        } else if (edit == kDeleteTwoTablesOfOneCell) {
            Select(0, 5, 3, 2);
            InsertText(&ctx, "", kReplaceAll, kInsert, nullptr);
        } else if (edit == kDeleteFromAFirstParagraphToTheNextTable) {
            Select(2, 1, 5, 0);
            InsertText(&ctx, "", kReplaceAll, kInsert, nullptr);
        } else if (edit == kTypeBehindTheFoldOfAWholeParagraph) {
            prop(PropCode::ShowHidden, 0);
            ASSERT_EQ(ParTexts(), (Texts{"first paragraph", "\n", "fourth and last"}));
            Caret(1, 1);
            Type("n");
        } else if (edit == kTypeWhileFoldedWhereTheFormatIsHidden) {
            prop(PropCode::ShowHidden, 0);
            // Into the empty cell, the caret placed as a click places it.
            CursorMoveTo(&ctx, 0, 0, 0, 1, 0);
            Type("rrrrr");
            EXPECT_EQ(FontAt(Doc()->fonts, RunsValueAt(&Par(0)->fontRuns, 0)).hidden, 0);
            Select(0, 3, 1, 3);
            InsertText(&ctx, "", kReplaceAll, kInsert, nullptr);
            prop(PropCode::ShowHidden, -1);
        } else if (edit == kEnterBeforeTheFoldOfAParagraphInFrontOfATable) {
            prop(PropCode::ShowHidden, 0);
            ASSERT_EQ(ParTexts(), (Texts{"first \n", "\n", "", "fourth and last"}));
            CursorMoveTo(&ctx, 1, 0, 0, 1, 0);
            MCTRCtlProc(control.get(), control->GetHwnd(), win::WM_CHAR, 13, 0x1C0001);
            prop(PropCode::ShowHidden, -1);
            EXPECT_EQ(ParTexts(), (Texts{"first paragraph", "", "second", "", "", "fourth and last"}));
        } else if (edit == kEnterBeforeTheFoldOfACellsLastParagraph) {
            prop(PropCode::ShowHidden, 0);
            ASSERT_EQ(ParTexts(), (Texts{"first paragraph", "second", "H1", "\n", "", "fourth and last"}));
            CursorMoveTo(&ctx, 3, 0, 0, 1, 0);
            MCTRCtlProc(control.get(), control->GetHwnd(), win::WM_CHAR, 13, 0x1C0001);
            prop(PropCode::ShowHidden, -1);
            ASSERT_EQ(ParTexts(),
                      (Texts{"first paragraph", "second", "H1", "", "xy", "", "", "fourth and last"}));
            EXPECT_EQ(Par(4)->table, Par(3)->table);
            EXPECT_EQ(Par(4)->cell, 1);
        } else if (edit == kEnterTwiceAtATablesStart) {
            // Folded, the hidden first paragraph stands in the table's first paragraph.
            prop(PropCode::ShowHidden, 0);
            ASSERT_EQ(ParTexts(), (Texts{"\nsecond", "", "fourth and last"}));
            CursorMoveTo(&ctx, 0, 0, 0, 1, 0);
            MCTRCtlProc(control.get(), control->GetHwnd(), win::WM_CHAR, 13, 0x1C0001);
            MCTRCtlProc(control.get(), control->GetHwnd(), win::WM_CHAR, 13, 0x1C0001);
            ASSERT_EQ(ParTexts(), (Texts{"", "", "\nsecond", "", "fourth and last"}));
            EXPECT_EQ(Par(0)->table, nullptr);
            EXPECT_EQ(Par(1)->table, Par(2)->table);
            prop(PropCode::ShowHidden, -1);
        } else if (edit == kTypeBeforeTheFoldOfACellsLastParagraph ||
                   edit == kTypeBeforeTheFoldOfATablesLastParagraph) {
            // With two cells the fold's character stands in the second cell, with one behind the table.
            const bool twoCells = edit == kTypeBeforeTheFoldOfACellsLastParagraph;
            prop(PropCode::ShowHidden, 0);
            CursorMoveTo(&ctx, 3, 0, 0, 1, 0);
            Type("ab");
            ASSERT_EQ(ParTexts(),
                      (twoCells ? Texts{"first paragraph", "second", "H1", "ab\n", "", "fourth and last"}
                                : Texts{"first paragraph", "second", "H1", "ab\n", "fourth and last"}));
            prop(PropCode::ShowHidden, -1);
            ASSERT_EQ(ParTexts(),
                      (twoCells ? Texts{"first paragraph", "second", "H1", "abxy", "", "", "fourth and last"}
                                : Texts{"first paragraph", "second", "H1", "abxy", "", "fourth and last"}));
        } else if (edit == kDeleteATableWhoseLastParagraphIsFolded) {
            prop(PropCode::ShowHidden, 0);
            ASSERT_EQ(ParTexts(), (Texts{"first paragraph", "second", "", "H2", "\n", "fourth and last"}));
            Select(2, 0, 3, 0);
            ASSERT_EQ(TableDeleteRows(&ctx), kTableOpDone);
            prop(PropCode::ShowHidden, -1);
            ASSERT_EQ(ParTexts(), (Texts{"first paragraph", "second", "xy", "", "fourth and last"}));
            EXPECT_EQ(Par(2)->tableId, -1);
        } else if (edit == kJoinTwoFoldsOfWholeParagraphs) {
            prop(PropCode::ShowHidden, 0);
            ASSERT_EQ(ParTexts(), (Texts{"\n", "\n", "fourth and last"}));
            CursorMoveTo(&ctx, 0, 1, 0, 1, 0);
            InsertText(&ctx, "", kReplaceAll, kDeleteForward, nullptr);
            ASSERT_EQ(ParTexts(), (Texts{"\n\n", "fourth and last"}));
        } else if (edit == kTypeBeforeTheFoldOfATableOfOneCell) {
            prop(PropCode::ShowHidden, 0);
            CursorMoveTo(&ctx, 1, 0, 0, 1, 0);
            Type("ab");
            prop(PropCode::ShowHidden, -1);
            // The typed text goes with the paragraph the character stood for, in its own table again.
            ASSERT_EQ(ParTexts(), (Texts{"first paragraph", "absecond", "", "", "", "fourth and last"}));
            EXPECT_NE(Par(1)->table, Par(2)->table);
        } else if (edit == kEnterBeforeTheFoldOfATableOfOneCell) {
            prop(PropCode::ShowHidden, 0);
            ASSERT_EQ(ParTexts(), (Texts{"first paragraph", "\n", "", "", "fourth and last"}));
            CursorMoveTo(&ctx, 1, 0, 0, 1, 0);
            MCTRCtlProc(control.get(), control->GetHwnd(), win::WM_CHAR, 13, 0x1C0001);
            prop(PropCode::ShowHidden, -1);
            ASSERT_EQ(ParTexts(), (Texts{"first paragraph", "", "second", "", "", "", "fourth and last"}));
            EXPECT_EQ(Par(2)->table, Par(1)->table);
        } else if (edit == kDeleteTheEmptyLastParagraphBehindATable) {
            CursorMoveTo(&ctx, 3, 15, 0, 1, 0);
            InsertText(&ctx, "", kReplaceAll, kDeleteForward, nullptr);
            ASSERT_EQ(ParTexts(), (Texts{"first paragraph", "second", "", "fourth and last"}));
            EXPECT_NE(Par(3)->table, nullptr);
        } else {
            prop(PropCode::ShowHidden, 0);
            Caret(0, Par(0)->length);
            InsertText(&ctx, "", kReplaceAll, kDeleteForward, nullptr);
            prop(PropCode::ShowHidden, -1);
        }
        EXPECT_EQ(TableLinkFault(Doc()), "");
        while (UndoStepsLeft(Doc()) > 0) ASSERT_EQ(prop(PropCode::UnDoAction, 1), 0);
        EXPECT_EQ(FirstDifference(DocRecords(Doc()), before), "");
        EXPECT_EQ(TableLinkFault(Doc()), "");
    }
}

// A fold that no marker announced makes the older steps' positions stale: they are dropped.
TEST_F(Undo, FoldWithoutMarkerDropsTheStaleSteps) {
    Load({"aHb"});
    Hide(0, 1, 0, 2);
    Caret(0, 3);
    Type("z");
    ASSERT_GT(Doc()->undoCount, 0);
    FoldDocument(&ctx);
    EXPECT_EQ(Doc()->undoCount, 0);
}

// Formats that only undo steps and folded text still use survive compaction under their new numbers.
TEST_F(Undo, CompactionRenumbersTheFormatsOfUndoStepsAndFoldedText) {
    Load({"abc", "hid"});
    for (int height = 30; height < 36; ++height) {
        FontRecord unused = FontAt(Doc()->fonts, 0);
        unused.height = height;
        FindOrAddFont(Doc(), unused, -1, -1);
    }
    Select(0, 0, 0, 3);
    CurFontSetBold(&ctx, 1);
    Hide(1, 0, 1, 3);
    FoldDocument(&ctx);
    Select(0, 0, 0, 3);
    InsertText(&ctx, "", kReplaceAll, kInsert, nullptr);
    ASSERT_EQ(ParTexts(), (Texts{"", "\n"}));
    CompactFontTable(Doc(), false);

    UndoPerform(&ctx);
    ASSERT_EQ(ParTexts(), (Texts{"abc", "\n"}));
    EXPECT_EQ(FontAt(Doc()->fonts, RunsValueAt(&Par(0)->fontRuns, 1)).bold, 1);
    UnfoldDocument(&ctx);
    ASSERT_EQ(ParTexts(), (Texts{"abc", "hid"}));
    EXPECT_EQ(FontAt(Doc()->fonts, RunsValueAt(&Par(1)->fontRuns, 1)).hidden, kHiddenText);
}

}  // namespace
