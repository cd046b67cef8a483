// What a host's requests leave for undo: operations that move paragraphs without a step of their own
// (the scratch paragraph's delPar, DPAdd and DPtoParF, a conversion into a table, hiding while folded)
// leave no older step behind to edit the wrong text, objects and folded text stay in the text they
// belong to, and format changes are no steps of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/cursor.h"
#include "engine/engine_block.h"
#include "engine/engine_entry.h"
#include "engine/par_objects.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/table_ops.h"
#include "engine/tests/doc_records.h"
#include "engine/tests/fold_fixture.h"
#include "engine/tests/logging_object.h"
#include "platform/win/keyboard.h"
#include "platform/win/types.h"

namespace {

using Texts = std::vector<std::string>;

class HostEditUndo : public FoldTest {
  protected:
    win::LONG Message(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
        return MCTRCtlProc(control.get(), control->GetHwnd(), message, wParam, lParam);
    }
    win::LONG SetProp(PropCode code, win::LPARAM value) {
        return Message(MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
    }
    win::LONG SetText(PropCode code, const char* text) {
        return SetProp(code, reinterpret_cast<win::LPARAM>(text));
    }
    std::int16_t Short(PropCode code) {
        std::int16_t value = 0;
        Message(MSG_GET_PROP, static_cast<win::WPARAM>(code), reinterpret_cast<win::LPARAM>(&value));
        return value;
    }
    // Undoes every step the host can reach, as repeated UnDoAction 1 does.
    void UndoAll() {
        while (Short(PropCode::UnDoAction) > 0) ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
    }
    int ObjectsIn(int par) {
        int count = 0;
        for (std::int32_t offset = 0; offset < Par(par)->length; ++offset)
            count += ParObjectAt(Par(par), offset) != nullptr ? 1 : 0;
        return count;
    }
    // "first" and "second" with hidden text folded, the caret at the end of "first" and the host
    // asking for hidden text there.
    void AskForHiddenTextAtTheFoldedParagraphsEnd() {
        SetProp(PropCode::ShowHidden, -1);
        Load({"first", "second"});
        SetProp(PropCode::ShowHidden, 0);
        CursorMoveTo(&ctx, 0, 5, 0, 1, 0);
        ASSERT_EQ(SetProp(PropCode::FontHidden, -1), 0);
    }
    std::size_t Destroyed(const char* name) {
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), std::string("Destroy ") + name));
    }
};

// An object inserted into "ab" and folded hidden text, each in a selection turned into a table: the
// object stays bound in its cell and the folded text comes back whole when shown; the conversion
// is no step, so nothing older is left to undo across the paragraphs it split.
TEST_F(HostEditUndo, ConvertingToATableKeepsObjectsAndFoldedText) {
    Load({"ab", "cd"});
    Caret(0, 1);
    ASSERT_EQ(Message(MSG_INSERT_OBJECT, 0, reinterpret_cast<win::LPARAM>(NewLoggingObject(&log, "pic"))), 0);
    Select(0, 0, 1, 2);
    ASSERT_EQ(TableConvertSel(&ctx), kTableOpDone);
    EXPECT_EQ(ParTexts(), (Texts{"a\nb", "cd"}));
    EXPECT_EQ(ObjectsIn(0), 1);
    EXPECT_EQ(Short(PropCode::UnDoAction), 0);
    EXPECT_EQ(Destroyed("pic"), 0u);

    Reset();
    SetProp(PropCode::ShowHidden, -1);
    Load({"first paragraph", "second"});
    Hide(0, 6, 0, 14);
    SetProp(PropCode::ShowHidden, 0);
    ASSERT_EQ(ParTexts(), (Texts{"first \nh", "second"}));
    Select(0, 4, 1, 1);
    ASSERT_EQ(TableConvertSel(&ctx), kTableOpDone);
    SetProp(PropCode::ShowHidden, -1);
    EXPECT_EQ(ParTexts(), (Texts{"first paragraph", "second"}));
    EXPECT_EQ(Short(PropCode::UnDoAction), 1);  // only the unfold
}

// Typing in paragraph 2 of four, then a paragraph deleted, added or replaced by number: the older
// steps named places that moved, so none is left, and the text stays as the host made it.
TEST_F(HostEditUndo, ScratchParagraphOperationsLeaveNoStaleStep) {
    struct Case {
        PropCode code;
        Texts after;
    };
    const Case cases[] = {
        {PropCode::delPar, {"p1", "abcp2", "p3"}},
        {PropCode::DPAdd, {"new", "p0", "p1", "abcp2", "p3"}},
        {PropCode::DPtoParF, {"new", "p1", "abcp2", "p3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        Reset();
        Load({"p0", "p1", "p2", "p3"});
        SetProp(PropCode::UnDoAction, 0);
        Caret(2, 0);
        Type("abc");
        ASSERT_EQ(SetText(PropCode::dpText, "{\\rtf1 new}"), 0);
        ASSERT_EQ(SetProp(c.code, 0), 0);
        ASSERT_EQ(ParTexts(), c.after);
        EXPECT_EQ(Short(PropCode::UnDoAction), 0);
        UndoAll();
        EXPECT_EQ(ParTexts(), c.after);
    }
}

// Bold, a colour, a tag and an indent laid over typed text: undo takes the typing back, never a
// format, and the count of steps does not grow with format changes.
TEST_F(HostEditUndo, FormatChangesRecordNoStep) {
    Load({"abc"});
    SetProp(PropCode::UnDoAction, 0);
    Caret(0, 3);
    Type("def");
    ASSERT_EQ(Short(PropCode::UnDoAction), 1);
    Select(0, 0, 0, 6);
    SetProp(PropCode::FontBold, -1);
    SetProp(PropCode::FontColor, win::RGB(255, 0, 0));
    SetProp(PropCode::HTag, 7);
    SetProp(PropCode::PTag, 5);
    SetProp(PropCode::LeftIndent, 300);
    SetProp(PropCode::TabAdd, 1440);
    SetProp(PropCode::Border, 15);
    EXPECT_EQ(Short(PropCode::UnDoAction), 1);
    ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
    EXPECT_EQ(ParTexts(), (Texts{"abc"}));
    EXPECT_EQ(Par(0)->pTag, 5);
    EXPECT_EQ(Par(0)->border & 15, 15);
    EXPECT_NE(FontAt(Doc()->fonts, RunsValueAt(&Par(0)->fontRuns, 0)).bold, 0);
}

// Hiding a selection while folded folds it at once, which moves the text after it without a step.
TEST_F(HostEditUndo, HidingWhileFoldedLeavesNoStaleStep) {
    SetProp(PropCode::ShowHidden, -1);
    Load({"first paragraph", "second"});
    SetProp(PropCode::ShowHidden, 0);
    SetProp(PropCode::UnDoAction, 0);
    Caret(1, 6);
    Type("xyz");
    Select(0, 0, 0, 6);
    SetProp(PropCode::FontHidden, -1);
    ASSERT_EQ(ParTexts(), (Texts{"\nparagraph", "secondxyz"}));
    EXPECT_EQ(Short(PropCode::UnDoAction), 0);
    UndoAll();
    EXPECT_EQ(ParTexts(), (Texts{"\nparagraph", "secondxyz"}));
}

// While hidden text is folded, typed text stays shown where the format at the caret is hidden, but
// not when the host asked for hidden text there: that text is hidden and folds away like the rest.
TEST_F(HostEditUndo, HiddenTextAskedForAtTheCaretWhileFoldedIsHidden) {
    AskForHiddenTextAtTheFoldedParagraphsEnd();
    EXPECT_EQ(Short(PropCode::FontHidden), 0);  // read while folded
    Message(win::WM_CHAR, 'x', 0x1);
    EXPECT_EQ(ParTexts(), (Texts{"first\n", "second"}));
    // Without the request, text typed next to the fold stays shown.
    CursorMoveTo(&ctx, 0, 6, 0, 1, 0);
    Message(win::WM_CHAR, 'y', 0x1);
    SetProp(PropCode::ShowHidden, -1);
    EXPECT_EQ(ParTexts(), (Texts{"firstxy", "second"}));
    EXPECT_EQ(FontAt(Doc()->fonts, RunsValueAt(&Par(0)->fontRuns, 5)).hidden, kHiddenText);
    EXPECT_EQ(FontAt(Doc()->fonts, RunsValueAt(&Par(0)->fontRuns, 6)).hidden, 0);
}

// An object inserted where the host asked for hidden text while folded is folded away with it and
// stays the document's: shown again, it is in its paragraph, and it is freed once, with the document.
TEST_F(HostEditUndo, AnObjectInsertedAsHiddenWhileFoldedStaysInTheDocument) {
    AskForHiddenTextAtTheFoldedParagraphsEnd();
    ASSERT_EQ(Message(MSG_INSERT_OBJECT, 0, reinterpret_cast<win::LPARAM>(NewLoggingObject(&log, "pic"))), 0);
    EXPECT_EQ(Destroyed("pic"), 0u);
    SetProp(PropCode::ShowHidden, -1);
    EXPECT_EQ(ObjectsIn(0), 1);
    EXPECT_EQ(Destroyed("pic"), 0u);
    std::int16_t cleared = 0;
    Message(MSG_GET_PROP, static_cast<win::WPARAM>(PropCode::ClearAll),
            reinterpret_cast<win::LPARAM>(&cleared));
    EXPECT_EQ(Destroyed("pic"), 1u);
}

// Three paragraphs pasted into the first cell of a table, through SelText, SelFText and Ctrl+V, then
// undone: the document comes back record by record, no paragraph of the paste left behind.
TEST_F(HostEditUndo, PastingParagraphsIntoATablesFirstCellUndoesExactly) {
    enum Way { kSelText, kSelFText, kCtrlV };
    for (const Way way : {kSelText, kSelFText, kCtrlV}) {
        SCOPED_TRACE(static_cast<int>(way));
        Reset();
        Load({"one", "two", "three", "end"});
        if (way == kCtrlV) {
            Select(0, 0, 2, 5);
            ASSERT_EQ(SetProp(PropCode::ClipboardAction, 2), 0);
        }
        Caret(3, 0);
        ASSERT_EQ(TableInsert(&ctx, 2, 2), kTableOpDone);
        Caret(3, 0);
        SetProp(PropCode::UnDoAction, 0);
        const std::vector<std::string> before = DocRecords(Doc());
        if (way == kSelText) {
            ASSERT_EQ(SetText(PropCode::SelText, "one\r\ntwo\r\nthree"), 0);
        } else if (way == kSelFText) {
            ASSERT_EQ(SetText(PropCode::SelFText, "{\\rtf1 one\\par two\\par three}"), 0);
        } else {
            win::BYTE keys[256] = {};
            keys[win::VK_CONTROL] = 0x80;
            win::SetKeyboardState(keys);
            Message(win::WM_KEYDOWN, 'V', 0x2F0001);
            keys[win::VK_CONTROL] = 0;
            win::SetKeyboardState(keys);
        }
        ASSERT_EQ(Par(3)->text, std::string("one"));
        ASSERT_EQ(TableLinkFault(Doc()), "");
        UndoAll();
        EXPECT_EQ(FirstDifference(DocRecords(Doc()), before), "");
        EXPECT_EQ(TableLinkFault(Doc()), "");
    }
}

}  // namespace
