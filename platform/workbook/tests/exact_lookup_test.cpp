// Exact lookups into a column that is looked up again and again are answered from an index of the
// column; whatever changed the column since, they must answer as a walk down the column does.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/workbook/formula/coercion.h"
#include "platform/workbook/model/workbook.h"

namespace workbook {
namespace {

constexpr int kLookups = 6;

// What an exact lookup finds by walking the first column: the first cell of the key's kind (text
// or not) equal to it, numbers at 15 digits and text without regard to case.
Value Walk(const Workbook& book, const Value& key, const RangeAddress& table) {
    if (IsError(key)) return key;
    const int last = std::min(table.row2, book.SheetAt(0).cells.LastRow());
    for (int row = table.row1; row <= last; ++row) {
        const Value v = book.CellValue(0, row, table.col1);
        if (IsEmpty(v) || IsError(v) ||
            std::holds_alternative<std::string>(v) != std::holds_alternative<std::string>(key))
            continue;
        if (CompareValues(v, key) != 0) continue;
        const Value found = book.CellValue(0, row, table.col1 + 1);
        return IsEmpty(found) ? Value(0.0) : found;
    }
    return ErrorCode::NA;
}

// The table of the lookup in row `i` of the second sheet, as its formula reads now.
RangeAddress Table(const Workbook& book, int i) {
    const std::string formula = book.CellEntryText(1, i, 5);
    const size_t first = formula.find(',') + 1;
    return book.ParseReference(formula.substr(first, formula.find(',', first) - first));
}

TEST(ExactLookup, IndexedAnswersEqualTheWalkUnderRandomEdits) {
    Workbook book;
    book.InsertSheets(1, 1);
    // Numbers equal at 15 digits but not as doubles, text that differs in case or reads as a
    // number, and what a lookup passes over: booleans, errors, empty cells; some of the column's
    // formulas follow the keys, so that recalculation changes the column under the lookups.
    const char* items[] = {"0.3",
                           "=0.1+0.2",
                           "0.29999999999999993",
                           "=0.3-1E-16",
                           "0.300000000000001",
                           "7",
                           "=7+1E-15",
                           "7.00000000000001",
                           "-0",
                           "0",
                           "1E+300",
                           "abc",
                           "ABC",
                           "'7",
                           "TRUE",
                           "FALSE",
                           "=1/0",
                           "",
                           "=Sheet2!D1",
                           "=Sheet2!D2&\"\"",
                           "=Sheet2!D3*2",
                           "-12.5",
                           "x"};
    const char* keys[] = {"0.3", "=0.1+0.2", "0.29999999999999993",
                          "7",   "=7+1E-15", "7.00000000000001",
                          "0",   "abc",      "Abc",
                          "'7",  "14",       "-12.5",
                          "X",   "TRUE",     "=NA()",
                          "",    "1E+300",   "3.5"};
    std::mt19937 random(20261216);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int row = 0; row < 48; ++row) {
        book.SetEntry(0, row, 0, items[pick(std::size(items))]);
        book.SetEntry(0, row, 1, std::to_string(row));
    }
    for (int i = 0; i < kLookups; ++i) {
        book.SetEntry(1, i, 3, keys[pick(std::size(keys))]);
        const std::string table = i == kLookups - 1 ? "Sheet1!A:B" : "Sheet1!$A$1:$B$40";
        book.SetEntry(1, i, 5, "=VLOOKUP(D" + std::to_string(i + 1) + "," + table + ",2,FALSE)");
    }
    for (int edit = 0; edit < 600; ++edit) {
        const int row = pick(50), count = 1 + pick(2);
        switch (pick(8)) {
            case 0:
                book.SetEntry(1, pick(kLookups), 3, keys[pick(std::size(keys))]);
                break;
            case 1:
                book.InsertRows(0, row, count);
                break;
            case 2:
                book.DeleteRows(0, row, count);
                break;
            case 3:
                pick(2) ? book.InsertCells(0, RangeAddress{0, row, 0, row + count - 1, 0})
                        : book.DeleteCells(0, RangeAddress{0, row, 0, row + count - 1, 0});
                break;
            case 4:
                book.ClearCell(0, row, 0);
                break;
            default:
                book.SetEntry(0, row, 0, items[pick(std::size(items))]);
                break;
        }
        for (int i = 0; i < kLookups; ++i) {
            const Value key = book.CellValue(1, i, 3);
            ASSERT_EQ(book.CellValue(1, i, 5), Walk(book, key, Table(book, i)))
                << "lookup " << i << " after edit " << edit << ": " << book.CellEntryText(1, i, 5);
        }
    }
}

// Several values of the column may equal the key: the first row wins, whether it holds the
// smallest, the largest or the key's own double. The same lookup stands four times, so that the
// later ones are answered from the index.
TEST(ExactLookup, FirstOfTheEqualValuesWins) {
    struct Case {
        std::vector<std::string> column;
        std::string key;
        Value row;  // 1-based, as column B holds it
    };
    const Case cases[] = {
        {{"=0.3-1E-16", "0.3", "=0.1+0.2"}, "0.3", 1.0},
        {{"=0.1+0.2", "0.3", "=0.3-1E-16"}, "0.3", 1.0},
        {{"2", "0.3", "=0.1+0.2"}, "=0.3-1E-16", 2.0},
        {{"2", "=0.1+0.2", "=0.3-1E-16"}, "0.3", 2.0},
        {{"7.00000000000001", "=7+1E-15", "7"}, "7", 2.0},
        {{"'0.3", "TRUE", "=1/0", "", "0.30000000000001"}, "0.3", ErrorCode::NA},
        {{"x", "abc", "ABC"}, "Abc", 2.0},
        {{"1", "'1", "1"}, "'1", 2.0},
    };
    for (const Case& c : cases) {
        Workbook book;
        for (size_t row = 0; row < c.column.size(); ++row) {
            book.SetEntry(0, static_cast<int>(row), 0, c.column[row]);
            book.SetEntry(0, static_cast<int>(row), 1, std::to_string(row + 1));
        }
        book.SetEntry(0, 0, 3, c.key);
        for (int i = 0; i < 4; ++i) book.SetEntry(0, i, 4, "=VLOOKUP($D$1,$A$1:$B$9,2,FALSE)");
        for (int i = 0; i < 4; ++i) EXPECT_EQ(book.CellValue(0, i, 4), c.row) << c.key << " lookup " << i;
    }
}

}  // namespace
}  // namespace workbook
