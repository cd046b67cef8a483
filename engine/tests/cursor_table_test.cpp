// Up and Down through a table: down a cell's paragraphs, then to the row below under the caret, and
// out of the table; up from below it into its last row.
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

}  // namespace
