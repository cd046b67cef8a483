// Random editing sessions through the control's entries (typed characters, Enter, Backspace and
// Delete as key messages, pastes through SelText, SelFText and Ctrl+V, objects inserted by message,
// showing and folding hidden text, tables made, converted, deleted and pasted into, paragraphs
// deleted and added by number, long runs) undone step by step through UnDoAction come back to the
// document they started from, record by record, objects and folded text included; the tables' links
// stay whole at every step. Formats are laid on before a session: they record no step of their own.
// Only an operation without a step of its own may empty the stack; the session goes on from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/cursor.h"
#include "engine/engine_block.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/table_ops.h"
#include "engine/tests/doc_records.h"
#include "engine/tests/fold_fixture.h"
#include "engine/tests/logging_object.h"
#include "engine/undo.h"
#include "platform/win/clipboard.h"
#include "platform/win/keyboard.h"
#include "render/doc_layout.h"

namespace {

class UndoSequence : public FoldTest {
  protected:
    std::mt19937 random{1};
    int objects = 0;             // names the objects a session inserts
    bool mayEmptyStack = false;  // set by a step that has no undo record of its own
    std::string step;            // what the last step did, for the failure messages

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // The caret and the selection move through the cursor, as keys, clicks and the selection
    // properties move them, so that the format there becomes the current one for typing and for a
    // format change: a selection set by hand would hand the previous place's whole format to the change.
    void PlaceCaret(TextPos at) { CursorMoveTo(&ctx, at.par, at.offset, 0, 1, 0); }
    void SelectThrough(TextPos a, TextPos b) {
        PlaceCaret(a);
        CursorMoveTo(&ctx, b.par, b.offset, 1, 1, 0);
    }

    TextPos AnyPlace() {
        const int par = Pick(0, Doc()->parCount - 1);
        return TextPos{par, Pick(0, Par(par)->length), 0};
    }
    void SelectAny() {
        TextPos a = AnyPlace();
        TextPos b = AnyPlace();
        if (PosLess(b, a)) std::swap(a, b);
        SelectThrough(a, b);
    }

    win::LONG SetProp(PropCode code, win::LPARAM value) {
        return MCTRCtlProc(control.get(), control->GetHwnd(), MSG_SET_PROP, static_cast<win::WPARAM>(code),
                           value);
    }
    std::int32_t GetLong(PropCode code) {
        std::int32_t value = 0;
        MCTRCtlProc(control.get(), control->GetHwnd(), MSG_GET_PROP, static_cast<win::WPARAM>(code),
                    reinterpret_cast<win::LPARAM>(&value));
        return value;
    }
    std::int16_t GetShort(PropCode code) {
        std::int16_t value = 0;
        MCTRCtlProc(control.get(), control->GetHwnd(), MSG_GET_PROP, static_cast<win::WPARAM>(code),
                    reinterpret_cast<win::LPARAM>(&value));
        return value;
    }
    win::LONG SetText(PropCode code, const std::string& text) {
        return SetProp(code, reinterpret_cast<win::LPARAM>(text.c_str()));
    }
    win::LONG Message(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
        return MCTRCtlProc(control.get(), control->GetHwnd(), message, wParam, lParam);
    }
    void Key(int vk, bool ctrl = false) {
        win::BYTE keys[256] = {};
        keys[win::VK_CONTROL] = ctrl ? 0x80 : 0;
        win::SetKeyboardState(keys);
        Message(win::WM_KEYDOWN, static_cast<win::WPARAM>(vk), 0x1);
        keys[win::VK_CONTROL] = 0;
        win::SetKeyboardState(keys);
    }
    void Char(char c) { Message(win::WM_CHAR, static_cast<unsigned char>(c), 0x1); }
    // Characters as typed, "\r" as Enter.
    void TypeKeys(const std::string& text) {
        for (const char c : text)
            Message(win::WM_CHAR, static_cast<unsigned char>(c), c == '\r' ? 0x1C0001 : 0x1);
    }
    bool Shown() { return ctx.block->ShowHidden != 0; }
    std::string Word(int length) {
        std::string word;
        for (int i = 0; i < length; ++i) word += static_cast<char>('k' + Pick(0, 9));
        return word;
    }

    void CharFormat() {
        SelectAny();
        switch (Pick(0, 9)) {
            case 0:
                SetProp(PropCode::FontBold, Pick(0, 1) ? -1 : 0);
                break;
            case 1:
                SetProp(PropCode::FontItalic, -1);
                break;
            case 2:
                SetProp(PropCode::FontUnder, 1);
                break;
            case 3:
                SetProp(PropCode::FontSize, Pick(8, 30));
                break;
            case 4:
                SetProp(PropCode::FontName,
                        reinterpret_cast<win::LPARAM>(Pick(0, 1) ? "Courier New" : "Times New Roman"));
                break;
            case 5:
                SetProp(PropCode::FontColor, win::RGB(Pick(0, 255), Pick(0, 255), Pick(0, 255)));
                break;
            case 6:
                SetProp(PropCode::HTag, Pick(1, 1000));
                break;
            case 7:
                SetProp(PropCode::NTag, Pick(1, 1000));
                break;
            case 8:
                SetProp(PropCode::FontSubSup, Pick(0, 1) ? 4 : -4);
                break;
            default:
                // Hiding while folded folds the text away at once, which no step undoes.
                if (Shown()) SetProp(PropCode::FontHidden, -1);
                break;
        }
    }

    void ParFormat() {
        SelectAny();
        switch (Pick(0, 5)) {
            case 0:
                SetProp(PropCode::Alignment, Pick(0, 3));
                break;
            case 1:
                SetProp(PropCode::LeftIndent, Pick(0, 40) * 15);
                break;
            case 2:
                SetProp(PropCode::TopIndent, Pick(0, 10) * 15);
                break;
            case 3:
                SetProp(PropCode::TabAdd, Pick(20, 250) * 15);
                break;
            case 4:
                SetProp(PropCode::Border, Pick(1, 15));
                break;
            default:
                SetProp(PropCode::PTag, Pick(1, 100));
                break;
        }
    }

    // Paragraphs pasted at the start of a table's cell, or anywhere.
    void PasteParagraphs() {
        std::vector<TextPos> cells;
        for (std::int32_t i = 0; i < Doc()->parCount; ++i) {
            if (Par(i)->tableId >= 0 && Par(i)->parInCell == 0) cells.push_back(TextPos{i, 0, 0});
        }
        PlaceCaret(cells.empty() || Pick(0, 2) == 0
                       ? AnyPlace()
                       : cells[static_cast<std::size_t>(Pick(0, static_cast<int>(cells.size()) - 1))]);
        step = "paragraphs pasted";
        if (Pick(0, 1) == 0) {
            SetText(PropCode::SelText, Word(3) + "\r\n" + Word(2) + "\r\n" + Word(4));
        } else {
            SetText(PropCode::SelFText, "{\\rtf1 " + Word(3) + "\\par " + Word(2) + "\\par " + Word(4) + "}");
        }
    }

    void TableStep() {
        switch (Pick(0, 3)) {
            case 0: {
                const TextPos a = AnyPlace();
                PlaceCaret(a);
                // A table that cannot be made leaves no step.
                step = "table inserted";
                mayEmptyStack = TableInsert(&ctx, static_cast<std::int16_t>(Pick(1, 2)),
                                            static_cast<std::int16_t>(Pick(1, 3))) != kTableOpDone;
                break;
            }
            case 1:
                SelectAny();
                step = "converted to a table";
                mayEmptyStack = true;  // a conversion has no step of its own
                TableConvertSel(&ctx);
                break;
            case 2:
                PasteParagraphs();
                break;
            default: {
                // A whole table deleted: every row selected.
                std::int32_t first = -1;
                std::int32_t last = -1;
                for (std::int32_t i = 0; i < Doc()->parCount; ++i) {
                    if (Par(i)->tableId < 0) continue;
                    if (first < 0) first = i;
                    if (first >= 0 && Par(i)->table != Par(first)->table) break;
                    last = i;
                }
                if (first < 0) break;
                Select(first, 0, last, 0);
                step = "table deleted";
                TableDeleteRows(&ctx);
                break;
            }
        }
    }

    // 1: a selection deleted; 2: a character deleted at the place, backward or forward; 3: Enter at
    // the place, as the key reaches the control.
    void TextEdit(int kind, TextPos at) {
        if (kind == 1) {
            SelectAny();
            step = "selection deleted";
            Key(win::VK_DELETE);
            return;
        }
        PlaceCaret(at);
        if (kind == 2) {
            step = "Backspace or Delete";
            Key(Pick(0, 1) ? win::VK_BACK : win::VK_DELETE);
        } else {
            step = "Enter";
            Message(win::WM_CHAR, 13, 0x1C0001);
        }
    }

    // A step of the host's or of the clipboard: an object, a paragraph deleted or added by number, a
    // long run, a selection copied and pasted with Ctrl+V.
    void HostStep() {
        switch (Pick(0, 4)) {
            case 0:
                PlaceCaret(AnyPlace());
                step = "object inserted";
                Message(MSG_INSERT_OBJECT, 0,
                        reinterpret_cast<win::LPARAM>(
                            NewLoggingObject(&log, ("o" + std::to_string(objects++)).c_str())));
                break;
            case 1:
                // Paragraphs deleted or added by number have no step and empty the stack.
                mayEmptyStack = true;
                step = "delPar";
                SetProp(PropCode::delPar, Pick(0, Doc()->parCount - 1));
                break;
            case 2:
                mayEmptyStack = true;
                step = "DPAdd";
                SetText(PropCode::dpText, "{\\rtf1 " + Word(5) + "}");
                SetProp(PropCode::DPAdd, Pick(0, Doc()->parCount));
                break;
            case 3: {
                std::string run;
                const int length = Pick(200, 4000);
                while (static_cast<int>(run.size()) < length) run += Word(Pick(1, 9)) + ' ';
                PlaceCaret(AnyPlace());
                step = "long run";
                SetText(PropCode::SelText, run);
                break;
            }
            default:
                SelectAny();
                SetProp(PropCode::ClipboardAction, 2);
                PlaceCaret(AnyPlace());
                step = "Ctrl+V";
                Key('V', true);
                break;
        }
    }

    // A session that keeps hiding, folding and unfolding text in and around tables: the same kinds
    // of edits, weighted towards the ones that move fold marks across cells and table edges.
    void FoldingStep() {
        const TextPos a = AnyPlace();
        const int kind = Pick(0, 7);
        switch (kind) {
            case 0:
                PlaceCaret(a);
                step = "typed";
                Char('x');
                Char('y');
                break;
            case 1:
            case 2:
            case 3:
                TextEdit(kind, a);
                break;
            case 4:
                HostStep();
                break;
            case 5:
                PasteParagraphs();
                break;
            case 6:
                step = "ShowHidden";
                SetProp(PropCode::ShowHidden, Shown() ? 0 : -1);
                break;
            default:
                TableStep();
                break;
        }
    }

    // Four paragraphs, shown, with hidden text over the first break and italics in the last.
    void LoadStartDocument() {
        Reset();
        // Each session starts from an empty clipboard: copying an empty selection leaves the clipboard
        // as it is, and Ctrl+V would bring in what an earlier session copied.
        win::OpenClipboard(control->GetHwnd());
        win::EmptyClipboard();
        win::CloseClipboard();
        SetProp(PropCode::ShowHidden, -1);
        Load({"first paragraph", "second", "", "fourth and last"});
        Select(0, 6, 1, 3);
        SetProp(PropCode::FontHidden, -1);
        Select(3, 0, 3, 6);
        SetProp(PropCode::FontItalic, -1);
    }

    // The start document with a table of two rows and two cells in its empty paragraph and everything
    // from "second" to the table's end hidden: folded, "second" goes with its break into the hidden
    // empty first cell.
    void LoadHiddenTable() {
        LoadStartDocument();
        PlaceCaret(TextPos{2, 0, 0});
        ASSERT_EQ(TableInsert(&ctx, 2, 2), kTableOpDone);
        SelectThrough(TextPos{1, 0, 0}, TextPos{7, 0, 0});
        SetProp(PropCode::FontHidden, -1);
    }

    // The records once the control has laid the document out on its own idle ticks, as it does
    // while the user pauses: a paragraph that an edit or an undo left unmarked stays as it was.
    // The message loop hands out what waits between two ticks; the formatting stops for any of it.
    std::vector<std::string> SettledRecords() {
        for (int tick = 0; tick < 10000 && GetLong(PropCode::TextFormatted) >= 0; ++tick) {
            win::MSG msg{};
            while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE | win::PM_NOYIELD)) {
                win::TranslateMessage(&msg);
                win::DispatchMessage(&msg);
            }
            Message(MSG_IDLE_TICK, 0, 0);
        }
        EXPECT_EQ(GetLong(PropCode::TextFormatted), -1);
        return DocRecords(Doc());
    }

    // Runs a session from the document as it stands and undoes every step of it. Only a step that
    // has no undo record of its own may empty the stack; undo then reaches back to that step.
    void RunAndUndo(int seed, bool folding) {
        SetProp(PropCode::UnDoAction, 0);
        std::vector<std::string> original = SettledRecords();
        const int steps = Pick(1, 30);
        for (int i = 0; i < steps; ++i) {
            mayEmptyStack = false;
            const std::int16_t before = GetShort(PropCode::UnDoAction);
            if (folding) {
                FoldingStep();
            } else {
                RandomStep();
            }
            ASSERT_EQ(TableLinkFault(Doc()), "") << "seed " << seed << ", step " << i << ": " << step;
            const std::int16_t count = GetShort(PropCode::UnDoAction);
            ASSERT_TRUE(count > 0 || before == 0 || mayEmptyStack)
                << "seed " << seed << ", step " << i << " (" << step << ") emptied the undo stack";
            // A step without a record of its own: undo reaches back to what it left.
            if (count == 0 && mayEmptyStack) original = SettledRecords();
        }
        while (GetShort(PropCode::UnDoAction) > 0) {
            ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
            ASSERT_EQ(TableLinkFault(Doc()), "")
                << "seed " << seed << ", " << GetShort(PropCode::UnDoAction) << " steps left";
        }
        EXPECT_EQ(FirstDifference(SettledRecords(), original), "")
            << "seed " << seed << ", " << steps << " steps";
    }

    // Character and paragraph formats laid over random selections before a session.
    void FormatsBefore() {
        const int changes = Pick(0, 6);
        for (int i = 0; i < changes; ++i) {
            if (Pick(0, 2) == 0) {
                ParFormat();
            } else {
                CharFormat();
            }
        }
    }

    void RandomStep() {
        TextPos a = AnyPlace();
        const int kind = Pick(0, 9);
        switch (kind) {
            case 0:
            case 1:
                PlaceCaret(a);
                step = "typed";
                for (const char c : Word(Pick(1, 6))) Char(c);
                break;
            case 2:
            case 3:
            case 4:
                TextEdit(kind - 1, a);
                break;
            case 5:
            case 6:
                HostStep();
                break;
            case 7:
            case 8:
                TableStep();
                break;
            default:
                step = "ShowHidden";
                SetProp(PropCode::ShowHidden, Shown() ? 0 : -1);
                break;
        }
    }
};

// A table converted from indented paragraphs starts right of the page's edge; deleted whole and put
// back by undo, its rows start there again and its text stands where it stood.
TEST_F(UndoSequence, ATableDeletedWholeComesBackAtItsRowsLeftEdge) {
    Reset();
    Load({"first", "second", "end"});
    Select(0, 0, 1, 6);
    SetProp(PropCode::LeftIndent, 20 * 15);
    Select(0, 0, 2, 0);
    ASSERT_EQ(TableConvertSel(&ctx), kTableOpDone);
    ASSERT_GT(Par(0)->table->rowLeft[0], 0);
    const std::vector<std::string> converted = SettledRecords();
    Select(0, 0, 1, 0);
    ASSERT_EQ(TableDeleteRows(&ctx), kTableOpDone);
    ASSERT_EQ(Doc()->parCount, 1);
    ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
    EXPECT_EQ(FirstDifference(SettledRecords(), converted), "");
}

// A table standing right of the page's edge, the first paragraph of its second row's first cell
// hidden with its break: folded and shown again, or folded and undone, the paragraph comes back at its
// own indent, not moved right by the row's left edge.
TEST_F(UndoSequence, AHiddenParagraphOfAnIndentedTablesFirstCellComesBackAtItsIndent) {
    for (const bool undo : {false, true}) {
        Reset();
        SetProp(PropCode::ShowHidden, -1);
        Load({"first", "second", "third", "end"});
        Select(0, 0, 2, 5);
        SetProp(PropCode::LeftIndent, 20 * 15);
        Select(0, 0, 3, 0);
        ASSERT_EQ(TableConvertSel(&ctx), kTableOpDone);
        ASSERT_GT(Par(1)->table->rowLeft[1], 0);
        ASSERT_EQ(Par(1)->row * 10 + Par(1)->cell, 10);
        PlaceCaret(TextPos{1, 6, 0});
        Message(win::WM_CHAR, 13, 0x1C0001);
        Char('x');
        SelectThrough(TextPos{1, 0, 0}, TextPos{2, 0, 0});
        SetProp(PropCode::FontHidden, -1);
        SetProp(PropCode::UnDoAction, 0);
        const std::vector<std::string> shown = SettledRecords();
        SetProp(PropCode::ShowHidden, 0);
        ASSERT_EQ(ObjectRecord(ParObjectAt(Par(1), 0)), "fold[second|]") << "undo " << undo;
        if (undo) {
            ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
        } else {
            SetProp(PropCode::ShowHidden, -1);
        }
        EXPECT_EQ(TableLinkFault(Doc()), "") << "undo " << undo;
        EXPECT_EQ(FirstDifference(SettledRecords(), shown), "") << "undo " << undo;
    }
}

// An empty paragraph takes the fold of the underlined paragraph in front of it, and keeps its own
// values behind the fold's character. Text pasted behind that character in the paragraph's own
// values, then taken out again by undo or by Backspace, leaves those values behind: shown again, the
// empty paragraph is not underlined.
TEST_F(UndoSequence, TextPastedBehindAFoldInAnEmptyParagraphLeavesItsValuesWhenItGoes) {
    struct Case {
        const char* name;
        std::function<void()> step;
        std::function<void()> takeOut;
    };
    // "last", copied and pasted behind the fold's character: its values are those the paragraph keeps.
    const auto paste = [&] {
        SelectThrough(TextPos{2, 0, 0}, TextPos{2, 4, 0});
        SetProp(PropCode::ClipboardAction, 2);
        PlaceCaret(TextPos{1, 1, 0});
        Key('V', true);
    };
    const Case cases[] = {
        {"pasted, undone", paste, [&] { ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0); }},
        {"pasted, deleted", paste,
         [&] {
             for (int i = 0; i < 4; ++i) Key(win::VK_BACK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        SetProp(PropCode::ShowHidden, -1);
        Load({"first", "second", "", "last"});
        Select(1, 0, 1, 6);
        SetProp(PropCode::FontUnder, 1);
        Select(1, 0, 2, 0);
        SetProp(PropCode::FontHidden, -1);
        SetProp(PropCode::UnDoAction, 0);
        const std::vector<std::string> shown = SettledRecords();
        SetProp(PropCode::ShowHidden, 0);
        ASSERT_EQ(ObjectRecord(ParObjectAt(Par(1), 0)), "fold[second|]");
        const std::vector<std::string> folded = SettledRecords();
        c.step();
        ASSERT_EQ(std::string(Par(1)->text + 1, Par(1)->length - 1), "last");
        c.takeOut();
        EXPECT_EQ(FirstDifference(SettledRecords(), folded), "");
        SetProp(PropCode::ShowHidden, -1);
        EXPECT_EQ(FirstDifference(SettledRecords(), shown), "");
    }
}

// A table's last cell is hidden and folded behind the table, the table is deleted while it is
// away, and another table is made in front of the fold: shown again, the cell's paragraph fits no
// row of that table and comes back as a paragraph of its own; undo folds it away again.
TEST_F(UndoSequence, AFoldedCellWhoseTableWentComesBackBehindAnotherTableAsAParagraph) {
    Reset();
    SetProp(PropCode::ShowHidden, -1);
    Load({"zero", "first", "second", "after"});
    PlaceCaret(TextPos{2, 0, 0});
    ASSERT_EQ(TableInsert(&ctx, 1, 2), kTableOpDone);
    // "a", "b" and "c" in the second cell; from there to "sec" hidden.
    PlaceCaret(TextPos{3, 0, 0});
    TypeKeys("a\rb\rc");
    SelectThrough(TextPos{3, 0, 0}, TextPos{6, 3, 0});
    SetProp(PropCode::FontHidden, -1);
    SetProp(PropCode::ShowHidden, 0);
    ASSERT_EQ(Par(4)->table, nullptr);
    ASSERT_EQ(ObjectRecord(ParObjectAt(Par(4), 0)), "fold[c|]");
    Select(2, 0, 3, 0);
    ASSERT_EQ(TableDeleteRows(&ctx), kTableOpDone);
    Select(0, 0, 2, 0);
    ASSERT_EQ(TableConvertSel(&ctx), kTableOpDone);
    ASSERT_EQ(Par(1)->row, 1);
    ASSERT_EQ(Par(2)->table, nullptr);
    SetProp(PropCode::UnDoAction, 0);
    const std::vector<std::string> folded = SettledRecords();
    SetProp(PropCode::ShowHidden, -1);
    EXPECT_EQ(TableLinkFault(Doc()), "");
    EXPECT_EQ(std::string(Par(2)->text, Par(2)->length), "c");
    EXPECT_EQ(Par(2)->tableId, -1);
    ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
    EXPECT_EQ(FirstDifference(SettledRecords(), folded), "");
}

// Table rows copied and pasted with Ctrl+V in front of a paragraph: undo takes them out again and the
// paragraph keeps its own width, not that of the empty cell that the paste read in first.
TEST_F(UndoSequence, RowsPastedInFrontOfAParagraphGoWithoutTakingItsFormat) {
    Reset();
    Load({"first", "second", "", "end"});
    PlaceCaret(TextPos{2, 0, 0});
    ASSERT_EQ(TableInsert(&ctx, 2, 2), kTableOpDone);
    SetProp(PropCode::UnDoAction, 0);
    const std::vector<std::string> before = SettledRecords();
    Select(2, 0, 4, 0);
    SetProp(PropCode::ClipboardAction, 2);
    PlaceCaret(TextPos{1, 0, 0});
    Key('V', true);
    ASSERT_EQ(Doc()->parCount, 10);
    ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
    EXPECT_EQ(FirstDifference(SettledRecords(), before), "");
}

// Text with hidden parts pasted into a folded document is folded as it comes in, on its own: its
// step takes it out again, and the steps before it stay, the folds beside the place included.
TEST_F(UndoSequence, HiddenTextPastedWhileFoldedIsOneStepAndKeepsTheOlderSteps) {
    LoadStartDocument();
    SetProp(PropCode::UnDoAction, 0);
    const std::vector<std::string> start = SettledRecords();
    SetProp(PropCode::ShowHidden, 0);
    PlaceCaret(TextPos{0, 6, 0});
    Char('x');
    const std::vector<std::string> typed = SettledRecords();
    // Hidden text in front of the fold that stands behind the caret.
    SetText(PropCode::SelFText, "{\\rtf1 ab{\\v cd}}");
    ASSERT_EQ(GetShort(PropCode::UnDoAction), 3);
    EXPECT_EQ(std::string(Par(0)->text, Par(0)->length), "first xab\n\n");
    EXPECT_EQ(ObjectRecord(ParObjectAt(Par(0), 9)), "fold[cd]");
    EXPECT_EQ(ObjectRecord(ParObjectAt(Par(0), 10)), "fold[paragraph]");
    ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
    EXPECT_EQ(FirstDifference(SettledRecords(), typed), "");
    while (GetShort(PropCode::UnDoAction) > 0) ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
    EXPECT_EQ(FirstDifference(SettledRecords(), start), "");
}

// Everything deleted from a folded document, then text with a fold pasted into what is left, one empty
// paragraph: the paste is a step of its own, and undo takes it out and puts the deleted text back.
TEST_F(UndoSequence, TextWithAFoldPastedIntoAnEmptiedFoldedDocumentKeepsTheUndoSteps) {
    LoadStartDocument();
    SetProp(PropCode::ShowHidden, 0);
    SetProp(PropCode::UnDoAction, 0);
    SelectThrough(TextPos{0, 2, 0}, TextPos{0, 8, 0});
    SetProp(PropCode::ClipboardAction, 2);
    const std::vector<std::string> folded = SettledRecords();
    SelectThrough(TextPos{0, 0, 0}, TextPos{Doc()->parCount - 1, POS_END, 0});
    Key(win::VK_DELETE);
    ASSERT_EQ(Doc()->parCount, 1);
    ASSERT_EQ(Par(0)->length, 0);
    Key('V', true);
    ASSERT_EQ(ObjectRecord(ParObjectAt(Par(0), 4)), "fold[paragraph]");
    ASSERT_EQ(GetShort(PropCode::UnDoAction), 2);
    while (GetShort(PropCode::UnDoAction) > 0) ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
    EXPECT_EQ(FirstDifference(SettledRecords(), folded), "");
}

// Ctrl+V of a range that holds a table, into the middle of a cell's paragraph (the table's first
// one, and one further in): what is pasted becomes paragraphs of that cell, its rows too, since a cell
// holds no table, and undo joins the cell's paragraph again as it was.
TEST_F(UndoSequence, ATablePastedIntoACellStaysInThatCellAndUndoesExactly) {
    for (const std::int32_t target : {2, 5}) {
        Reset();
        Load({"first", "second", "", "end"});
        PlaceCaret(TextPos{2, 0, 0});
        ASSERT_EQ(TableInsert(&ctx, 2, 2), kTableOpDone);
        PlaceCaret(TextPos{target, 0, 0});
        for (const char c : std::string("abcd")) Char(c);
        // "ond", the four cells, the empty paragraph behind the table and "en".
        PlaceCaret(TextPos{1, 3, 0});
        CursorMoveTo(&ctx, 7, 2, 1, 1, 0);
        SetProp(PropCode::ClipboardAction, 2);
        SetProp(PropCode::UnDoAction, 0);
        const std::vector<std::string> before = SettledRecords();
        TableRecord* const table = Par(target)->table;
        const std::int32_t row = Par(target)->row;
        const std::int32_t cell = Par(target)->cell;
        PlaceCaret(TextPos{target, 2, 0});
        Key('V', true);
        ASSERT_EQ(TableLinkFault(Doc()), "") << "cell paragraph " << target;
        ASSERT_EQ(Doc()->parCount, 14);
        EXPECT_EQ(std::string(Par(target)->text, Par(target)->length), "abond");
        EXPECT_EQ(std::string(Par(target + 6)->text, Par(target + 6)->length), "encd");
        for (std::int32_t i = target; i <= target + 6; ++i) {
            EXPECT_EQ(Par(i)->table, table) << "paragraph " << i;
            EXPECT_EQ(Par(i)->row * 10 + Par(i)->cell, row * 10 + cell) << "paragraph " << i;
            EXPECT_EQ(Par(i)->parInCell, i - target);
        }
        ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
        EXPECT_EQ(FirstDifference(SettledRecords(), before), "") << "cell paragraph " << target;
    }
}

// Lines pasted into a cell's paragraph stand as the same lines typed there stand: at the cell's own
// indent, with the cell no wider and the row's next cell where it was; undo gives the row back.
TEST_F(UndoSequence, ParagraphsPastedIntoACellStandAsTypedOnesAndGoByUndo) {
    struct Case {
        const char* name;
        std::function<void()> paste;
    };
    const Case cases[] = {
        {"SelText", [&] { SetText(PropCode::SelText, "xx\r\nyy\r\nzz"); }},
        {"SelFText", [&] { SetText(PropCode::SelFText, "{\\rtf1 xx\\par yy\\par zz}"); }},
        {"Ctrl+V", [&] { Key('V', true); }},
    };
    // A table of two rows and two cells, "ab" in its first cell, and behind it the lines to copy.
    const auto setUp = [&] {
        Reset();
        Load({"first", ""});
        PlaceCaret(TextPos{1, 0, 0});
        ASSERT_EQ(TableInsert(&ctx, 2, 2), kTableOpDone);
        TypeKeys("ab");
        PlaceCaret(TextPos{5, 0, 0});
        TypeKeys("xx\ryy\rzz");
        SelectThrough(TextPos{5, 0, 0}, TextPos{7, 2, 0});
        SetProp(PropCode::ClipboardAction, 2);
        PlaceCaret(TextPos{1, 1, 0});
        SetProp(PropCode::UnDoAction, 0);
    };
    setUp();
    TypeKeys("xx\ryy\rzz");
    const std::vector<std::string> typed = SettledRecords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp();
        const std::vector<std::string> before = SettledRecords();
        const std::int32_t nextCell = Par(2)->left;
        c.paste();
        EXPECT_EQ(FirstDifference(SettledRecords(), typed), "");
        EXPECT_EQ(Par(4)->left, nextCell);
        ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
        EXPECT_EQ(FirstDifference(SettledRecords(), before), "");
    }
}

// Steps at a table's edges, each undone at once: the document comes back record by record and the
// table's links stay whole on the way.
TEST_F(UndoSequence, StepsAtTableEdgesUndoExactly) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> step;
    };
    // A two-row table that ends the document, behind "first".
    const auto tableAtEnd = [this](std::int16_t rows) {
        Load({"first", ""});
        PlaceCaret(TextPos{1, 0, 0});
        ASSERT_EQ(TableInsert(&ctx, rows, 1), kTableOpDone);
        SetProp(PropCode::delPar, Doc()->parCount - 1);
        ASSERT_EQ(Par(Doc()->parCount - 1)->table, Par(1)->table);
    };
    const Case cases[] = {
        // The document keeps a paragraph behind the deleted table; undo takes it away again.
        {"whole table deleted at the end", [&] { tableAtEnd(2); },
         [this] {
             Select(1, 0, 2, 0);
             ASSERT_EQ(TableDeleteRows(&ctx), kTableOpDone);
             ASSERT_EQ(Doc()->parCount, 2);
         }},
        // Copied rows and the start of the paragraph behind them, pasted in front of the table that
        // opens the document: the rows stand in front, the text goes into its first cell.
        {"rows pasted at the start of a table that opens the document",
         [this] {
             Load({"xyz", "abc"});
             PlaceCaret(TextPos{0, 0, 0});
             ASSERT_EQ(TableInsert(&ctx, 2, 1), kTableOpDone);
             PlaceCaret(TextPos{0, 0, 0});
             CursorMoveTo(&ctx, 2, 2, 1, 1, 0);
             SetProp(PropCode::ClipboardAction, 2);
         },
         [this] {
             PlaceCaret(TextPos{0, 0, 0});
             Key('V', true);
             ASSERT_EQ(std::string(Par(2)->text, Par(2)->length), "xy");
             ASSERT_NE(Par(2)->table, Par(1)->table);
         }},
        // Undo joins the cell's paragraph again behind which the document ends.
        {"paragraphs pasted into the last cell of a table that ends the document",
         [&] {
             tableAtEnd(2);
             PlaceCaret(TextPos{2, 0, 0});
             for (const char c : std::string("abcd")) Char(c);
         },
         [this] {
             PlaceCaret(TextPos{2, 2, 0});
             SetText(PropCode::SelText, "x\r\ny\r\nz");
             ASSERT_EQ(Doc()->parCount, 5);
         }},
        // A table copied up to the start of its last cell, pasted into a document that is one empty
        // paragraph: that paragraph becomes the last cell, nothing stands behind the table, and undo
        // leaves the paragraph alone again.
        {"a table pasted into an empty document",
         [this] {
             Load({""});
             PlaceCaret(TextPos{0, 0, 0});
             ASSERT_EQ(TableInsert(&ctx, 2, 2), kTableOpDone);
             for (std::int32_t p = 0; p < 4; ++p) {
                 PlaceCaret(TextPos{p, 0, 0});
                 Char(static_cast<char>('a' + p));
             }
             SelectThrough(TextPos{0, 0, 0}, TextPos{3, 0, 0});
             SetProp(PropCode::ClipboardAction, 2);
             Reset();
         },
         [this] {
             PlaceCaret(TextPos{0, 0, 0});
             Key('V', true);
             ASSERT_EQ(Doc()->parCount, 4);
             ASSERT_NE(Par(3)->table, nullptr);
         }},
        // Lines pasted into a document that is one empty cell: the table stays, the last line in its
        // cell, and undo leaves the cell alone again.
        {"lines pasted into a document that is one empty cell",
         [this] {
             Load({""});
             PlaceCaret(TextPos{0, 0, 0});
             ASSERT_EQ(TableInsert(&ctx, 1, 1), kTableOpDone);
             SetProp(PropCode::delPar, Doc()->parCount - 1);
             ASSERT_EQ(Doc()->parCount, 1);
         },
         [this] {
             PlaceCaret(TextPos{0, 0, 0});
             SetText(PropCode::SelText, "ab\r\ncd");
             ASSERT_EQ(Doc()->parCount, 2);
             ASSERT_NE(Par(1)->table, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.setUp();
        SetProp(PropCode::UnDoAction, 0);
        const std::vector<std::string> before = SettledRecords();
        c.step();
        ASSERT_EQ(TableLinkFault(Doc()), "");
        ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
        EXPECT_EQ(TableLinkFault(Doc()), "");
        EXPECT_EQ(FirstDifference(SettledRecords(), before), "");
    }
}

// The empty cell keeps its own hidden value behind the fold's mark. Whichever way the mark comes back
// into the cell (by undoing an unfold, or the mark's deletion), undoing the fold unfolds the cell as
// hidden as it was.
TEST_F(UndoSequence, AnEmptyHiddenCellStaysHiddenWhenTheFoldInFrontOfItComesBack) {
    struct Case {
        const char* name;
        std::function<void()> step;
    };
    const Case cases[] = {
        {"an unfold undone", [&] { SetProp(PropCode::ShowHidden, -1); }},
        {"the mark's deletion undone",
         [&] {
             SelectThrough(TextPos{1, 0, 0}, TextPos{1, 1, 0});
             Key(win::VK_DELETE);
         }},
    };
    for (const Case& c : cases) {
        LoadHiddenTable();
        SetProp(PropCode::UnDoAction, 0);
        const std::vector<std::string> shown = SettledRecords();
        SetProp(PropCode::ShowHidden, 0);
        ASSERT_EQ(ObjectRecord(ParObjectAt(Par(1), 0)), "fold[second|]") << c.name;
        ASSERT_NE(Par(1)->table, nullptr) << c.name;
        c.step();
        while (GetShort(PropCode::UnDoAction) > 0) ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0) << c.name;
        EXPECT_EQ(FirstDifference(SettledRecords(), shown), "") << c.name;
    }
}

// delPar takes a paragraph out of a cell that has another, and empties a cell's only paragraph (its
// object released) rather than leave the cell without one: the table stays what its marks say, and a
// delete over the whole table comes back whole by undo.
TEST_F(UndoSequence, DelParKeepsAParagraphInEveryTableCell) {
    LoadHiddenTable();
    PlaceCaret(TextPos{2, 0, 0});
    Char('a');
    Message(MSG_INSERT_OBJECT, 0, reinterpret_cast<win::LPARAM>(NewLoggingObject(&log, "o")));
    PlaceCaret(TextPos{3, 0, 0});
    Message(win::WM_CHAR, 13, 0x1C0001);
    ASSERT_EQ(Doc()->parCount, 9);
    ASSERT_EQ(SetProp(PropCode::delPar, 3), 0);
    EXPECT_EQ(Doc()->parCount, 8);
    ASSERT_EQ(SetProp(PropCode::delPar, 2), 0);
    ASSERT_EQ(Doc()->parCount, 8);
    EXPECT_EQ(std::string(Par(2)->text, Par(2)->length), "");
    EXPECT_EQ(TableFirstPar(Par(2)->table), 2);
    EXPECT_NE(std::find(log.begin(), log.end(), "Destroy o"), log.end());
    EXPECT_EQ(TableLinkFault(Doc()), "");
    const std::vector<std::string> before = SettledRecords();
    SelectThrough(TextPos{1, 0, 0}, TextPos{6, 0, 0});
    Key(win::VK_DELETE);
    ASSERT_EQ(Par(1)->table, nullptr);
    while (GetShort(PropCode::UnDoAction) > 0) ASSERT_EQ(SetProp(PropCode::UnDoAction, 1), 0);
    EXPECT_EQ(FirstDifference(SettledRecords(), before), "");
}

// Seeds 1 to 150, or the range "first-last" given in UNDO_SEEDS for a longer scan, which names all the
// sessions that fail.
std::pair<int, int> Seeds() {
    const char* range = std::getenv("UNDO_SEEDS");
    int first = 1;
    int last = 150;
    if (range != nullptr && std::sscanf(range, "%d-%d", &first, &last) != 2) return {1, 150};
    return {first, last};
}

TEST_F(UndoSequence, UndoingEveryStepGivesTheOriginalDocument) {
    const auto [first, last] = Seeds();
    for (int seed = first; seed <= last; ++seed) {
        random.seed(seed);
        LoadStartDocument();
        FormatsBefore();
        RunAndUndo(seed, false);
    }
}

// The same document with a table of two rows and two cells in its empty paragraph.
TEST_F(UndoSequence, FoldingAroundTablesUndoesExactly) {
    const auto [first, last] = Seeds();
    for (int seed = first; seed <= last; ++seed) {
        random.seed(seed);
        LoadStartDocument();
        PlaceCaret(TextPos{2, 0, 0});
        ASSERT_EQ(TableInsert(&ctx, 2, 2), kTableOpDone);
        FormatsBefore();
        RunAndUndo(seed, true);
    }
}

}  // namespace
