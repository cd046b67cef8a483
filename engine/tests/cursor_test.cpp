// The cursor and selection routines on a control's document.
#include <gtest/gtest.h>

#include <vector>

#include "engine/caret_state.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/tests/cursor_keys_fixture.h"
#include "platform/win/caret.h"
#include "platform/win/gdi.h"
#include "platform/win/paint.h"

namespace {

class CursorTest : public CursorKeysTest {
  protected:
    void SetUp() override {
        CursorKeysTest::SetUp();
        ContextFromCtrl(&ctx, control.get());
    }
    void TearDown() override {
        ContextRelease(&ctx);
        CursorKeysTest::TearDown();
    }
    void MoveTo(int par, int offset, int extend) { CursorMoveTo(&ctx, par, offset, extend, 1, 0); }
    // The window's pixels over the first line of text.
    std::vector<win::COLORREF> FirstLine() {
        win::HDC dc = win::GetDC(window);
        std::vector<win::COLORREF> pixels;
        for (int y = 2; y < 16; y += 2) {
            for (int x = 0; x < 150; ++x) pixels.push_back(win::GetPixel(dc, x, y));
        }
        win::ReleaseDC(window, dc);
        return pixels;
    }
    CallContext ctx;
};

TEST_F(CursorTest, MoveToClampsToTheText) {
    Load({"0123456789", "b", "c"});
    MoveTo(5, 0, 0);
    EXPECT_TRUE(SamePos(Cursor(), 2, 1));
    MoveTo(0, 1000, 0);
    EXPECT_TRUE(SamePos(Cursor(), 0, 10));
    MoveTo(-3, -2, 0);
    EXPECT_TRUE(SamePos(Cursor(), 0, 0));
}

TEST_F(CursorTest, ExtendingKeepsTheAnchor) {
    Load({"0123456789"});
    MoveTo(0, 2, 0);
    MoveTo(0, 6, 1);
    MoveTo(0, 4, 1);
    EXPECT_TRUE(SamePos(Doc()->selStart, 0, 2));
    EXPECT_TRUE(SamePos(Doc()->selEnd, 0, 4));
    MoveTo(0, 0, 1);
    EXPECT_TRUE(SamePos(Doc()->selStart, 0, 0));
    EXPECT_TRUE(SamePos(Doc()->selEnd, 0, 2));
    EXPECT_TRUE(SamePos(Doc()->selAnchor, 0, 2));
    // The keep-selection bit moves only the cursor.
    MoveTo(0, 8, kExtendKeepSel);
    EXPECT_TRUE(SamePos(Cursor(), 0, 8));
    EXPECT_TRUE(SamePos(Doc()->selEnd, 0, 2));
}

TEST_F(CursorTest, CaretUpdateInPlaceKeepsAFormatChosenForTyping) {
    Type("ab");
    const std::int32_t typedColor = Doc()->curColor;  // the host's fore colour
    Doc()->curHTag = 3;
    Type("cd");
    MoveTo(0, 1, 0);
    Doc()->curColor = 5;
    CaretUpdate(&ctx, Cursor(), 0);
    EXPECT_EQ(Doc()->curColor, 5);
    // One character on, the format is that of the character before the caret.
    MoveTo(0, 2, 0);
    EXPECT_EQ(Doc()->curColor, typedColor);
    EXPECT_EQ(Doc()->curHTag, 0);
    EXPECT_EQ(Doc()->hTagAtCaret, 3);
    MoveTo(0, 3, 0);
    EXPECT_EQ(Doc()->curHTag, 3);
}

TEST_F(CursorTest, XYToCursorAnswersWhetherTheTextWasHit) {
    Load({"one two"});
    TextPos hit;
    const win::POINT end = CaretPoint(0, 7);
    EXPECT_EQ(XYToCursor(&ctx, end.x + 30, end.y, &hit), 0);
    EXPECT_TRUE(SamePos(hit, 0, 7));
    EXPECT_EQ(XYToCursor(&ctx, CaretPoint(0, 1).x + 1, end.y, &hit), 1);
    EXPECT_TRUE(SamePos(hit, 0, 1));
    EXPECT_EQ(CharAtCursor, 'n');
    EXPECT_EQ(PointInText, 1);
    EXPECT_EQ(XYToCursor(&ctx, 10, 500, &hit), 0);
    EXPECT_TRUE(SamePos(hit, 0, 7));
}

// A read-only document can still be selected in, so its highlight must go when the selection does.
TEST_F(CursorTest, CollapsingASelectionInAReadOnlyDocumentTakesItsHighlightAway) {
    Load({"0123456789"});
    MCTRCtlProc(control.get(), window, MSG_SET_PROP, static_cast<win::WPARAM>(PropCode::WriteProtect), 1);
    Pump();
    const std::vector<win::COLORREF> plain = FirstLine();
    MoveTo(0, 6, 1);
    EXPECT_NE(FirstLine(), plain);
    MoveTo(0, 3, 0);
    EXPECT_EQ(FirstLine(), plain);
}

TEST_F(CursorTest, WriteProtectedCursorShowsNoCaret) {
    Load({"one two"});
    win::DestroyCaret();
    SystemCaret = SystemCaretRecord{};
    Doc()->writeProtect = 1;
    MoveTo(0, 3, 0);
    EXPECT_EQ(SystemCaret.created, 0);
    Doc()->writeProtect = 0;
    MoveTo(0, 4, 0);
    EXPECT_EQ(SystemCaret.created, 1);
}

}  // namespace
