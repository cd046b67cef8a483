// What the host's method calls do to the workbook, and which of them the host hears as changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <tuple>

#include "platform/workbook/view/range_edit.h"
#include "platform/workbook/view/tests/book_calls.h"

namespace workbook {
namespace {

using namespace testing;
namespace d = dispid;

// Shorthand for a cell's displayed text, with 1-based row and column.
std::string Cell(TF1Book& book, int row, int col) {
    return book.CellText(row, col);
}

// Inserting sheets, renaming, defining a name, a selection put, ViewScale, Recalc and a Text put
// must fire no Modified. A cell write and a format change fire one each, and none of these calls
// fires SelChange.
TEST(Methods, CellChangesAreModificationsButSheetNameAndPropertyCallsAreNot) {
    TF1Book book;
    EventCount events(book);
    Call(book, d::InsertSheets, {Int(1), Int(2)});
    Call(book, d::SheetName, {Int(1), Text("Totals")});
    {
        Outcome out;
        Invoke(book, d::NameDefinition, ole::DISPATCH_PROPERTYPUT, {Text("Cash"), Text("=Sheet1!$A$1:$B$2")},
               out, true);
        EXPECT_EQ(out.error, "");
    }
    Put(book, "Selection", Text("B2:C3"));
    Put(book, "ViewScale", Int(150));
    Call(book, d::Recalc);
    EXPECT_EQ(Put(book, "Text", Text("put as a property")), "");
    EXPECT_EQ(events.modified, 0);
    Call(book, d::CellTextPut, {Int(1), Int(1), Text("5")});
    EXPECT_EQ(events.modified, 1);
    Call(book, d::FormatPercent);
    EXPECT_EQ(events.modified, 2);
    EXPECT_EQ(events.selChange, 0);
}

// Sheet 1 is renamed to Sheet2, so the two inserted sheets take Sheet1 and Sheet3, the smallest
// names not in use. The inserted position becomes active. Deleting all three sheets is refused,
// while a NumSheets put of 1 trims the book to one.
TEST(Methods, NewSheetsTakeTheSmallestFreeNumberAndTheLastCannotGo) {
    TF1Book book;
    Call(book, d::SheetName, {Int(1), Text("Sheet2")});
    EXPECT_EQ(Call(book, d::InsertSheets, {Int(2), Int(2)}), "");
    EXPECT_EQ(book.SheetName(2), "Sheet1");
    EXPECT_EQ(book.SheetName(3), "Sheet3");
    EXPECT_EQ(GetInt(book, "Sheet"), 2);
    EXPECT_EQ(Call(book, d::DeleteSheets, {Int(1), Int(3)}), "Invalid Argument");
    EXPECT_EQ(Put(book, "NumSheets", Int(1)), "");
    EXPECT_EQ(book.NumSheets(), 1);
}

// Before the insert, B1 sums 1, 2 and 3 to 6. After the shift down, that sum still reads 6.
// Deleting row 2 drops the 1 and leaves 2 + 3 = 5. Deleting column A pulls B1's formula into A1,
// where its range is gone, so it shows #REF!.
TEST(Methods, InsertAndDeleteByKind) {
    TF1Book book;
    for (int row = 1; row <= 3; ++row) book.SetCellText(row, 1, std::to_string(row));
    book.SetCellText(1, 2, "=SUM(A1:A3)");
    Put(book, "Selection", Text("A1"));
    EXPECT_EQ(Call(book, d::EditInsert, {Int(1)}), "");  // cells shift down within the column
    EXPECT_EQ(Cell(book, 2, 1), "1");
    EXPECT_EQ(Cell(book, 1, 2), "6");
    Put(book, "Selection", Text("2:2"));
    EXPECT_EQ(Call(book, d::EditDelete, {Int(3)}), "");
    EXPECT_EQ(Cell(book, 2, 1), "2");
    EXPECT_EQ(Cell(book, 1, 2), "5");
    Put(book, "Selection", Text("A:A"));
    EXPECT_EQ(Call(book, d::EditDelete, {Int(4)}), "");
    EXPECT_EQ(Cell(book, 1, 1), "#REF!");
    EXPECT_EQ(Call(book, d::EditInsert, {Int(2)}), "Invalid Argument");
}

// FormatPercent shows 0.25 as 25%. Clear kind 0 removes the contents but keeps the format, and
// kind 3 removes the format too. The currency format puts the minus first, then the symbol,
// thousands separators and two decimals.
TEST(Methods, ClearKindsAndFormatButtons) {
    TF1Book book;
    book.SetCellText(1, 1, "0.25");
    Call(book, d::FormatPercent);
    EXPECT_EQ(Cell(book, 1, 1), "25%");
    Call(book, d::EditClear, {Int(0)});
    book.SetCellText(1, 1, "0.5");
    EXPECT_EQ(Cell(book, 1, 1), "50%");  // contents went, the format stayed
    Call(book, d::EditClear, {Int(3)});
    book.SetCellText(1, 1, "0.5");
    EXPECT_EQ(Cell(book, 1, 1), "0.5");
    Call(book, d::FormatCurrency);
    book.SetCellText(1, 1, "-1234.5");
    EXPECT_EQ(Cell(book, 1, 1),
              "-\xC2\xA3"
              "1,234.50");
}

TEST(Methods, ProtectionRefusesLockedCellsButNotPutsByAddressOrHiding) {
    TF1Book book;
    Put(book, "Selection", Text("B2"));
    book.ChangeSelectionStyles([](Style& s) { s.locked = false; });
    Put(book, "EnableProtection", Bool(true));
    // A true boolean property reads back as -1, the VARIANT_TRUE value.
    EXPECT_EQ(GetInt(book, "EnableProtection"), -1);
    // A1:B2 contains the locked A1, so a format, clear or insert over it is refused, while the
    // unlocked B2 alone is accepted. Recalc, HideColumns and CellTextPut by address still go
    // through on A1, as checked after the loop.
    struct Case {
        const char* selection;
        ole::DISPID method;
        std::vector<int> args;
        const char* error;
    } cases[] = {
        {"A1", d::EditClear, {0}, "Locked cells cannot be changed"},
        {"A1", d::FormatFixed, {}, "Locked cells cannot be changed"},
        {"A1:B2", d::EditInsert, {1}, "Locked cells cannot be changed"},
        {"B2", d::FormatFixed, {}, ""},
        {"B2", d::EditClear, {0}, ""},
        {"A1", d::Recalc, {}, ""},
        {"A1", d::HideColumns, {1, 1, 1}, ""},
        {"A1", d::CellTextPut, {}, ""},
    };
    for (const Case& c : cases) {
        Put(book, "Selection", Text(c.selection));
        std::vector<ole::VARIANT> args;
        for (int a : c.args) args.push_back(Int(a));
        // CellTextPut needs a text argument that the int list cannot hold, so its arguments are
        // built here.
        if (c.method == d::CellTextPut) args = {Int(1), Int(1), Text("7")};
        EXPECT_EQ(Call(book, c.method, args), c.error) << c.selection << " " << c.method;
    }
    EXPECT_EQ(Cell(book, 1, 1), "7");
    EXPECT_TRUE(book.Book().ActiveSheet().columns[0].hidden);
}

TEST(Methods, FontAndAlignmentReadBackThroughOutArguments) {
    TF1Book book;
    Put(book, "Selection", Text("A1:B2"));
    // Arguments go by position, in the same order ReadFont returns them. The second call's size of
    // -14 keeps 14 while it changes the name to Arial and swaps bold for italic.
    EXPECT_EQ(Call(book, d::WriteFont,
                   {Text("Courier New"), Int(14), Int(1), Int(0), Int(1), Int(0), Int(0xFF), Int(0), Int(0)}),
              "");
    // A size of 0 or less leaves each cell's size alone.
    EXPECT_EQ(Call(book, d::WriteFont,
                   {Text("Arial"), Int(-14), Int(0), Int(1), Int(0), Int(0), Int(0), Int(0), Int(0)}),
              "");
    // The out values start away from what is expected, so the read must overwrite them. name
    // receives a new BSTR that the caller frees.
    ole::BSTR name = nullptr;
    ole::SHORT size = 0;
    ole::LONG colour = 5;
    ole::VARIANT_BOOL bold = 1, italic = 0;
    // Builds a by-reference VARIANT that points at a caller's local. The callee writes the result
    // through p.
    auto byRef = [](ole::VARTYPE vt, void* p) {
        ole::VARIANT v;
        ole::VariantInit(&v);
        v.vt = vt | ole::VT_BYREF;
        v.byref = p;
        return v;
    };
    ole::SHORT underline = 0, strike = 0, flag1 = 0, flag2 = 0;
    Outcome out;
    Invoke(book, d::ReadFont, ole::DISPATCH_METHOD,
           {byRef(ole::VT_BSTR, &name), byRef(ole::VT_I2, &size), byRef(ole::VT_BOOL, &bold),
            byRef(ole::VT_BOOL, &italic), byRef(ole::VT_I2, &underline), byRef(ole::VT_I2, &strike),
            byRef(ole::VT_I4, &colour), byRef(ole::VT_I2, &flag1), byRef(ole::VT_I2, &flag2)},
           out);
    ASSERT_EQ(out.hr, ole::S_OK);
    EXPECT_EQ(QString::fromStdU16String(std::u16string(ole::BstrView(name))).toStdString(), "Arial");
    ole::SysFreeString(name);
    EXPECT_EQ(size, 14);
    EXPECT_EQ(bold, 0);
    EXPECT_EQ(italic, ole::VARIANT_TRUE);
    EXPECT_EQ(colour, 0);

    EXPECT_EQ(Call(book, d::WriteAlignment, {Int(3), Bool(true), Int(1), Int(0)}), "");
    // fourth starts at 9 but is not checked afterwards.
    ole::SHORT horizontal = 0, vertical = 0, fourth = 9;
    ole::VARIANT_BOOL wrap = 0;
    Invoke(book, d::ReadAlignment, ole::DISPATCH_METHOD,
           {byRef(ole::VT_I2, &horizontal), byRef(ole::VT_BOOL, &wrap), byRef(ole::VT_I2, &vertical),
            byRef(ole::VT_I2, &fourth)},
           out);
    EXPECT_EQ(horizontal, 3);
    EXPECT_EQ(wrap, ole::VARIANT_TRUE);
    EXPECT_EQ(vertical, 1);
}

TEST(Methods, BordersDrawTheOutlineAndLeaveUnchangedPositionsAlone) {
    TF1Book book;
    Put(book, "Selection", Text("B2:C3"));
    // 1 in the first slot outlines the block: left and top on B2, right on C3, nothing between B2
    // and C2. 6 in the fifth slot goes onto every cell's bottom. -1 leaves a position as it was.
    std::vector<ole::VARIANT> args = {Int(1), Int(-1), Int(-1), Int(-1), Int(6), Int(-1)};
    for (int i = 0; i < 5; ++i) args.push_back(Int(0));
    EXPECT_EQ(Call(book, d::SetBorder, args), "");
    const Workbook& wb = book.Book();
    const Sheet& sheet = wb.ActiveSheet();
    auto style = [&](int row, int col) { return EffectiveStyle(wb, sheet, row, col); };
    EXPECT_EQ(style(1, 1).left.style, 1);
    EXPECT_EQ(style(1, 1).top.style, 1);
    EXPECT_EQ(style(1, 2).left.style, 0);
    EXPECT_EQ(style(2, 2).right.style, 1);
    EXPECT_EQ(style(1, 1).bottom.style, 6);  // bottom applies to every cell of the block
    // Here 2 in the second slot sets the left border of every cell, including C2, while B2's
    // bottom keeps its 6.
    args = {Int(-1), Int(2), Int(-1), Int(-1), Int(-1), Int(-1)};
    for (int i = 0; i < 5; ++i) args.push_back(Int(0));
    Call(book, d::SetBorder, args);
    EXPECT_EQ(style(1, 2).left.style, 2);
    EXPECT_EQ(style(1, 1).bottom.style, 6);
}

// SetPrintArea stores the selection as one absolute range, with the sheet name quoted because it
// holds a space. An empty put clears the area, and bad text is refused.
TEST(Methods, PrintAreaIsOneAbsoluteRangeWithItsSheet) {
    TF1Book book;
    Call(book, d::SheetName, {Int(1), Text("Cash Flow")});
    Put(book, "Selection", Text("A1:N40"));
    Call(book, d::SetPrintArea);
    EXPECT_EQ(GetText(book, "PrintArea"), "'Cash Flow'!$A$1:$N$40");
    EXPECT_EQ(Put(book, "PrintArea", Text("")), "");
    EXPECT_EQ(GetText(book, "PrintArea"), "");
    EXPECT_EQ(Put(book, "PrintArea", Text("Nowhere")), "Invalid Cell Reference");
}

// A copy followed by a clear acts as a cut, and CanEditPaste stays true afterwards. Pasting at B3
// moves the relative A1 to A3, so the cell shows 2 × 10 = 20, while the absolute reference is
// kept.
TEST(Methods, CutThenPasteMovesRelativeReferencesAndKeepsTheValues) {
    TF1Book book;
    book.SetCellText(1, 1, "4");
    book.SetCellText(1, 2, "=A1*2");
    book.SetCellText(1, 3, "=$A$1+1");
    Put(book, "Selection", Text("B1:C1"));
    Call(book, d::EditCopy);
    Call(book, d::EditClear, {Int(3)});
    EXPECT_EQ(GetInt(book, "CanEditPaste"), -1);
    book.SetCellText(3, 1, "10");
    Put(book, "Selection", Text("B3"));
    EXPECT_EQ(Call(book, d::EditPaste), "");
    EXPECT_EQ(book.Book().CellEntryText(0, 2, 1), "=A3*2");
    EXPECT_EQ(Cell(book, 3, 2), "20");
    EXPECT_EQ(book.Book().CellEntryText(0, 2, 2), "=$A$1+1");
    EXPECT_EQ(Cell(book, 1, 2), "");
}

// Paste moves the relative parts of references by the distance from the copied cell, keeps the
// absolute ones, and turns those pushed off the sheet into #REF!.
TEST(Methods, PasteMovesOnlyRelativeParts) {
    // Each case is a formula, a row offset, a column offset and the expected moved text. From F6,
    // moving up one row pushes A1 off the sheet. In a mixed range, the moved end is written first
    // when it passes the fixed one: A$5:A6 up 3 gives A3:A$5.
    const std::tuple<const char*, int, int, const char*> cases[] = {
        {"=B1+$C$1+B$2+$D3", 2, 2, "=D3+$C$1+D$2+$D5"},
        {"=SUM(A:A,$B:$B,1:1)", 1, 1, "=SUM(B:B,$B:$B,2:2)"},
        {"=A1", -1, 0, "=#REF!"},
        {"=SUM(A$1:A2)", 5, 0, "=SUM(A$1:A7)"},
        {"=SUM(A$5:A6)", -3, 0, "=SUM(A3:A$5)"},
        {"=Sheet1!A1*2", 1, 0, "=Sheet1!A2*2"},
        {"=\"text\"", 3, 3, "=\"text\""},
    };
    for (const auto& [formula, dRow, dCol, moved] : cases) {
        TF1Book book;
        // Each case uses a fresh book with the formula in F6 and pastes at F6 plus the offsets.
        // CellEntryText reads back with 0-based row and column.
        book.SetCellText(6, 6, formula);
        Put(book, "Selection", Text("F6"));
        Call(book, d::EditCopy);
        book.SetActiveCell(6 + dRow, 6 + dCol);
        EXPECT_EQ(Call(book, d::EditPaste), "") << formula;
        EXPECT_EQ(book.Book().CellEntryText(0, 5 + dRow, 5 + dCol), moved) << formula;
    }
}

// A paste into another book carries formulas and the "0.00" format. B2's =A2*2 lands in D6 as
// =C6*2 and reads 3 × 2 = 6.00.
TEST(Methods, AnotherBookPastesTheCopiedFragmentWithFormulasAndFormats) {
    TF1Book source, target;
    source.SetCellText(2, 1, "3");
    source.SetCellText(2, 2, "=A2*2");
    source.SetSelection("A2:B2");
    source.FormatSelection("0.00");
    Call(source, d::EditCopy);
    target.SetCellText(5, 3, "10");
    Put(target, "Selection", Text("C6"));
    EXPECT_EQ(Call(target, d::EditPaste), "");
    EXPECT_EQ(target.CellText(6, 3), "3.00");
    EXPECT_EQ(target.Book().CellEntryText(0, 5, 3), "=C6*2");
    EXPECT_EQ(target.CellText(6, 4), "6.00");
}

// The selection spans A to C, but the text stops at the last used row and column (B2). Cells are
// separated by tabs and each row ends in CRLF.
TEST(Methods, CopiedWholeColumnsGiveTextOnlyAsFarAsTheCells) {
    TF1Book book;
    book.SetCellText(1, 1, "a");
    book.SetCellText(2, 2, "b");
    Put(book, "Selection", Text("A:C"));
    Call(book, d::EditCopy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "a\t\r\n\tb\r\n");
}

// Clipboard text from outside splits on tabs and CRLF, and each piece is entered as if typed: the
// formula computes and the percent keeps its format.
TEST(Methods, PastedTextFromOtherProgramsIsReadAsEntries) {
    TF1Book book;
    QApplication::clipboard()->setText("1\t=A1+1\r\nx\t12%\r\n");
    Put(book, "Selection", Text("A1"));
    EXPECT_EQ(Call(book, d::EditPaste), "");
    EXPECT_EQ(Cell(book, 1, 2), "2");
    EXPECT_EQ(Cell(book, 2, 1), "x");
    EXPECT_EQ(Cell(book, 2, 2), "12%");
}

}  // namespace
}  // namespace workbook
