// Up and Down through a table: down a cell's paragraphs, then to the row below under the caret, and
// out of the table; up a cell's paragraphs, to the row above under the caret, out of the first row,
// and from below the table into its last row.
#include <gtest/gtest.h>

#include "engine/tests/table_fixture.h"
#include "platform/win/messages.h"
#include "platform/win/user.h"

namespace {

class CursorTableTest : public TableTest {
  protected:
    void Key(int vk) {
        win::SendMessage(control->GetHwnd(), win::WM_KEYDOWN, static_cast<win::WPARAM>(vk), 1);
    }
};

TEST_F(CursorTableTest, DownGoesByCellThenRowThenOutOfTheTable) {
    AddPlain("above");
    // Row 0: a cell of two paragraphs and one of one; row 1: two cells of one.
    AddTable({{2, 1}, {1, 1}});
    AddPlain("below");
    Build();
    Caret(0, 1);
    const std::int32_t expectedDown[] = {1, 2, 4, 6};
    for (const std::int32_t par : expectedDown) {
        Key(win::VK_DOWN);
        EXPECT_EQ(Doc()->cursor.par, par) << DocPar(Doc(), par)->text;
    }
    // From below the table, up into its last row under the caret.
    Key(win::VK_UP);
    EXPECT_EQ(Doc()->cursor.par, 4);
}

TEST_F(CursorTableTest, UpGoesByCellThenRowThenOutOfTheTable) {
    AddPlain("above");
    // Row 0: a cell of two paragraphs (1, 2) and one of one (3); row 1: two cells of one (4, 5).
    AddTable({{2, 1}, {1, 1}});
    AddPlain("below");
    Build();
    // Walked down once, every paragraph is laid out with its real height, as on the screen.
    Caret(0, 0);
    for (int i = 0; i < 6; ++i) Key(win::VK_DOWN);
    struct Case {
        const char* name;
        std::int32_t from;
        std::int32_t to;
    };
    const Case cases[] = {
        {"within a cell", 2, 1},
        {"from a row's first cell to the row above", 4, 2},
        {"from a later cell to the same cell of the row above", 5, 3},
        {"from a later cell of the first row out of the table", 3, 0},
        {"from the first row out of the table", 1, 0},
        {"from below into the last row under the caret", 6, 4},
    };
    // A step right from each paragraph's start puts the caret there and its goal x under it.
    for (const Case& c : cases) {
        Caret(c.from, 0);
        Key(win::VK_RIGHT);
        Key(win::VK_UP);
        EXPECT_EQ(Doc()->cursor.par, c.to) << c.name;
    }
    // Down from the second column leaves the table; up again returns into that column's cell.
    Caret(5, 0);
    Key(win::VK_RIGHT);
    Key(win::VK_DOWN);
    ASSERT_EQ(Doc()->cursor.par, 6);
    Key(win::VK_UP);
    EXPECT_EQ(Doc()->cursor.par, 5);
}

}  // namespace
