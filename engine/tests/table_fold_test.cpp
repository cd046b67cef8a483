#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/engine_entry.h"
#include "engine/folding.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"
#include "engine/tests/doc_records.h"
#include "engine/tests/fold_fixture.h"
#include "engine/undo.h"

namespace {

using Texts = std::vector<std::string>;

class TableFolding : public FoldTest {
  protected:
    // "A", a table of one row with the cells "H1" and "H2", and "B".
    void SetUp() override {
        FoldTest::SetUp();
        Load({"A", "H1", "H2", "B"});
        for (std::int32_t p = 1; p < 3; ++p) {
            Par(p)->tableId = 0;
            Par(p)->row = 0;
            Par(p)->cell = p - 1;
        }
        TableRelayout(Doc(), 0);
        table = Par(1)->table;
        ASSERT_NE(table, nullptr);
    }
    void ExpectTableWhole(std::int32_t first = 1) {
        EXPECT_EQ(Par(first)->table, table);
        EXPECT_EQ(Par(first + 1)->table, table);
        EXPECT_EQ(table->parCount, 2);
        EXPECT_EQ(table->cellsPerRow[0], 2);
    }
    TableRecord* table = nullptr;
};

TEST_F(TableFolding, HiddenTextOfACellFoldsInsideTheCell) {
    Hide(1, 0, 1, 2);
    FoldDocument(&ctx);
    EXPECT_EQ(ParTexts(), (Texts{"A", "\n", "H2", "B"}));
    ExpectTableWhole();
    UnfoldDocument(&ctx);
    EXPECT_EQ(ParTexts(), (Texts{"A", "H1", "H2", "B"}));
    ExpectTableWhole();
}

TEST_F(TableFolding, HiddenTextInFrontOfATableStopsAtItsFirstParagraph) {
    Hide(0, 0, 1, 2);
    FoldDocument(&ctx);
    // "A" with its break folds into the table's first cell, "H1" after it; the table stays whole.
    EXPECT_EQ(ParTexts(), (Texts{"\n\n", "H2", "B"}));
    ExpectTableWhole(0);
    UnfoldDocument(&ctx);
    EXPECT_EQ(ParTexts(), (Texts{"A", "H1", "H2", "B"}));
    ExpectTableWhole();
}

// A cell's last paragraph taken out, and put back by unfolding or by undo, stands in its own cell
// again and its table counts it: the second paragraph of the first of two cells, and the last one of
// a table of one cell, whose marks alone cannot tell it from the start of a new table behind it.
TEST_F(TableFolding, ACellsLastParagraphTakenOutComesBackIntoItsCell) {
    struct Case {
        const char* name;
        bool oneCell;
        TextPos hideFrom;
        TextPos hideTo;
    };
    const Case cases[] = {
        {"second of two cells", false, {2, 0, 0}, {2, 2, 0}},
        {"table of one cell", true, {1, 2, 0}, {2, 4, 0}},
    };
    for (const Case& c : cases) {
        for (const bool fold : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fold ? ", folded" : ", deleted"));
            TearDown();
            SetUp();
            if (c.oneCell) {
                Reset();
                Load({"A", "t parag", "raph", "B"});
                for (std::int32_t p = 1; p < 3; ++p) {
                    Par(p)->tableId = 0;
                    Par(p)->row = 0;
                    Par(p)->cell = 0;
                }
                TableRelayout(Doc(), 0);
            } else {
                // Enter at the end of "H1", as the key reaches the control, then "xy".
                Caret(1, 2);
                MCTRCtlProc(control.get(), control->GetHwnd(), win::WM_CHAR, 13, 0x1C0001);
                Type("xy");
                ASSERT_EQ(ParTexts(), (Texts{"A", "H1", "xy", "H2", "B"}));
            }
            if (fold) Hide(c.hideFrom.par, c.hideFrom.offset, c.hideTo.par, c.hideTo.offset);
            const std::vector<std::string> before = DocRecords(Doc());
            if (fold) {
                FoldDocument(&ctx);
            } else {
                Select(2, 0, 3, 0);
                InsertText(&ctx, "", kReplaceAll, kInsert, nullptr);
            }
            ASSERT_EQ(Par(1)->table->parCount, c.oneCell ? 1 : 2);
            if (fold) {
                UnfoldDocument(&ctx);
            } else {
                UndoPerformJoined(&ctx);
            }
            EXPECT_EQ(FirstDifference(DocRecords(Doc()), before), "");
            EXPECT_EQ(TableLinkFault(Doc()), "");
        }
    }
}

}  // namespace
