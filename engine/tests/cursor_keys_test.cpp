// Keys, typing and the mouse, sent to a real control window, and where the cursor and the selection
// end up.
#include <gtest/gtest.h>

#include "control/tests/host/sited_control.h"
#include "engine/caret_state.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/tag_protection.h"
#include "engine/tests/cursor_keys_fixture.h"
#include "platform/win/caret.h"

namespace {

struct Pos {
    int par;
    int offset;
};

// One key press applied to a selection: the selection runs from selFrom to selTo, the key is
// pressed with mods and repeat, and the want fields give the selection's start, end and the cursor
// afterwards.
struct MoveCase {
    const char* name;
    Pos selFrom;
    Pos selTo;  // the cursor
    int key;
    int mods;
    int repeat;
    Pos wantStart;
    Pos wantEnd;
    Pos wantCursor;
};

// The text is "one two three" (13 characters), "onex" (4) and "one six." (8), so (0, 13) is a
// paragraph end and (2, 8) the document end. Ctrl+Right from (0, 1) stops at 4, the start of
// "two". Ctrl+Left from (1, 0) goes to (0, 8), the start of "three". Down on the last line goes to
// the document end and Up on the first line to its start.
TEST_F(CursorKeysTest, MovementKeysMoveTheCursorAndTheSelection) {
    const MoveCase cases[] = {
        {"right", {0, 2}, {0, 2}, win::VK_RIGHT, 0, 1, {0, 3}, {0, 3}, {0, 3}},
        {"held right moves by the repeat count", {0, 2}, {0, 2}, win::VK_RIGHT, 0, 5, {0, 7}, {0, 7}, {0, 7}},
        {"right at a paragraph end", {0, 13}, {0, 13}, win::VK_RIGHT, 0, 1, {1, 0}, {1, 0}, {1, 0}},
        {"left at the document start", {0, 0}, {0, 0}, win::VK_LEFT, 0, 1, {0, 0}, {0, 0}, {0, 0}},
        {"left at a paragraph start", {1, 0}, {1, 0}, win::VK_LEFT, 0, 1, {0, 13}, {0, 13}, {0, 13}},
        {"right at the document end", {2, 8}, {2, 8}, win::VK_RIGHT, 0, 1, {2, 8}, {2, 8}, {2, 8}},
        {"shift+right three times", {0, 2}, {0, 2}, win::VK_RIGHT, kShift, 3, {0, 2}, {0, 5}, {0, 5}},
        {"right collapses a selection to its end",
         {0, 2},
         {0, 5},
         win::VK_RIGHT,
         0,
         1,
         {0, 5},
         {0, 5},
         {0, 5}},
        {"left collapses a selection to its start",
         {0, 2},
         {0, 5},
         win::VK_LEFT,
         0,
         1,
         {0, 2},
         {0, 2},
         {0, 2}},
        {"ctrl+right to the next word", {0, 1}, {0, 1}, win::VK_RIGHT, kCtrl, 1, {0, 4}, {0, 4}, {0, 4}},
        {"ctrl+left inside a word", {0, 6}, {0, 6}, win::VK_LEFT, kCtrl, 1, {0, 4}, {0, 4}, {0, 4}},
        {"ctrl+left at a word start", {0, 4}, {0, 4}, win::VK_LEFT, kCtrl, 1, {0, 0}, {0, 0}, {0, 0}},
        {"ctrl+left into the last word above",
         {1, 0},
         {1, 0},
         win::VK_LEFT,
         kCtrl,
         1,
         {0, 8},
         {0, 8},
         {0, 8}},
        {"ctrl+right past the last word", {1, 2}, {1, 2}, win::VK_RIGHT, kCtrl, 1, {1, 4}, {1, 4}, {1, 4}},
        {"home", {0, 6}, {0, 6}, win::VK_HOME, 0, 1, {0, 0}, {0, 0}, {0, 0}},
        {"end", {0, 6}, {0, 6}, win::VK_END, 0, 1, {0, 13}, {0, 13}, {0, 13}},
        {"ctrl+end", {0, 6}, {0, 6}, win::VK_END, kCtrl, 1, {2, 8}, {2, 8}, {2, 8}},
        {"ctrl+home", {2, 3}, {2, 3}, win::VK_HOME, kCtrl, 1, {0, 0}, {0, 0}, {0, 0}},
        {"shift+end", {0, 6}, {0, 6}, win::VK_END, kShift, 1, {0, 6}, {0, 13}, {0, 13}},
        {"ctrl+down", {0, 6}, {0, 6}, win::VK_DOWN, kCtrl, 1, {1, 0}, {1, 0}, {1, 0}},
        {"ctrl+down in the last paragraph", {2, 2}, {2, 2}, win::VK_DOWN, kCtrl, 1, {2, 8}, {2, 8}, {2, 8}},
        {"ctrl+up inside a paragraph", {1, 2}, {1, 2}, win::VK_UP, kCtrl, 1, {1, 0}, {1, 0}, {1, 0}},
        {"ctrl+up at a paragraph start", {2, 0}, {2, 0}, win::VK_UP, kCtrl, 1, {1, 0}, {1, 0}, {1, 0}},
        {"down keeps the column", {0, 2}, {0, 2}, win::VK_DOWN, 0, 1, {1, 2}, {1, 2}, {1, 2}},
        {"down on the last line", {2, 2}, {2, 2}, win::VK_DOWN, 0, 1, {2, 8}, {2, 8}, {2, 8}},
        {"up on the first line", {0, 5}, {0, 5}, win::VK_UP, 0, 1, {0, 0}, {0, 0}, {0, 0}},
        {"down from a selection goes one line below its end",
         {0, 1},
         {1, 2},
         win::VK_DOWN,
         0,
         3,
         {2, 2},
         {2, 2},
         {2, 2}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new control, and SetUp gives its window the focus again.
        control.Remake();
        SetUp();
        Load({"one two three", "onex", "one six."});
        Select({c.selFrom.par, c.selFrom.offset, 0}, {c.selTo.par, c.selTo.offset, 0});
        Key(c.key, c.mods, c.repeat);
        EXPECT_TRUE(SamePos(Doc()->selStart, c.wantStart.par, c.wantStart.offset))
            << Doc()->selStart.par << "," << Doc()->selStart.offset;
        EXPECT_TRUE(SamePos(Doc()->selEnd, c.wantEnd.par, c.wantEnd.offset))
            << Doc()->selEnd.par << "," << Doc()->selEnd.offset;
        EXPECT_TRUE(SamePos(Cursor(), c.wantCursor.par, c.wantCursor.offset))
            << Cursor().par << "," << Cursor().offset;
    }
}

// "hello world" loses its final 'd' to Backspace. Four Lefts put the cursor at 6, and Delete
// removes the 'w', leaving "hello orl". Shift+Left twice selects "o " at [4, 6), typing X replaces
// it, and Alt+Backspace undoes that replacement.
TEST_F(CursorKeysTest, TypingBackspaceAndDeleteEditAtTheCursor) {
    Type("hello world");
    EXPECT_TRUE(SamePos(Cursor(), 0, 11));
    Key(win::VK_BACK);
    Key(win::VK_LEFT, 0, 4);
    Key(win::VK_DELETE);
    EXPECT_EQ(Texts(), std::vector<std::string>{"hello orl"});
    EXPECT_TRUE(SamePos(Cursor(), 0, 6));
    Key(win::VK_LEFT, kShift, 2);
    Type("X");
    EXPECT_EQ(Texts(), std::vector<std::string>{"hellXorl"});
    Key(win::VK_BACK, kAlt);
    EXPECT_EQ(Texts(), std::vector<std::string>{"hello orl"});
}

// WriteProtect is set through the control's property message; at level 1, Alt+Backspace leaves the
// text as it is, and at 0 it undoes.
TEST_F(CursorKeysTest, AltBackspaceDoesNotUndoInAReadOnlyDocument) {
    Type("hello");
    const auto protect = [&](int level) {
        MCTRCtlProc(control.get(), window, MSG_SET_PROP, static_cast<win::WPARAM>(PropCode::WriteProtect),
                    level);
    };
    protect(1);
    Key(win::VK_BACK, kAlt);
    EXPECT_EQ(Texts(), std::vector<std::string>{"hello"});
    protect(0);
    Key(win::VK_BACK, kAlt);
    EXPECT_NE(Texts(), std::vector<std::string>{"hello"});
}

// "cd" is typed with HTag 7, so the 'e' typed at the new paragraph's start gets tag 7 too.
// Shift+Enter and Ctrl+Enter insert "\v" and "\f" inside the paragraph instead of splitting it.
TEST_F(CursorKeysTest, EnterBreaksTheParagraphAndKeepsTheTypedFormat) {
    Type("ab");
    Doc()->curHTag = 7;
    Type("cd");
    Key(win::VK_LEFT);
    Char(13);
    Type("e");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"abc", "ed"}));
    EXPECT_EQ(RunsValueAt(&DocPar(Doc(), 1)->hTagRuns, 0), 7);
    Char(13, kShift);
    Char(13, kCtrl);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"abc", "e\v\fd"}));
    EXPECT_TRUE(SamePos(Cursor(), 1, 3));
}

// The posted 'z' is still waiting when 'a' arrives, so 'a' is held in the type-ahead buffer and
// nothing is inserted yet. Pumping delivers 'z', the last key, and both go in.
TEST_F(CursorKeysTest, BufferedTypingWaitsForTheLastKeyButNotPastSeventeen) {
    Doc()->BufferedKbd = 1;
    win::PostMessage(window, win::WM_CHAR, 'z', 1);
    Char('a');
    EXPECT_EQ(Doc()->typeAheadCount, 1);
    EXPECT_EQ(DocPar(Doc(), 0)->length, 0);
    Pump();
    EXPECT_EQ(Texts(), std::vector<std::string>{"az"});
    // With more keys waiting, the buffer is still inserted once it holds 17 characters.
    for (int i = 0; i < 20; ++i) win::PostMessage(window, win::WM_CHAR, 'b', 1);
    // 'c' plus 15 of the 20 waiting 'b's make 16 buffered characters. The 17th insert, taking the
    // paragraph from 2 to 19 characters, happens even though four 'b's still wait; pumping them
    // adds the rest, for 23.
    Char('c');
    win::MSG msg{};
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(win::PeekMessage(&msg, window, 0, 0, win::PM_REMOVE));
        win::DispatchMessage(&msg);
    }
    EXPECT_EQ(Doc()->typeAheadCount, 16);
    ASSERT_TRUE(win::PeekMessage(&msg, window, 0, 0, win::PM_REMOVE));
    win::DispatchMessage(&msg);
    EXPECT_EQ(Doc()->typeAheadCount, 0);
    EXPECT_EQ(DocPar(Doc(), 0)->length, 19);
    Pump();
    EXPECT_EQ(DocPar(Doc(), 0)->length, 23);
}

// The cursor starts at offset 14 of the first line. Down clamps to the end of "ab", yet the next
// Down returns close to the goal x, and going up twice lands on 14 again. A Left on "ab" then sets
// a new goal column, so Down lands at offset 1.
TEST_F(CursorKeysTest, VerticalMovesKeepTheGoalColumn) {
    Load({"a long first line", "ab", "another long line"});
    Key(win::VK_END);
    Key(win::VK_LEFT, 0, 3);
    const int goal = Doc()->caret.x;
    Key(win::VK_DOWN);
    EXPECT_TRUE(SamePos(Cursor(), 1, 2));
    Key(win::VK_DOWN);
    EXPECT_EQ(Cursor().par, 2);
    EXPECT_NEAR(Doc()->caret.x, goal, 8);
    Key(win::VK_UP, 0, 2);
    EXPECT_TRUE(SamePos(Cursor(), 0, 14));
    Key(win::VK_DOWN);
    Key(win::VK_LEFT);
    Key(win::VK_DOWN);
    EXPECT_TRUE(SamePos(Cursor(), 2, 1));
}

// Thirty one-line paragraphs. Page Down moves by the client height less 10 pixels, give or take
// one line; the caret stays inside the view, and Ctrl+End scrolls so the last line is fully shown.
TEST_F(CursorKeysTest, PageDownAndUpMoveByTheWindowHeight) {
    for (int i = 0; i < 30; ++i) {
        if (i > 0) Char(13);
        Type("line");
    }
    Key(win::VK_HOME, kCtrl);
    Key(win::VK_NEXT);
    const int height = DocPar(Doc(), 0)->height;
    const int pageDown = Cursor().par;
    EXPECT_GT(pageDown, 0);
    // The window's height less 10 pixels, with the scroll bars taking their room.
    const int view = control->Block().clientHeight;
    EXPECT_NEAR(DocPar(Doc(), pageDown)->top, view - 10, height);
    EXPECT_LE(Doc()->caret.y + Doc()->caret.height, Doc()->scrollVert + view);
    Key(win::VK_PRIOR);
    EXPECT_EQ(Cursor().par, 0);
    Key(win::VK_END, kCtrl);
    EXPECT_TRUE(SamePos(Cursor(), 29, 4));
    EXPECT_LE(Doc()->scrollVert, Doc()->caret.y);
    EXPECT_GE(Doc()->scrollVert + view, Doc()->caret.y + Doc()->caret.height);
}

TEST_F(CursorKeysTest, CaretStandsOnTheLaidOutLine) {
    Load({"one two three", "four"});
    Key(win::VK_DOWN);
    Key(win::VK_RIGHT, 0, 2);
    const ParRecord* par = DocPar(Doc(), 1);
    // "four" is one line, so the caret's top is its paragraph's top. The system caret belongs to
    // this window, at the same x and at a y in window coordinates.
    EXPECT_EQ(Doc()->caret.y, par->top);
    EXPECT_EQ(SystemCaret.window, window);
    win::POINT shown{};
    win::GetCaretPos(&shown);
    EXPECT_EQ(shown.x, Doc()->caret.x);
    EXPECT_EQ(shown.y, Doc()->caret.y - Doc()->scrollVert);
    // The caret moved right by the width of "fo".
    EXPECT_GT(Doc()->caret.x, CaretPoint(1, 1).x);
    EXPECT_LT(Doc()->caret.x, CaretPoint(1, 3).x);
}

TEST_F(CursorKeysTest, ClicksPlaceTheCursorAndDragsSelect) {
    Load({"one two three", "four"});
    // The caret points at offsets 4 and 5 bound the 't' of "two". A click three quarters of the
    // way across lands after it, and one a quarter across lands before it.
    const win::POINT t = CaretPoint(0, 4);
    const win::POINT w = CaretPoint(0, 5);
    // Right of the middle of "t": after it.
    Click((t.x + 3 * w.x) / 4, t.y);
    EXPECT_TRUE(SamePos(Cursor(), 0, 5));
    Click((3 * t.x + w.x) / 4, t.y);
    EXPECT_TRUE(SamePos(Cursor(), 0, 4));
    // Beyond the end of a line: the paragraph's end.
    Click(280, CaretPoint(1, 0).y);
    EXPECT_TRUE(SamePos(Cursor(), 1, 4));
    // A Shift-click at (0, 2) extends from the cursor at (1, 4), so the selection runs from (0, 2)
    // to (1, 4).
    Click(CaretPoint(0, 2).x, t.y, kShift);
    EXPECT_TRUE(SamePos(Doc()->selStart, 0, 2));
    EXPECT_TRUE(SamePos(Doc()->selEnd, 1, 4));

    // A press inside a selection would arm dragging it out: the drag-select starts after a click.
    Click(280, CaretPoint(1, 0).y);
    const win::POINT from = CaretPoint(0, 4);
    const win::POINT to = CaretPoint(1, 2);
    Drag(from.x, from.y, to.x, to.y);
    EXPECT_TRUE(SamePos(Doc()->selStart, 0, 4));
    EXPECT_TRUE(SamePos(Doc()->selEnd, 1, 2));
    // After the posted release, the control no longer holds the left button.
    EXPECT_EQ(control->Block().leftButtonHeld, 0);
}

TEST_F(CursorKeysTest, DragBelowTheWindowScrollsAndExtends) {
    for (int i = 0; i < 30; ++i) {
        if (i > 0) Char(13);
        Type("line");
    }
    Key(win::VK_HOME, kCtrl);
    // The press is near the top left; the move and release at y 150 fall below the 120-pixel
    // window.
    Down(2, 2);
    Post(win::WM_MOUSEMOVE, 10, 150);
    Post(win::WM_LBUTTONUP, 10, 150);
    Pump();
    // The loop scrolls on while the pointer stays below the window, at least by the first step.
    EXPECT_GE(Doc()->scrollVert, 30);
    EXPECT_TRUE(SamePos(Doc()->selStart, 0, 0));
    EXPECT_GT(Doc()->selEnd.par, 0);
}

TEST_F(CursorKeysTest, ClickIntoAControlWithoutTheFocusTakesItAndPlacesTheCursor) {
    Load({"one two three"});
    // A second control takes the focus, so the press on the first one must win it back and place
    // the cursor in the same step.
    SitedControl other({.width = 200, .height = 100});
    win::HWND otherWindow = other.Window();
    win::SetFocus(otherWindow);
    const win::POINT p = CaretPoint(0, 4);
    Down(p.x, p.y);
    EXPECT_EQ(win::GetFocus(), window);
    EXPECT_TRUE(SamePos(Cursor(), 0, 4));
    // The click is posted again to be handled with the focus.
    win::MSG again{};
    ASSERT_TRUE(win::PeekMessage(&again, window, win::WM_LBUTTONDOWN, win::WM_LBUTTONDOWN, win::PM_REMOVE));
    EXPECT_EQ(again.lParam, win::MAKELPARAM(p.x, p.y));
    EXPECT_TRUE(SamePos(Cursor(), 0, 4));
    // The control without the focus never moves the caret.
    const SystemCaretRecord before = SystemCaret;
    CallContext context;
    ContextFromCtrl(&context, other.get());
    CursorMoveTo(&context, 0, 0, 0, 1, 0);
    ContextRelease(&context);
    EXPECT_EQ(SystemCaret.window, before.window);
    EXPECT_EQ(SystemCaret.x, before.x);
    EXPECT_EQ(SystemCaret.y, before.y);
}

TEST_F(CursorKeysTest, ReadOnlyKeepsTheCaretStill) {
    Load({"one two three"});
    // With write protection at 1, movement keys and typing leave both the cursor and the text
    // unchanged.
    Doc()->writeProtect = 1;
    Key(win::VK_RIGHT);
    Key(win::VK_END);
    Type("x");
    EXPECT_TRUE(SamePos(Cursor(), 0, 0));
    EXPECT_EQ(Texts(), std::vector<std::string>{"one two three"});
}

TEST_F(CursorKeysTest, TagProtectionRefusesKeysInProtectedText) {
    // "free " has no HTag and "tagged" has tag 5. Under kProtectNoHTag, the cursor at offset 9
    // sits inside the tagged text, so typing, Backspace and Delete are all refused.
    Type("free ");
    Doc()->curHTag = 5;
    Type("tagged");
    Doc()->writeProtect = kProtectNoHTag;
    Key(win::VK_LEFT, 0, 2);
    Type("x");
    Key(win::VK_BACK);
    Key(win::VK_DELETE);
    EXPECT_EQ(Texts(), std::vector<std::string>{"free tagged"});
    Key(win::VK_HOME);
    // Offset 1 lies in the untagged "free", so typing there is allowed.
    Key(win::VK_RIGHT);
    Type("y");
    EXPECT_EQ(Texts(), std::vector<std::string>{"fyree tagged"});
}

}  // namespace
