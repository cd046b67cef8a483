// The table and tag functions of the C interface on a real control, reached through a host's
// reference; a stale or design-mode reference gives each function's failure value.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "control/ctrl_registry.h"
#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "control/tests/host_reference.h"
#include "engine/document.h"
#include "engine/engine_entry.h"
#include "engine/font_record.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"

using i16 = std::int16_t;
using i32 = std::int32_t;

extern "C" {
i16 RYX_TABLESTATUS(CtrlRef, i16);
i16 RYX_TABLEPARAGRAPHS(CtrlRef, i16*, i16*, i16*);
i16 RYX_TABLEROWS(CtrlRef);
i16 RYX_INSERTTABLE(CtrlRef, i16, i16);
i16 RYX_CONVERTTOTABLE(CtrlRef);
i16 RYX_TABLEBORDER(CtrlRef, i16);
i16 RYX_DELETETABLEROW(CtrlRef);
i16 RYX_DELETETABLECELL(CtrlRef);
i16 RYX_DELETETABLECOL(CtrlRef, i16);
i16 RYX_MERGETABLECELL(CtrlRef, i16);
i16 RYX_SPLITTABLECELL(CtrlRef, i16);
i16 RYX_INSERTTABLEROW(CtrlRef);
i16 RYX_CHANGETABLEBOUND(CtrlRef, i16, i16, i32);
i16 RYX_GETSELCELLSBOUNDS(CtrlRef, i16*, i16*, i32*, i32*);
i16 RYX_GETCURCELLINFO(CtrlRef, i16*, i16*, i32*, i32*, i32*);
i16 RYX_GETCURROWINFO(CtrlRef, i16*, i16*, i32*, i32*);
i16 RYX_GETCURTABLEINFO(CtrlRef, i16*, i16*, i32*, i32*);
i16 RYX_SETCURTABLE(CtrlRef, i16, i16, i16);
i16 RYX_SETCURTABLEROW(CtrlRef, i16, i16, i16);
i16 RYX_SETCURTABLEROWCELL(CtrlRef, i16, i16, i16);
i16 RYX_SETCURROWH(CtrlRef, i16, i32);
i16 RYX_GETCURROWH(CtrlRef, i32*);
i32 FIND_HTAG(CtrlRef, i32, i32);
i32 FIND_NTAG(CtrlRef, i32, i32);
i32 FIND_PTAG(CtrlRef, i32, i32);
}

namespace {

// The fixture builds a 400 by 300 sited control and registers it so the host's reference resolves.
// The members are set up in declaration order: host needs control.get() and ref needs host, so
// reordering these fields would break construction.
class TableExports : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(control.Window(), nullptr);
        // Registration is what lets the reference reach this control; TearDown undoes it, and the
        // last test removes it early to make the reference stale.
        CtrlRegistryAdd(control.get());
    }
    void TearDown() override { CtrlRegistryRemove(control.get()); }

    SitedControl control{{.width = 400, .height = 300}};
    HostReference host{control.get()};
    CtrlRef ref = host.Ref();
};

TEST_F(TableExports, ATableIsInsertedWalkedAndMeasuredInTwips) {
    // Inserting zero rows still returns success, but it creates no table: the row count stays 0,
    // and later only table index 0 exists.
    ASSERT_EQ(RYX_INSERTTABLE(ref, 0, 3), 0);
    EXPECT_EQ(RYX_TABLEROWS(ref), 0);
    ASSERT_EQ(RYX_INSERTTABLE(ref, 2, 3), 0);
    ASSERT_EQ(RYX_SETCURTABLE(ref, 0, 0, 0), 0);
    EXPECT_EQ(RYX_TABLEROWS(ref), 2);
    EXPECT_EQ(RYX_SETCURTABLE(ref, 1, 0, 0), 1);  // one table only

    // The outputs start at 9 so the checks show the call really wrote them.
    i16 row = 9, cells = 9;
    i32 left = 0, width = 0;
    ASSERT_EQ(RYX_GETCURROWINFO(ref, &row, &cells, &left, &width), 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(cells, 3);
    EXPECT_EQ(left % 15, 0);  // whole pixels, in twips
    EXPECT_GT(width, 0);

    // The first argument picks cell 2, the last of three. So its x plus its width must reach the
    // row's right edge, left plus width.
    ASSERT_EQ(RYX_SETCURTABLEROWCELL(ref, 2, 0, 0), 0);
    i16 cell = 0;
    i32 pars = 0, x = 0, cellWidth = 0;
    ASSERT_EQ(RYX_GETCURCELLINFO(ref, &row, &cell, &pars, &x, &cellWidth), 0);
    EXPECT_EQ(cell, 2);
    EXPECT_EQ(pars, 1);
    EXPECT_EQ(x + cellWidth, left + width);

    ASSERT_EQ(RYX_SETCURTABLEROW(ref, 1, 0, 0), 0);
    // A negative height is stored and read back unchanged, so the sign survives the round trip.
    ASSERT_EQ(RYX_SETCURROWH(ref, 1, -300), 0);
    i32 height = 0;
    ASSERT_EQ(RYX_GETCURROWH(ref, &height), 0);
    EXPECT_EQ(height, -300);
    i16 number = 9, rows = 0;
    // This reuses left and width as outputs, and only the table number and row count are checked.
    ASSERT_EQ(RYX_GETCURTABLEINFO(ref, &number, &rows, &left, &width), 0);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(rows, 2);
}

// A table inserted on a typed paragraph stands at its left indent and spans the text width.
TEST(TableInsertExports, ANewTableStandsAtTheParagraphsLeftIndent) {
    // This test builds its own control, because the document width has to be set before the
    // control is registered and the table inserted.
    SitedControl control({.width = 400, .height = 300});
    ASSERT_NE(control.Window(), nullptr);
    // A document width of 9000 makes the text width the table spans: three cells of 9000 / 3 =
    // 3000 each, starting at indent 0.
    MCTRCtlProc(control.get(), control->GetHwnd(), MSG_SET_PROP, static_cast<win::WPARAM>(PropCode::DocWidth),
                9000);
    CtrlRegistryAdd(control.get());
    HostReference host{control.get()};
    const CtrlRef ref = host.Ref();
    ASSERT_EQ(RYX_INSERTTABLE(ref, 1, 3), 0);
    ASSERT_EQ(RYX_SETCURTABLE(ref, 0, 0, 0), 0);
    i16 row = 9, cells = 9;
    i32 left = -1, width = 0;
    ASSERT_EQ(RYX_GETCURROWINFO(ref, &row, &cells, &left, &width), 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(width, 9000);
    i16 cell = 0;
    i32 pars = 0, x = 0, cellWidth = 0;
    ASSERT_EQ(RYX_GETCURCELLINFO(ref, &row, &cell, &pars, &x, &cellWidth), 0);
    EXPECT_EQ(cellWidth, 3000);
    // Without the fixture, this test has to remove its own registration.
    CtrlRegistryRemove(control.get());
}

TEST_F(TableExports, BadArgumentsAndSelectionsAreRefused) {
    ASSERT_EQ(RYX_INSERTTABLE(ref, 2, 2), 0);
    ASSERT_EQ(RYX_SETCURTABLE(ref, 0, 0, 0), 0);
    // Splitting a cell into one part is refused as a bad argument, -2.
    EXPECT_EQ(RYX_SPLITTABLECELL(ref, 1), -2);
    // A negative first index, or 0 for the second, is refused with -2 before anything changes.
    EXPECT_EQ(RYX_CHANGETABLEBOUND(ref, -1, 1, 150), -2);
    EXPECT_EQ(RYX_CHANGETABLEBOUND(ref, 0, 0, 150), -2);
    i16 row = 0, cells = 0;
    i32 left = 0, width = 0;
    // The row width is read here so the next call's effect can be compared against it.
    ASSERT_EQ(RYX_GETCURROWINFO(ref, &row, &cells, &left, &width), 0);
    EXPECT_EQ(RYX_CHANGETABLEBOUND(ref, 0, 1, 7), 0);  // less than a pixel: nothing moves
    i32 after = 0;
    ASSERT_EQ(RYX_GETCURROWINFO(ref, &row, &cells, &left, &after), 0);
    EXPECT_EQ(after, width);
    // Over two cells of a row a split does not know which cell to split.
    ASSERT_EQ(RYX_SETCURTABLEROWCELL(ref, 1, 1, 1), 0);
    // With two cells selected, the refusal is -8, a value separate from the argument error -2.
    EXPECT_EQ(RYX_SPLITTABLECELL(ref, 2), -8);
    // With -1 the status call returns 1 on a live table, while on a dead reference it returns -1.
    EXPECT_EQ(RYX_TABLESTATUS(ref, -1), 1);
}

// Every table and tag function with a reference that resolves to no control.
void ExpectFailureValues(CtrlRef ref) {
    i16 row = 5, cell = 5, par = 5;
    EXPECT_EQ(RYX_TABLEPARAGRAPHS(ref, &row, &cell, &par), -1);
    EXPECT_EQ(row, VALUE_MIXED);
    EXPECT_EQ(cell, VALUE_MIXED);
    EXPECT_EQ(par, VALUE_MIXED);
    i16 a = 5, b = 5;
    i32 c = 5, d = 5, e = 5;
    // Each call is wrapped as std::function returning i32, so the i16 and i32 results compare
    // alike against -1.
    const std::function<i32()> calls[] = {
        [&] { return RYX_TABLESTATUS(ref, -1); },
        [&] { return RYX_TABLEROWS(ref); },
        [&] { return RYX_INSERTTABLE(ref, 2, 2); },
        [&] { return RYX_CONVERTTOTABLE(ref); },
        [&] { return RYX_TABLEBORDER(ref, -1); },
        [&] { return RYX_DELETETABLEROW(ref); },
        [&] { return RYX_DELETETABLECELL(ref); },
        [&] { return RYX_DELETETABLECOL(ref, 1); },
        [&] { return RYX_MERGETABLECELL(ref, 1); },
        [&] { return RYX_SPLITTABLECELL(ref, 2); },
        [&] { return RYX_INSERTTABLEROW(ref); },
        [&] { return RYX_CHANGETABLEBOUND(ref, 0, 1, 150); },
        [&] { return RYX_GETSELCELLSBOUNDS(ref, &a, &b, &c, &d); },
        [&] { return RYX_GETCURCELLINFO(ref, &a, &b, &c, &d, &e); },
        [&] { return RYX_GETCURROWINFO(ref, &a, &b, &c, &d); },
        [&] { return RYX_GETCURTABLEINFO(ref, &a, &b, &c, &d); },
        [&] { return RYX_SETCURTABLE(ref, 0, 0, 0); },
        [&] { return RYX_SETCURTABLEROW(ref, 0, 0, 0); },
        [&] { return RYX_SETCURTABLEROWCELL(ref, 0, 0, 0); },
        [&] { return RYX_SETCURROWH(ref, 1, 300); },
        [&] { return RYX_GETCURROWH(ref, &c); },
    };
    int i = 0;
    // The counter gives each call's position in the array for the failure message, so inserting a
    // call renumbers those after it.
    for (const auto& call : calls) EXPECT_EQ(call(), -1) << "table function " << i++;
    EXPECT_EQ(a, 5);
    EXPECT_EQ(c, 5);
    // The tag finders fail with 0 rather than -1.
    EXPECT_EQ(FIND_HTAG(ref, 1, 1), 0);
    EXPECT_EQ(FIND_NTAG(ref, 1, 1), 0);
    EXPECT_EQ(FIND_PTAG(ref, 1, 1), 0);
}

TEST_F(TableExports, AReferenceInDesignModeOrToAGoneControlResolvesToNothing) {
    // Outside user mode, the reference resolves to nothing even though the control is still
    // registered.
    control.Site().SetUserMode(false);
    ExpectFailureValues(ref);
    // User mode is restored so that the second failure comes only from removing the control from
    // the registry.
    control.Site().SetUserMode(true);
    CtrlRegistryRemove(control.get());
    ExpectFailureValues(ref);
    // The reference here points at a null interface pointer, and after that a null reference
    // itself is tried.
    ole::IUnknown* nothing = nullptr;
    ExpectFailureValues(&nothing);
    ExpectFailureValues(nullptr);
}

}  // namespace
