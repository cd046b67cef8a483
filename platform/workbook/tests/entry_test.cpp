// What typed text becomes in a cell.
#include <gtest/gtest.h>

#include "platform/workbook/model/entry.h"
#include "platform/workbook/model/workbook.h"
#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

// Thousands separators need a leading digit and groups of exactly three digits, so "1,23",
// "12,3456" and ",123" stay text, as does a separated number with an exponent. Dates are read day
// first, so "12/13/2024" and the impossible "31/02/2024" stay text. Serial 60 is never produced by
// typing: the neighbouring entries give 59 and 61. A percent with decimals gets a format with
// decimals, as "2.5%" gets "0.00%".
TEST(Entry, TextBecomesTheRightValueAndFormat) {
    struct Case {
        const char* text;
        Value value;
        const char* format;
    };
    const Case cases[] = {
        {"12", 12.0, ""},
        {"-3.5", -3.5, ""},
        {"+7", 7.0, ""},
        {"1,234", 1234.0, ""},
        {"1,234,567.25", 1234567.25, ""},
        {"\xC2\xA3"
         "1,234",
         1234.0, ""},
        {"-\xC2\xA3"
         "5.50",
         -5.5, ""},
        {"12%", 0.12, "0%"},
        {"2.5%", 0.025, "0.00%"},
        {"(123)", -123.0, ""},
        {"(\xC2\xA3"
         "1,000)",
         -1000.0, ""},
        {"1e3", 1000.0, ""},
        {"true", true, ""},
        {"FALSE", false, ""},
        {"'123", std::string("123"), ""},
        {"'=A1", std::string("=A1"), ""},
        {"01/01/1900", 1.0, "dd/mm/yyyy"},
        {"28/02/1900", 59.0, "dd/mm/yyyy"},
        {"01/03/1900", 61.0, "dd/mm/yyyy"},
        {"31/12/2024", 45657.0, "dd/mm/yyyy"},
        {"1/7/2025", 45839.0, "dd/mm/yyyy"},
        {"31/02/2024", std::string("31/02/2024"), ""},
        {"12/13/2024", std::string("12/13/2024"), ""},
        {"1,23", std::string("1,23"), ""},
        {"12,3456", std::string("12,3456"), ""},
        {",123", std::string(",123"), ""},
        {"1,234e3", std::string("1,234e3"), ""},
        {"Revenue", std::string("Revenue"), ""},
        {"(abc)", std::string("(abc)"), ""},
        {"%", std::string("%"), ""},
        {"\xC2\xA3", std::string("\xC2\xA3"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Entry entry = ClassifyEntry(c.text);
        // Every typed case is a constant, text included; only the empty entry is Blank, and only a
        // leading "=" makes a formula, which is stored without the sign.
        EXPECT_EQ(entry.kind, Entry::Kind::Constant);
        EXPECT_EQ(entry.value, c.value);
        EXPECT_EQ(entry.numberFormat, c.format);
    }
    EXPECT_EQ(ClassifyEntry("").kind, Entry::Kind::Blank);
    EXPECT_EQ(ClassifyEntry("=A1+1").kind, Entry::Kind::Formula);
    EXPECT_EQ(ClassifyEntry("=A1+1").formula, "A1+1");
}

TEST(Entry, WorkbookStoresEntriesAndShowsThemInTheEditBar) {
    Workbook book;
    book.SetEntry(0, 0, 0, "12%");
    EXPECT_EQ(book.CellValue(0, 0, 0), Value(0.12));
    EXPECT_EQ(book.styles.Get(book.SheetAt(0).cells.Find(0, 0)->style).numberFormat, "0%");
    // The edit bar shows the stored value, 0.12, not the typed "12%".
    EXPECT_EQ(book.CellEntryText(0, 0, 0), "0.12");

    book.SetEntry(0, 1, 0, "=sum( a1 , 'sheet1'!b2 )");
    // Formulas are stored parsed and shown in canonical form: upper-case names, no spaces, and a
    // sheet name in its own case without needless quotes.
    EXPECT_EQ(book.CellEntryText(0, 1, 0), "=SUM(A1,Sheet1!B2)");

    book.SetEntry(0, 1, 0, "");
    // Entering empty text removes the cell rather than storing a blank one.
    EXPECT_EQ(book.SheetAt(0).cells.Find(1, 0), nullptr);

    // A refused formula leaves the cell as it was.
    book.SetEntry(0, 2, 0, "old");
    EXPECT_THROW(book.SetEntry(0, 2, 0, "=1+"), WorkbookError);
    EXPECT_EQ(book.CellEntryText(0, 2, 0), "old");

    // Row kMaxRows and column kMaxColumns lie one past the last allowed index. Text of exactly
    // kMaxCellText characters is still accepted.
    EXPECT_THROW(book.SetEntry(0, kMaxRows, 0, "1"), WorkbookError);
    EXPECT_THROW(book.SetEntry(0, 0, kMaxColumns, "1"), WorkbookError);
    EXPECT_THROW(book.SetEntry(0, 0, 0, std::string(kMaxCellText + 1, 'x')), WorkbookError);
    book.SetEntry(0, 0, 0, std::string(kMaxCellText, 'x'));
}

}  // namespace
}  // namespace workbook
