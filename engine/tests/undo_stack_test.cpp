/*
 * Checks the undo stack's bookkeeping directly, without ever performing an undo. SetUp binds the
 * call context to a fresh test document, so every recording call (UndoRecordSpan, UndoRecordSel,
 * UndoRecordMark) writes to that document's stack. Objects come from NewLoggingObject and append
 * Detach and Destroy lines to the shared log, so tests can count releases when steps fall off the
 * stack or are cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/call_context.h"
#include "engine/fragment_object.h"
#include "engine/paragraph.h"
#include "engine/tests/logging_object.h"
#include "engine/tests/test_document.h"
#include "engine/undo.h"

namespace {

using Log = std::vector<std::string>;

class UndoStack : public testing::Test {
  protected:
    void SetUp() override { ContextFromDoc(&context, doc.get()); }

    // A step whose fragment carries one object, named after the step.
    void PushStepWithObject(int step) {
        const std::string name = "obj" + std::to_string(step);
        AddPar(doc.get(), "\n", {NewLoggingObject(&log, name.c_str())});
        const std::int32_t last = doc->parCount - 1;
        // Start and end are both the newly added last paragraph, so step n records paragraph n-1;
        // step 100 gives start.par 99.
        UndoRecordSpan(&context, last, last, 0, 1);
    }

    Log log;
    DocPtr doc = NewTestDoc();
    CallContext context;
};

TEST_F(UndoStack, KeepsTheLastNinetyNineStepsAndDestroysWhatFallsOff) {
    for (int step = 1; step <= 100; ++step) PushStepWithObject(step);
    // The stack keeps 99 steps, so the 100th push drops the oldest step and releases obj1.
    EXPECT_EQ(doc->undoCount, 99);
    EXPECT_EQ(log, (Log{"Detach obj1 none", "Destroy obj1"}));
    // Slot 1 is now the second step, the top the hundredth.
    EXPECT_EQ(doc->undoStack[1].start.par, 1);
    EXPECT_EQ(UndoTop(doc.get())->start.par, 99);
    UndoClear(doc.get());
    EXPECT_EQ(doc->undoCount, 0);
    // Clearing releases the 99 remaining objects, giving 100 objects with one Detach and one
    // Destroy each, 200 lines.
    EXPECT_EQ(log.size(), 200u);  // every object detached and destroyed exactly once
}

TEST_F(UndoStack, RecordedStepKeepsRangeCursorAndReplacedText) {
    AddPar(doc.get(), "hello world");
    doc->cursor = TextPos{0, 7, 0};
    // Offsets 6 to 11 of "hello world" cover "world"; the cursor at 7 is stored separately.
    UndoRecordSpan(&context, 0, 0, 6, 11);
    const UndoRecord* top = UndoTop(doc.get());
    EXPECT_EQ(top->kind, kUndoEdit);
    EXPECT_EQ(top->start.offset, 6);
    EXPECT_EQ(top->end.offset, 11);
    EXPECT_EQ(top->cursor.offset, 7);
    ASSERT_NE(top->fragment, nullptr);
    EXPECT_EQ(ParText(top->fragment->paragraph), "world");
}

TEST_F(UndoStack, SelectionStepCoversTheSelectionOrAGivenLength) {
    AddPar(doc.get(), "abcdef");
    AddPar(doc.get(), "ghi");
    doc->selStart = TextPos{0, 2, 0};
    doc->selEnd = TextPos{1, 1, 0};
    // -1 takes the document's selection: from paragraph 0, offset 2 to paragraph 1, offset 1, so
    // the second fragment paragraph holds one character.
    UndoRecordSel(&context, -1);
    EXPECT_EQ(UndoTop(doc.get())->end.par, 1);
    EXPECT_EQ(UndoTop(doc.get())->fragment->next->paragraph->length, 1);
    // A length of 3 from the selection start at offset 2 stays in paragraph 0 and covers "cde".
    UndoRecordSel(&context, 3);
    EXPECT_EQ(UndoTop(doc.get())->end.par, 0);
    EXPECT_EQ(ParText(UndoTop(doc.get())->fragment->paragraph), "cde");
}

TEST_F(UndoStack, EmptyRangeIsAStepWithoutFragment) {
    AddPar(doc.get(), "abc");
    UndoRecordSpan(&context, 0, 0, 1, 1);
    EXPECT_EQ(doc->undoCount, 1);
    EXPECT_EQ(UndoTop(doc.get())->fragment, nullptr);
}

TEST_F(UndoStack, FoldMarkersTellWhichWayTheDocumentWent) {
    AddPar(doc.get(), "abc");
    doc->cursor = TextPos{0, 2, 0};
    // Argument 0 records a folded marker and -1 an unfolded one; both collapse to the cursor
    // offset.
    EXPECT_EQ(UndoRecordMark(&context, 0)->kind, kUndoFolded);
    EXPECT_EQ(UndoRecordMark(&context, -1)->kind, kUndoUnfolded);
    const UndoRecord* top = UndoTop(doc.get());
    EXPECT_EQ(top->start.offset, 2);
    EXPECT_EQ(top->end.offset, 2);
    EXPECT_EQ(top->fragment, nullptr);
}

TEST_F(UndoStack, PopStopsAtZero) {
    AddPar(doc.get(), "abc");
    UndoRecordSpan(&context, 0, 0, 0, 0);
    EXPECT_EQ(UndoPop(doc.get()), &doc->undoStack[0]);
    // Popping an empty stack returns slot 0 again and leaves the count at 0.
    EXPECT_EQ(UndoPop(doc.get()), &doc->undoStack[0]);
    EXPECT_EQ(doc->undoCount, 0);
}

TEST_F(UndoStack, NothingIsRecordedWhileAnUndoRuns) {
    AddPar(doc.get(), "abc");
    doc->undoInProgress = 1;
    EXPECT_EQ(UndoPush(doc.get()), nullptr);
    UndoRecordSpan(&context, 0, 0, 0, 2);
    EXPECT_EQ(UndoRecordMark(&context, 0), nullptr);
    EXPECT_EQ(doc->undoCount, 0);
    EXPECT_EQ(DocPar(doc.get(), 0)->length, 3);
    doc->undoInProgress = 0;
}

}  // namespace
