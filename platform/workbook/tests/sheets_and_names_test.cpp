// Sheet operations, defined names and the reference texts of Selection, PrintArea and goto.
#include <gtest/gtest.h>

#include "platform/workbook/model/workbook.h"
#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const WorkbookError& e) {
        return e.what();
    }
    return "done";
}

std::vector<std::string> SheetNamesOf(const Workbook& book) {
    std::vector<std::string> names;
    for (int i = 0; i < book.SheetCount(); ++i) names.push_back(book.SheetAt(i).name);
    return names;
}

// A new book starts with Sheet1, and inserting two sheets at index 1 adds Sheet2 and Sheet3 and
// makes index 1, the first inserted, active.
TEST(Sheets, NewSheetsTakeTheSmallestFreeNumberAndBecomeActive) {
    Workbook book;
    book.InsertSheets(1, 2);
    EXPECT_EQ(SheetNamesOf(book), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
    EXPECT_EQ(book.ActiveSheetIndex(), 1);
    book.DeleteSheets(1, 1);
    book.RenameSheet(0, "sheet3x");
    // After the deletion and the rename, the sheets are "sheet3x" and Sheet3. Numbers 1 and 2 are
    // free and 3 is taken, so the two sheets inserted at index 0 become Sheet1 and Sheet2, and
    // Sheet3 ends up at index 3.
    book.InsertSheets(0, 2);
    EXPECT_EQ(SheetNamesOf(book), (std::vector<std::string>{"Sheet1", "Sheet2", "sheet3x", "Sheet3"}));
    EXPECT_EQ(book.ActiveSheetIndex(), 0);
    EXPECT_EQ(book.SheetAt(3).name, "Sheet3");
}

// Each rename here targets index 1 (Sheet2), so "SHEET1" clashes with the other sheet even though
// the letters differ in case.
TEST(Sheets, NamesAreUniqueWithoutRegardToCase) {
    Workbook book;
    book.InsertSheets(1, 1);
    // Each refusal says what is wrong with the name.
    const std::pair<std::string, std::string> refused[] = {
        {"SHEET1", "another sheet is already named \"Sheet1\"."},
        {"", "a sheet needs a name."},
        {"1234567890123456789012345678901x", "the name has 32 characters; a sheet name has at most 31."},
        {std::string(200, 'n'), "the name has 200 characters; a sheet name has at most 31."}};
    // Each refusal throws a WorkbookError whose text is kInvalidSheetName, ": " and the reason.
    // Over-long names report their own length, 32 or 200.
    for (const auto& [bad, why] : refused)
        EXPECT_EQ(ErrorOf([&] { book.RenameSheet(1, bad); }), std::string(kInvalidSheetName) + ": " + why);
    // All six forbidden characters give the same message. The offending name is streamed into the
    // failure output to show which one failed.
    for (const char* bad : {"a:b", "a/b", "a\\b", "a?", "a*", "[a]"})
        EXPECT_EQ(ErrorOf([&] { book.RenameSheet(1, bad); }),
                  std::string(kInvalidSheetName) + ": a sheet name cannot hold any of : \\ / ? * [ ].")
            << bad;
    // 31 characters are allowed however many bytes they take.
    book.RenameSheet(1, "Caf\xC3\xA9 " + std::string(26, 'x'));
    // Renaming a sheet to a case variant of its own name is accepted, because the clash is only
    // with another sheet. FindSheet then matches "sheet1" to it.
    book.RenameSheet(0, "SHEET1");  // the same sheet in other letters
    EXPECT_EQ(book.FindSheet("sheet1"), book.SheetAt(0).Id());
    book.RenameSheet(1, "Cash Flow");
    EXPECT_EQ(book.SheetName(book.SheetAt(1).Id()), "Cash Flow");
}

// Each case starts from five sheets (indices 0 to 4), makes one active, deletes two and expects
// three left, with the active index given last.
TEST(Sheets, DeletingKeepsAnActiveSheetAndNeverTheLastOne) {
    struct Case {
        int active, first, count, activeAfter;
    };
    const Case cases[] = {
        {4, 1, 2, 2},  // after the deleted ones: the same sheet stays active
        {0, 1, 2, 0},  // before them
        {2, 1, 2, 1},  // among them: the sheet that moved into their place
        {4, 3, 2, 2},  // the last ones: the new last sheet
    };
    for (const auto& c : cases) {
        Workbook book;
        book.InsertSheets(1, 4);
        book.SetActiveSheet(c.active);
        book.DeleteSheets(c.first, c.count);
        EXPECT_EQ(book.SheetCount(), 3);
        EXPECT_EQ(book.ActiveSheetIndex(), c.activeAfter) << c.active << " " << c.first;
    }
    Workbook book;
    book.InsertSheets(1, 1);
    EXPECT_EQ(ErrorOf([&] { book.DeleteSheets(0, 2); }), kInvalidArgument);
    EXPECT_EQ(ErrorOf([&] { book.DeleteSheets(1, 2); }), kInvalidArgument);
    EXPECT_EQ(ErrorOf([&] { book.SetActiveSheet(2); }), kInvalidArgument);
    EXPECT_EQ(book.SheetCount(), 2);
    // Growing from 2 to 5 sheets makes index 2, the first added sheet, active. Shrinking to 1
    // keeps only Sheet1, and a count of 0 is refused.
    book.SetSheetCount(5);
    EXPECT_EQ(book.SheetCount(), 5);
    EXPECT_EQ(book.ActiveSheetIndex(), 2);
    book.SetSheetCount(1);
    EXPECT_EQ(SheetNamesOf(book), (std::vector<std::string>{"Sheet1"}));
    EXPECT_EQ(ErrorOf([&] { book.SetSheetCount(0); }), kInvalidArgument);
    EXPECT_EQ(ErrorOf([&] { book.InsertSheets(1, kMaxSheets); }), kInvalidArgument);
}

// Names are listed sorted without regard to case: "assumptions", "Growth", "Sales". NameAt past
// the end throws kInvalidArgument.
TEST(Names, AreDefinedListedInOrderAndFoundWithoutRegardToCase) {
    Workbook book;
    book.InsertSheets(1, 1);
    book.RenameSheet(1, "Cash Flow");
    book.SetActiveSheet(0);
    book.DefineName("Sales", "='Cash Flow'!$A$1:$N$40");
    book.DefineName("assumptions", "$B$2:$C$9");  // bound to the active sheet
    book.DefineName("Growth", "0.05");
    EXPECT_EQ(book.NameCount(), 3);
    EXPECT_EQ(book.NameAt(0), "assumptions");
    EXPECT_EQ(book.NameAt(1), "Growth");
    EXPECT_EQ(book.NameAt(2), "Sales");
    EXPECT_EQ(ErrorOf([&] { book.NameAt(3); }), kInvalidArgument);
    EXPECT_EQ(book.NameDefinition("SALES"), "'Cash Flow'!$A$1:$N$40");
    EXPECT_EQ(book.NameDefinition("Assumptions"), "Sheet1!$B$2:$C$9");

    // A name that matches in any case replaces the old one. The count stays 3 and the listed
    // spelling becomes "SALES".
    book.DefineName("SALES", "'Cash Flow'!$B$1");  // a redefinition, not a second name
    EXPECT_EQ(book.NameCount(), 3);
    EXPECT_EQ(book.NameAt(2), "SALES");
    EXPECT_EQ(book.NameDefinition("sales"), "'Cash Flow'!$B$1");

    book.DeleteName("growth");
    EXPECT_EQ(ErrorOf([&] { book.NameDefinition("Growth"); }), kNotFound);
    EXPECT_EQ(ErrorOf([&] { book.DeleteName("Growth"); }), kNotFound);
    // Texts shaped like cell addresses, the word TRUE, a leading digit, and a space, hyphen or "!"
    // are each refused with kInvalidName.
    for (const char* bad : {"", "A1", "iv65536", "IW1", "TRUE", "1abc", "a b", "a-b", "x!"})
        EXPECT_EQ(ErrorOf([&] { book.DefineName(bad, "1"); }), kInvalidName) << bad;
    // A definition that does not parse throws kInvalidFormulaSyntax and adds nothing. The count is
    // 2: Sales and assumptions remain once Growth is deleted.
    EXPECT_EQ(ErrorOf([&] { book.DefineName("Ok", "1+"); }), kInvalidFormulaSyntax);
    EXPECT_EQ(book.NameCount(), 2);
}

TEST(References, TextsBecomeRangesOrTheRightError) {
    Workbook book;
    book.InsertSheets(1, 1);
    book.RenameSheet(1, "Cash Flow");
    book.SetActiveSheet(0);
    SheetId one = book.SheetAt(0).Id(), cash = book.SheetAt(1).Id();
    book.DefineName("Sales", "'Cash Flow'!$A$1:$N$40");
    book.DefineName("Alias", "Sales");
    book.DefineName("Broken", "#REF!");
    book.DefineName("Constant", "42");
    struct Case {
        const char* text;
        RangeAddress range;
    };
    // RangeAddress reads as {sheet, first row, first column, last row, last column}, all
    // zero-based. For example "$b$3:d10" is rows 2 to 9 and columns 1 to 3, and it ignores case
    // and "$".
    const Case cases[] = {
        {"B3", {one, 2, 1, 2, 1}},
        {"$b$3:d10", {one, 2, 1, 9, 3}},
        {"=B3:D10", {one, 2, 1, 9, 3}},
        {"A:C", {one, 0, 0, kMaxRows - 1, 2}},
        {"$3:$5", {one, 2, 0, 4, kMaxColumns - 1}},
        {"'cash flow'!C2", {cash, 1, 2, 1, 2}},
        {"sales", {cash, 0, 0, 39, 13}},
        {"Alias", {cash, 0, 0, 39, 13}},
    };
    for (const auto& c : cases) EXPECT_EQ(book.ParseReference(c.text), c.range) << c.text;

    // An unknown name, a name defined as #REF!, an unknown sheet and a bare #REF! give
    // kInvalidCellReference. An unfinished range, empty text, a constant name and an expression
    // give kInvalidFormulaSyntax.
    const std::pair<const char*, const char*> errors[] = {
        {"Nowhere", kInvalidCellReference},  {"Broken", kInvalidCellReference},
        {"Other!A1", kInvalidCellReference}, {"A1:", kInvalidFormulaSyntax},
        {"", kInvalidFormulaSyntax},         {"Constant", kInvalidFormulaSyntax},
        {"A1+1", kInvalidFormulaSyntax},     {"#REF!", kInvalidCellReference},
    };
    for (const auto& c : errors)
        EXPECT_EQ(ErrorOf([&] { book.ParseReference(c.first); }), c.second) << c.first;

    // RangeText writes no sheet or "$", collapses a one-cell range to one address and writes
    // full-height column ranges as "A:C".
    EXPECT_EQ(RangeText({one, 2, 1, 2, 1}), "B3");
    EXPECT_EQ(RangeText({one, 2, 1, 9, 3}), "B3:D10");
    EXPECT_EQ(RangeText({one, 0, 0, kMaxRows - 1, 2}), "A:C");
    EXPECT_EQ(book.AbsoluteReferenceText({cash, 0, 0, 39, 13}), "'Cash Flow'!$A$1:$N$40");
    EXPECT_EQ(book.ParseReference(book.AbsoluteReferenceText({cash, 4, 4, 4, 4})),
              (RangeAddress{cash, 4, 4, 4, 4}));
}

}  // namespace
}  // namespace workbook
