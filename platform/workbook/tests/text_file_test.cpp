// Tab-separated text files: what is written for the active sheet, and fields read back as entries.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/workbook/format/number_format.h"
#include "platform/workbook/io/text_file.h"
#include "platform/workbook/io/workbook_file.h"
#include "platform/workbook/model/workbook_error.h"
#include "platform/workbook/tests/file_support.h"

namespace workbook {
namespace {

using testing::TempPath;

// Reads a cell on sheet index 0 by its address text, through the shared test helper.
Value At(const Workbook& book, const char* cell) {
    return testing::At(book, 0, cell);
}

// The expected text shows several things. Rows end in CRLF, and empty trailing cells are dropped.
// An empty row gives an empty line. Fields holding quotes or a tab are quoted, with inner quotes
// doubled. Numbers are written with their number format, 1/3 with 15 significant digits, and
// errors as their code text. An empty book writes nothing.
TEST(TextFile, WritesTheActiveSheetsValuesTabSeparated) {
    Workbook book;
    book.InsertSheets(1, 1);  // the new sheet is active and is the one written
    book.SetEntry(1, 0, 0, "Item");
    book.SetEntry(1, 0, 1, "Amount");
    book.SetEntry(1, 1, 0, "Rent, \"office\"");
    book.SetEntry(1, 1, 1, "1234.5");
    Style money;
    money.numberFormat = kCurrencyFormat;
    book.SheetAt(1).cells.Get(1, 1).style = book.styles.Intern(money);
    book.SetEntry(1, 2, 0, "two\tparts");
    book.SetEntry(1, 2, 2, "=1/3");
    book.SetEntry(1, 4, 1, "TRUE");
    book.SetEntry(1, 5, 0, "=1/0");
    EXPECT_EQ(WriteText(book),
              "Item\tAmount\r\n"
              "\"Rent, \"\"office\"\"\"\t\xC2\xA3"
              "1,234.50\r\n"
              "\"two\tparts\"\t\t0.333333333333333\r\n"
              "\r\n"
              "\tTRUE\r\n"
              "#DIV/0!\r\n");
    Workbook empty;
    EXPECT_EQ(WriteText(empty), "");
}

TEST(TextFile, FieldsAreReadAsEntries) {
    // Lines may end in CRLF, LF or a lone CR. Quoted fields may hold tabs, doubled quotes and line
    // breaks.
    std::string text =
        "Name\tValue\r\n"
        "\"Quoted \"\"name\"\"\twith tab\"\t1,234\r\n"
        "Percent\t12%\n"
        "Loss\t(50)\r"
        "Formula\t=B2*2\r\n"
        "Broken\t=SUM(\r\n"
        "Date\t15/03/2023\r\n"
        "\"two\r\nlines\"\tTRUE\r\n";
    auto book = ReadText(text);
    // Fields become entries. "1,234" reads as 1234, "12%" as 0.12 and "(50)" as -50. "=B2*2" is
    // evaluated to 2468, while "=SUM(" does not parse and stays text. The date reads as the number
    // 45000. No row follows the last line, so A9 is empty.
    EXPECT_EQ(At(*book, "A2"), Value(std::string("Quoted \"name\"\twith tab")));
    EXPECT_EQ(At(*book, "B2"), Value(1234.0));
    EXPECT_EQ(At(*book, "B3"), Value(0.12));
    EXPECT_EQ(At(*book, "B4"), Value(-50.0));
    EXPECT_EQ(At(*book, "B5"), Value(2468.0));
    EXPECT_EQ(At(*book, "B6"), Value(std::string("=SUM(")));
    EXPECT_EQ(At(*book, "B7"), Value(45000.0));
    EXPECT_EQ(At(*book, "A8"), Value(std::string("two\r\nlines")));
    EXPECT_EQ(At(*book, "B8"), Value(true));
    EXPECT_EQ(At(*book, "A9"), Value());
}

// Bytes that are not valid UTF-8 are read as Windows-1252 and stored as UTF-8. The second text is
// valid UTF-8 after a byte-order mark, which is not kept in A1, and both texts give the same A1
// and the number 12 in B1.
TEST(TextFile, Windows1252IsTheFallbackForBytesThatAreNotUtf8) {
    auto latin = ReadText(
        "Caf\xE9\t\xA3"
        "12\t\x80\x93\r\n");
    EXPECT_EQ(At(*latin, "A1"), Value(std::string("Caf\xC3\xA9")));
    EXPECT_EQ(At(*latin, "B1"), Value(12.0));
    EXPECT_EQ(At(*latin, "C1"), Value(std::string("\xE2\x82\xAC\xE2\x80\x9C")));
    auto utf8 = ReadText(
        "\xEF\xBB\xBF"
        "Caf\xC3\xA9\t\xC2\xA3"
        "12\r\n");
    EXPECT_EQ(At(*utf8, "A1"), Value(std::string("Caf\xC3\xA9")));
    EXPECT_EQ(At(*utf8, "B1"), Value(12.0));
}

TEST(TextFile, RoundTripThroughAFileAndLimits) {
    Workbook book;
    book.SetEntry(0, 0, 0, "0.1");
    book.SetEntry(0, 0, 1, "tricky \"text\"\nhere");
    book.SetEntry(0, 1, 2, "-1e-20");
    std::string path = TempPath("values.txt");
    // The saved text reads back as FileType::Text. 0.1 and -1e-20 come back exactly, and so does
    // text holding quotes and a newline.
    WriteWorkbookFile(book, path, 3);
    LoadedWorkbook loaded = ReadWorkbookFile(path);
    EXPECT_EQ(loaded.type, FileType::Text);
    EXPECT_EQ(At(*loaded.book, "A1"), Value(0.1));
    EXPECT_EQ(At(*loaded.book, "B1"), Value(std::string("tricky \"text\"\nhere")));
    EXPECT_EQ(At(*loaded.book, "C2"), Value(-1e-20));

    // More columns than a sheet has: refused, the open workbook stays.
    std::string wide;
    // kMaxColumns fields and then "overflow" make one column more than a sheet has.
    for (int i = 0; i < kMaxColumns; ++i) wide += "x\t";
    std::ofstream(TempPath("wide.txt"), std::ios::binary) << wide << "overflow\r\n";
    // LoadWorkbookFile takes the open book by reference. On failure the message names the path,
    // and the pointer still holds the same Workbook.
    auto open = std::make_unique<Workbook>();
    Workbook* before = open.get();
    try {
        LoadWorkbookFile(open, TempPath("wide.txt"));
        ADD_FAILURE() << "a row wider than the sheet was read";
    } catch (const WorkbookError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file: " + TempPath("wide.txt") +
                                                 "\nThe text has more rows or columns than a sheet.");
    }
    EXPECT_EQ(open.get(), before);
}

}  // namespace
}  // namespace workbook
