// Excel 97-2003 workbooks: round trips through real files, a committed fixture, and malformed
// containers and record streams refused cleanly.
#include <gtest/gtest.h>

#include <limits>

#include "platform/workbook/io/workbook_file.h"
#include "platform/workbook/io/xls/biff_records.h"
#include "platform/workbook/io/xls/compound_file.h"
#include "platform/workbook/io/xls_file.h"
#include "platform/workbook/model/workbook.h"
#include "platform/workbook/model/workbook_error.h"
#include "platform/workbook/tests/file_support.h"
#include "platform/workbook/tests/plan_model.h"

namespace workbook {
namespace {

using testing::Slurp;
using testing::TempPath;

// Written and read back through the program's file entry points, the type told by content.
std::unique_ptr<Workbook> ThroughFile(const Workbook& book, const std::string& name = "book.xls") {
    // The file is written with FileType::Xls and read back by content. EXPECT is used rather than
    // ASSERT so the book is still returned when the detected type is wrong.
    std::string path = TempPath(name);
    WriteWorkbookFile(book, path, static_cast<int>(FileType::Xls));
    LoadedWorkbook loaded = ReadWorkbookFile(path);
    EXPECT_EQ(loaded.type, FileType::Xls);
    return std::move(loaded.book);
}

// Returns "read" on success, which is what the malformed-file tests compare against to confirm the
// good file opens.
std::string ErrorOf(std::string_view bytes) {
    try {
        ReadXls(bytes);
    } catch (const WorkbookError& e) {
        return e.what();
    }
    return "read";
}

// The first loop sees only cells of a. The count comparison afterwards catches cells that b has in
// addition. The ASSERT on sheet count returns from this helper only.
void ExpectSameEntries(const Workbook& a, const Workbook& b) {
    ASSERT_EQ(a.SheetCount(), b.SheetCount());
    for (int s = 0; s < a.SheetCount(); ++s) {
        EXPECT_EQ(a.SheetAt(s).name, b.SheetAt(s).name);
        a.SheetAt(s).cells.ForEach([&](int row, int col, const Cell&) {
            EXPECT_EQ(a.CellEntryText(s, row, col), b.CellEntryText(s, row, col))
                << a.SheetAt(s).name << "!" << CellText(row, col);
        });
        int count = 0;
        b.SheetAt(s).cells.ForEach([&](int, int, const Cell&) { ++count; });
        int expected = 0;
        a.SheetAt(s).cells.ForEach([&](int, int, const Cell&) { ++expected; });
        EXPECT_EQ(count, expected) << a.SheetAt(s).name;
    }
}

TEST(XlsFile, ValuesOfEveryKindSurvive) {
    Workbook book;
    book.RenameSheet(0, "Assumptions");
    book.InsertSheets(1, 1);
    book.RenameSheet(1, "Cash Flow");
    book.SetCellValue(0, 0, 0, 1.5);
    book.SetCellValue(0, 0, 1, -123456789.25);
    // 1e300 is close to the largest double, so it tests a full-precision number record.
    book.SetCellValue(0, 0, 2, 1e300);
    book.SetCellValue(0, 0, 3, 42.0);
    book.SetCellValue(0, 1, 0, std::string("plain text"));
    book.SetCellValue(0, 1, 1, std::string("Z\xC3\xBCrich \xE2\x82\xAC 5 \xE6\x97\xA5\xE6\x9C\xAC"));
    book.SetCellValue(0, 1, 2, std::string());
    book.SetCellValue(0, 2, 0, true);
    book.SetCellValue(0, 2, 1, false);
    book.SetCellValue(0, 2, 2, ErrorCode::NA);
    book.SetCellValue(0, 2, 3, ErrorCode::Div0);
    // Long texts and many of them run the shared strings over several CONTINUE records, splitting
    // strings of one-byte and of two-byte characters across them.
    std::string longNarrow(20000, 'x');
    // Each repeat adds é (two bytes in UTF-8) and € (three bytes): 12000 characters in all, none
    // of which fits one byte. The 20000 'x' string, by contrast, is all one-byte characters.
    std::string longWide;
    for (int i = 0; i < 6000; ++i) longWide += "\xC3\xA9\xE2\x82\xAC";
    book.SetCellValue(1, 0, 0, longNarrow);
    book.SetCellValue(1, 0, 1, longWide);
    // 3000 distinct strings make the shared string table large.
    for (int i = 0; i < 3000; ++i) book.SetCellValue(1, 10 + i, 2, "item " + std::to_string(i));
    // Row 65535 and column 255 are the last zero-based row and column this format can address.
    book.SetCellValue(1, 65535, 255, std::string("corner"));

    auto read = ThroughFile(book);
    ExpectSameEntries(book, *read);
    // 1e300 is checked by value as well, on top of the entry comparison.
    EXPECT_EQ(read->CellValue(0, 0, 2), Value(1e300));
    EXPECT_EQ(read->CellValue(0, 2, 2), Value(ErrorCode::NA));
    EXPECT_EQ(read->CellValue(1, 0, 1), Value(longWide));
}

TEST(XlsFile, ThePlanModelReadsBackWithTheSameResults) {
    Workbook book;
    testing::BuildPlanModel(book, 12);
    auto read = ThroughFile(book, "plan.xls");
    ExpectSameEntries(book, *read);
    for (int s = 0; s < book.SheetCount(); ++s)
        book.SheetAt(s).cells.ForEach([&](int row, int col, const Cell& cell) {
            EXPECT_EQ(read->CellValue(s, row, col), cell.value)
                << book.SheetAt(s).name << "!" << CellText(row, col);
        });
}

TEST(XlsFile, FormulasKeepTheirTokensBothWays) {
    Workbook book;
    book.RenameSheet(0, "Assumptions");
    book.InsertSheets(1, 1);
    book.RenameSheet(1, "Cash Flow");
    book.SetActiveSheet(0);
    book.SetCellValue(0, 0, 0, 2.0);
    book.SetCellValue(0, 0, 1, 3.0);
    book.SetCellValue(0, 1, 1, 0.05);
    book.DefineName("Growth", "Assumptions!$B$2");
    book.DefineName("Months", "'Cash Flow'!$A$1:$N$40");
    // The list covers an empty argument inside IF, a call with no arguments, an undefined name, an
    // unknown function and constant formulas.
    const char* formulas[] = {
        "=A1+B1*2",
        "=-A1^2%",
        "=(A1+B1)/(A1-B1)",
        "=SUM(A1:B3)",
        "=SUM($A$1:B$3,A:B,1:2)",
        "=SUM('Cash Flow'!A1:B2)+'Cash Flow'!$C$3",
        "=MAX(A1,B1,4,5.5)",
        "=ROUND(A1/3,2)",
        "=IF(A1>B1,\"more\",IF(A1=B1,,\"less\"))",
        "=PMT(0.1,12,1000)",
        "=NPV(0.1,A1:B1)",
        "=A1&\" and \"&B1",
        "=A1<>B1",
        "=Growth*A1",
        "=SUM(Months)",
        "=Undefined+1",
        "=MYADDIN(A1,2)+MYADDIN(B1)",
        "=STDEV(A1:B1)",
        "=TRUE",
        "=#DIV/0!",
        "=COUNTA()",
    };
    // The formulas start at row index 5 (A6). Index 5 is =A1+B1*2 = 2 + 3 * 2 = 8. Index 18 is
    // =Growth*A1 = 0.05 * 2 = 0.1. Index 21 is the unknown MYADDIN call, giving #NAME?.
    int row = 5;
    for (const char* f : formulas) book.SetEntry(0, row++, 0, f);

    auto read = ThroughFile(book);
    ExpectSameEntries(book, *read);
    EXPECT_EQ(read->NameDefinition("Growth"), "Assumptions!$B$2");
    EXPECT_EQ(read->NameDefinition("Months"), "'Cash Flow'!$A$1:$N$40");
    EXPECT_EQ(read->CellValue(0, 5, 0), Value(8.0));   // recalculated on load
    EXPECT_EQ(read->CellValue(0, 18, 0), Value(0.1));  // through the name
    EXPECT_EQ(read->CellValue(0, 21, 0), Value(ErrorCode::Name));
}

// Joins count copies of item with separator between them, so Repeated("1", 3, ",") is "1,1,1".
std::string Repeated(const std::string& item, int count, const std::string& separator) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? separator : "") + item;
    return out;
}

// A text constant in a formula holds at most 255 characters, a call 127 arguments, a formula what
// a record holds: such writes are refused and the file written before stays whole.
TEST(XlsFile, FormulasTheFormatCannotHoldAreRefused) {
    // A valid file is written first, so the refused writes can be shown to have left it whole.
    std::string path = TempPath("kept.xls");
    Workbook book;
    book.SetEntry(0, 0, 0, "=\"short\"");
    WriteWorkbookFile(book, path, static_cast<int>(FileType::Xls));
    // Each SUM has 120 arguments, under the 127 limit. Eight of them joined by + exceed only the
    // size a record can hold.
    const std::string sum = "SUM(" + Repeated("A1:B2", 120, ",") + ")";
    for (const std::string& formula :
         {"=\"" + std::string(300, 'x') + "\"", "=MAX(" + Repeated("1", 130, ",") + ")",
          "=" + Repeated(sum, 8, "+")}) {
        // Each formula replaces the previous entry in A1, so every write attempt holds exactly one
        // over-limit formula.
        book.SetEntry(0, 0, 0, formula);
        EXPECT_THROW(WriteWorkbookFile(book, path, static_cast<int>(FileType::Xls)), WorkbookError)
            << formula;
    }
    // After three refused writes, the file still holds the first entry.
    EXPECT_EQ(ReadWorkbookFile(path).book->CellEntryText(0, 0, 0), "=\"short\"");
}

// Every border side has its own style and colour, so a swapped side shows up as a mismatch in the
// style comparison.
Style RichStyle() {
    Style style;
    style.font = FontSpec{"Times New Roman", 14, true, true, true, true, 0x123456};
    style.horizontal = HorizontalAlignment::Centre;
    style.vertical = VerticalAlignment::Top;
    style.wrap = true;
    style.numberFormat = "\xC2\xA3#,##0.00;[Red]-\xC2\xA3#,##0.00";
    style.left = {1, 0};
    style.right = {2, 0x0000FF};
    style.top = {6, 0x654321};
    style.bottom = {7, 0x00FF00};
    style.pattern = 5;
    style.patternForeground = 0xABCDEF;
    style.patternBackground = 0xFFFFFF;
    style.locked = false;
    style.hidden = true;
    return style;
}

// An infinity or NaN where a file keeps a number (a cell, a formula's constant, its cached result)
// reads as #NUM!, the error such a number gives, and never as a text like "nan".
TEST(XlsFile, NonFiniteNumbersInAFileReadAsTheNumError) {
    Workbook book;
    // A1 = 2, A2 is a plain number, and A3's formula holds the constant 1234.56789 with a kept
    // result of 1234.56789 + 2 = 1236.56789.
    book.SetEntry(0, 0, 0, "2");
    book.SetEntry(0, 1, 0, "9876.54321");
    book.SetEntry(0, 2, 0, "=1234.56789+A1");
    const std::string written = WriteXls(book);
    auto bytesOf = [](double number) { return std::string(reinterpret_cast<const char*>(&number), 8); };
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        std::string bytes = written;
        // The first occurrence of each number's eight bytes is overwritten. The file must contain
        // all three, or the ASSERT stops the test.
        for (const double number : {9876.54321, 1234.56789, 1236.56789}) {  // cell, constant, result
            const size_t at = bytes.find(bytesOf(number));
            ASSERT_NE(at, std::string::npos) << number;
            bytes.replace(at, 8, bytesOf(bad));
        }
        auto read = ReadXls(bytes);
        EXPECT_EQ(read->CellValue(0, 1, 0), Value(ErrorCode::Num));
        // The damaged constant is rendered as #NUM! inside the formula text.
        EXPECT_EQ(read->CellEntryText(0, 2, 0), "=#NUM!+A1");
        EXPECT_EQ(read->CellValue(0, 2, 0), Value(ErrorCode::Num));
    }
}

TEST(XlsFile, StylesColumnsRowsAndSettingsSurvive) {
    Workbook book;
    book.InsertSheets(1, 1);
    book.defaultFont = FontSpec{"Arial", 10};
    StyleId rich = book.styles.Intern(RichStyle());
    Style percent;
    percent.numberFormat = "0%";
    StyleId percentId = book.styles.Intern(percent);
    book.SetCellValue(0, 3, 2, 0.25);
    book.SheetAt(0).cells.Get(3, 2).style = percentId;
    // A cell with a style and no value must come back as a stored cell with that style.
    book.SheetAt(0).cells.Get(4, 4).style = rich;  // a formatted blank cell
    book.SetEntry(0, 5, 5, "=C4*2");
    book.SheetAt(0).cells.Get(5, 5).style = rich;
    // The fields are given as width, hidden and style.
    book.SheetAt(0).columns[1] = ColumnInfo{20 * 256, false, 0};
    book.SheetAt(0).columns[2].hidden = true;
    book.SheetAt(0).columns[7].style = percentId;
    book.SheetAt(0).rowHeights[4] = 600;
    book.SheetAt(1).rowHeights[0] = 405;
    book.SheetAt(1).topLeft = {10, 3};
    book.SheetAt(1).activeCell = {12, 4};
    // Zero-based rows 12 to 14 and columns 4 to 6, which read back as E13:G15.
    book.SheetAt(1).selection = RangeAddress{0, 12, 4, 14, 6};
    book.SetActiveSheet(1);
    book.print.printArea = book.ParseReference("Sheet1!$A$1:$D$10");
    book.print.gridLines = true;
    book.print.landscape = true;
    book.print.scalePercent = 80;
    book.print.fitToPages = true;
    book.print.pagesWide = 2;
    book.print.pagesHigh = 3;
    book.protection = true;
    book.SetAutoRecalc(false);

    auto read = ThroughFile(book);
    const Sheet& first = read->SheetAt(0);
    EXPECT_EQ(read->styles.Get(first.cells.Find(3, 2)->style), percent);
    ASSERT_NE(first.cells.Find(4, 4), nullptr);
    EXPECT_EQ(read->styles.Get(first.cells.Find(4, 4)->style), RichStyle());
    EXPECT_EQ(read->styles.Get(first.cells.Find(5, 5)->style), RichStyle());
    EXPECT_EQ(read->CellValue(0, 5, 5), Value(0.5));
    EXPECT_EQ(first.columns[1].width, 20 * 256);
    EXPECT_TRUE(first.columns[2].hidden);
    EXPECT_EQ(read->styles.Get(first.columns[7].style), percent);
    // Untouched columns keep the default width.
    EXPECT_EQ(first.columns[0].width, ColumnInfo{}.width);
    EXPECT_EQ(first.RowHeight(4), 600);
    EXPECT_EQ(first.RowHeight(5), kDefaultRowHeight);
    const Sheet& second = read->SheetAt(1);
    EXPECT_EQ(second.RowHeight(0), 405);
    EXPECT_EQ(second.topLeft, (CellAddress{10, 3}));
    EXPECT_EQ(second.activeCell, (CellAddress{12, 4}));
    EXPECT_EQ(RangeText(second.selection), "E13:G15");
    EXPECT_EQ(read->ActiveSheetIndex(), 1);
    ASSERT_TRUE(read->print.printArea.has_value());
    EXPECT_EQ(read->AbsoluteReferenceText(*read->print.printArea), "Sheet1!$A$1:$D$10");
    EXPECT_TRUE(read->print.gridLines);
    EXPECT_TRUE(read->print.landscape);
    EXPECT_EQ(read->print.scalePercent, 80);
    EXPECT_TRUE(read->print.fitToPages);
    EXPECT_EQ(read->print.pagesWide, 2);
    EXPECT_EQ(read->print.pagesHigh, 3);
    EXPECT_TRUE(read->protection);
    EXPECT_FALSE(read->AutoRecalc());
    EXPECT_EQ(read->defaultFont, book.defaultFont);
}

// Files that count dates from 1904 give the same dates here, which count from 1900; other numbers
// stay as they are.
TEST(XlsFile, DatesCountedFrom1904AreMoved) {
    Workbook book;
    Style date;
    date.numberFormat = "dd/mm/yyyy";
    book.SetCellValue(0, 0, 0, 0.0);
    book.SheetAt(0).cells.Get(0, 0).style = book.styles.Intern(date);
    book.SetCellValue(0, 0, 1, 5.0);
    // Only the record stream is taken out, edited and put back into a new container.
    std::string stream = *xls::ReadCompoundStream(WriteXls(book), "Workbook");
    for (const auto& record : xls::ReadRecords(stream))
        if (record.id == xls::rec::kDateMode) stream[record.offset + 4] = 1;
    auto read = ReadXls(xls::WriteCompoundFile("Workbook", stream));
    // 0 counted from 1904 is 0 + 1462 in the 1900 count. B1 has no date format and stays 5.
    EXPECT_EQ(read->CellValue(0, 0, 0), Value(1462.0));
    EXPECT_EQ(read->CellValue(0, 0, 1), Value(5.0));
}

TEST(XlsFile, SheetNamesThatLookLikeNewSheetNamesKeepTheirOrder) {
    Workbook book;
    book.InsertSheets(1, 2);
    book.RenameSheet(0, "Spare");
    // Sheet 0 was renamed first, which frees the name "Sheet1" for sheet 2.
    book.RenameSheet(2, "Sheet1");
    book.RenameSheet(1, "Sheet3");
    auto read = ThroughFile(book);
    EXPECT_EQ(read->SheetAt(0).name, "Spare");
    EXPECT_EQ(read->SheetAt(1).name, "Sheet3");
    EXPECT_EQ(read->SheetAt(2).name, "Sheet1");
}

TEST(XlsFile, FixtureWrittenByThisWriterReadsBack) {
    auto book = ReadXls(Slurp(std::string(WORKBOOK_TEST_DATA) + "/files/plan.xls"));
    ASSERT_EQ(book->SheetCount(), 2);
    EXPECT_EQ(book->SheetAt(0).name, "Assumptions");
    EXPECT_EQ(book->SheetAt(1).name, "Cash Flow");
    EXPECT_EQ(book->CellEntryText(0, 0, 0), "Sales growth");
    EXPECT_EQ(book->CellValue(0, 0, 1), Value(0.05));
    EXPECT_EQ(book->CellEntryText(1, 1, 2), "=B2*(1+Growth)");
    EXPECT_EQ(book->CellValue(1, 1, 2), Value(1050.0));
    EXPECT_EQ(book->NameDefinition("Growth"), "Assumptions!$B$1");
    ASSERT_TRUE(book->print.printArea.has_value());
    EXPECT_EQ(book->AbsoluteReferenceText(*book->print.printArea), "'Cash Flow'!$A$1:$C$2");
    EXPECT_TRUE(book->styles.Get(book->SheetAt(1).cells.Find(0, 0)->style).font.bold);
}

// Reads four bytes as a little-endian number, lowest byte first.
uint32_t GetU32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<uint8_t>(bytes[at + k]);
    return v;
}

// Takes the bytes by value and returns an edited copy, so each case starts from the untouched
// file.
std::string SetU32(std::string bytes, size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
    return bytes;
}

std::string SetU16(std::string bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
    return bytes;
}

// A workbook big enough that its stream lives in ordinary sectors, not the mini stream.
std::string SampleFile() {
    Workbook book;
    // 300 distinct texts make the stream big enough.
    for (int i = 0; i < 300; ++i) book.SetCellValue(0, i, 0, "text " + std::to_string(i));
    book.SetEntry(0, 0, 1, "=SUM(A1:A3)");
    book.DefineName("Total", "Sheet1!$B$1");
    return WriteXls(book);
}

struct Corruption {
    const char* what;
    std::string bytes;
};

TEST(XlsFile, MalformedContainersAreRefused) {
    const std::string good = SampleFile();
    ASSERT_EQ(ErrorOf(good), "read");
    // The header fills the first 512 bytes and sector n starts at 512 + 512 * n. The header field
    // at 0x30 gives the first directory sector, assuming 512-byte sectors.
    const size_t dir = 512 + 512 * size_t{GetU32(good, 0x30)};
    // Directory entries are 128 bytes each, so this is the second one. Its start sector sits at
    // +0x74 and its size at +0x78.
    const size_t entry = dir + 128;  // the stream after the root
    const uint32_t start = GetU32(good, entry + 0x74);
    const std::string stream = *xls::ReadCompoundStream(good, "Workbook");
    std::string renamed = good;
    // Changing the first letter of the stream's name means no "Workbook" stream is found.
    renamed[entry] = 'X';
    // Cases that edit 512 + 4 * n treat the bytes just after the header as the FAT. Writing n into
    // entry n makes that sector point to itself.
    const Corruption cases[] = {
        {"empty", ""},
        {"signature only", good.substr(0, 8)},
        {"header only", good.substr(0, 512)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"last sectors cut", good.substr(0, good.size() - 600)},
        {"sector size", SetU16(good, 0x1E, 20)},
        {"FAT sector count", SetU32(good, 0x2C, 0x0FFFFFFF)},
        {"FAT sector outside", SetU32(good, 0x4C, 0x00FFFFFF)},
        {"directory outside", SetU32(good, 0x30, 0x00FFFFFF)},
        {"directory chain loops", SetU32(good, 512 + 4 * GetU32(good, 0x30), GetU32(good, 0x30))},
        {"stream chain loops", SetU32(good, 512 + 4 * start, start)},
        {"stream starts outside", SetU32(good, entry + 0x74, 0x7FFFFFF0)},
        {"stream size past file", SetU32(good, entry + 0x78, 0x7FFFFFFF)},
        {"stream size past chain", SetU32(good, entry + 0x78, static_cast<uint32_t>(good.size() - 600))},
        {"sibling loop", SetU32(renamed, entry + 0x44, 1)},
        {"no workbook stream", renamed},
        {"older format", xls::WriteCompoundFile("Book", stream)},
        {"zip archive", std::string("PK\x03\x04", 4) + std::string(600, '\0')},
    };
    // Every damaged container must give exactly kUnsupportedFileFormat.
    for (const Corruption& c : cases) EXPECT_EQ(ErrorOf(c.bytes), kUnsupportedFileFormat) << c.what;
}

TEST(XlsFile, ACutFileLeavesTheOpenWorkbookAlone) {
    std::string path = TempPath("cut.xls");
    // 2000 bytes is far short of the sample file, so the read fails partway.
    testing::Spit(path, SampleFile().substr(0, 2000));
    auto open = std::make_unique<Workbook>();
    open->SetEntry(0, 0, 0, "kept");
    try {
        LoadWorkbookFile(open, path);
        ADD_FAILURE() << "read a cut file";
    } catch (const WorkbookError& e) {
        // It names the file and says what the user can do about it.
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("Cannot open file: " + path + "\nThe Excel workbook is damaged", 0), 0u)
            << message;
        EXPECT_NE(message.find("Save it again as \"Excel 97-2003 Workbook\""), std::string::npos);
    }
    EXPECT_EQ(open->CellEntryText(0, 0, 0), "kept");
}

TEST(XlsFile, MalformedRecordStreamsAreRefused) {
    const std::string stream = *xls::ReadCompoundStream(SampleFile(), "Workbook");
    std::vector<xls::Record> records = xls::ReadRecords(stream);
    // Returns the offset of the first record with that id, or reports a failure and returns 0.
    auto offsetOf = [&](uint16_t id) {
        for (const auto& r : records)
            if (r.id == id) return r.offset;
        ADD_FAILURE() << "no record " << id;
        return size_t{0};
    };
    // Each damaged stream goes into a fresh, valid container, so only the records are at fault.
    auto wrap = [](const std::string& s) { return xls::WriteCompoundFile("Workbook", s); };
    const size_t sst = offsetOf(xls::rec::kSst), sheet = offsetOf(xls::rec::kBoundSheet);
    const size_t label = offsetOf(xls::rec::kLabelSst);
    // The edits follow the record layouts: offset + 4 is the start of each record's data. sst + 8
    // is the SST's second count, sheet + 4 is the BOUNDSHEET stream offset, and label + 10 is the
    // LABELSST string index after row, column and style.
    const Corruption cases[] = {
        {"no BOF", wrap(SetU16(stream, 0, xls::rec::kEof))},
        {"older BIFF", wrap(SetU16(stream, 4, 0x0500))},
        {"record past the end", wrap(stream.substr(0, stream.size() - 2))},
        {"no sheets' end", wrap(stream.substr(0, offsetOf(xls::rec::kWindow2)))},
        {"string count", wrap(SetU32(stream, sst + 8, 0x7FFFFFFF))},
        {"sheet offset", wrap(SetU32(stream, sheet + 4, 12345))},
        {"shared string index", wrap(SetU32(stream, label + 10, 99999))},
    };
    for (const Corruption& c : cases) EXPECT_EQ(ErrorOf(c.bytes), kUnsupportedFileFormat) << c.what;
}

// Bytes changed anywhere give a workbook or a clean refusal, never a crash.
TEST(XlsFile, FlippedBytesNeverCrash) {
    const std::string good = SampleFile();
    // Every 37th byte is flipped, which spreads single-byte damage across header, FAT, directory
    // and records. Any message other than kUnsupportedFileFormat fails.
    for (size_t at = 0; at < good.size(); at += 37) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x5A);
        std::string result = ErrorOf(bad);
        EXPECT_TRUE(result == "read" || result == kUnsupportedFileFormat) << at << ": " << result;
    }
}

// Records as other writers produce them: a chart sheet, RK numbers, runs of cells, shared
// formulas, attribute tokens, cached results of formulas this workbook cannot hold, and an
// embedded chart inside the worksheet.
class ForeignStream {
  public:
    // Each field is appended by the Put overload its C++ type selects, in order, because a comma
    // fold runs left to right. A plain int becomes 16 bits, so the U8 and U32 wrappers are needed
    // for other widths. Returns *this for chaining.
    template <typename... Fields>
    ForeignStream& Add(uint16_t id, Fields... fields) {
        xls::ByteWriter w;
        (Put(w, fields), ...);
        out_.Add(id, w);
        return *this;
    }
    size_t Pos() const { return out_.Pos(); }
    std::string Take() { return out_.Take(); }

    struct U8 {
        uint8_t v;
    };
    struct U32 {
        uint32_t v;
    };
    struct Bytes {
        std::string v;
    };

  private:
    static void Put(xls::ByteWriter& w, int v) { w.U16(static_cast<uint32_t>(v)); }
    static void Put(xls::ByteWriter& w, U8 v) { w.U8(v.v); }
    static void Put(xls::ByteWriter& w, U32 v) { w.U32(v.v); }
    static void Put(xls::ByteWriter& w, double v) { w.F64(v); }
    static void Put(xls::ByteWriter& w, const Bytes& v) { w.Bytes(v.v); }
    // Writes the text with WriteString's width argument 2, whereas the BOUNDSHEET name below uses
    // 1.
    static void Put(xls::ByteWriter& w, const char* text) { xls::WriteString(w, text, 2); }

    xls::RecordWriter out_;
};

std::string ForeignFile() {
    using F = ForeignStream;
    // Lays out the offset of the sheet's BOF, a zero byte, the sheet type and the name.
    auto boundSheet = [](uint32_t offset, uint8_t type, const char* name) {
        xls::ByteWriter w;
        w.U32(offset);
        w.U8(0);
        w.U8(type);
        xls::WriteString(w, name, 1);
        return F::Bytes{w.Take()};
    };
    // Lays out the row, column 0, style 0, the cached result, a 16-bit zero and a 32-bit zero,
    // then the token length and tokens.
    auto formula = [](int row, double cached, std::string tokens) {
        xls::ByteWriter w;
        w.U16(row);
        w.U16(0);
        w.U16(0);
        w.F64(cached);
        w.U16(0);
        w.U32(0);
        w.U16(static_cast<uint32_t>(tokens.size()));
        w.Bytes(tokens);
        return F::Bytes{w.Take()};
    };
    // Builds 16 data bytes with the given type in the third byte. The globals, the chart sheet and
    // the worksheet are given 0x05, 0x20 and 0x10 below.
    auto bof = [](int type) {
        return F::Bytes{std::string("\x00\x06", 2) + char(type) + std::string(13, '\0')};
    };
    const std::string textResult("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8);
    std::string globals, chart, sheet;
    // BOUNDSHEET offsets depend on the size of the globals, which does not change with their
    // values. The first pass measures it and the second writes the right offsets, then the loop
    // stops. The chart substream is a BOF (4 + 16 bytes) and an EOF (4 bytes), so the worksheet
    // starts 24 bytes after it.
    for (uint32_t chartAt = 0, sheetAt = 0;;) {
        F g;
        g.Add(xls::rec::kBof, bof(0x05));
        g.Add(xls::rec::kBoundSheet, boundSheet(chartAt, 2, "Chart1"));
        g.Add(xls::rec::kBoundSheet, boundSheet(sheetAt, 0, "Data"));
        g.Add(xls::rec::kSupBook, 2, 0x0401);
        g.Add(xls::rec::kExternSheet, 1, 0, 1, 1);
        g.Add(xls::rec::kSst, F::U32{1}, F::U32{1}, "shared");
        g.Add(xls::rec::kEof);
        globals = g.Take();
        if (chartAt == globals.size()) break;
        chartAt = static_cast<uint32_t>(globals.size());
        sheetAt = chartAt + 20 + 4;
    }
    F c;
    c.Add(xls::rec::kBof, bof(0x20)).Add(xls::rec::kEof);
    chart = c.Take();
    F w;
    w.Add(xls::rec::kBof, bof(0x10));
    // Under the known RK number encoding, the low two bits are flags: 2 marks an integer in the
    // upper bits and 1 divides by 100. (5 << 2) | 2 reads as 5.
    w.Add(xls::rec::kRk, 0, 0, 0, F::U32{(5 << 2) | 2});
    // A MULRK holds row 1, the first column 0, then pairs of style and RK, then the last column 2.
    // The values expected are 1.5, (1234 << 2) | 3 as 1234 / 100 = 12.34, and -7.
    w.Add(xls::rec::kMulRk, 1, 0, 0, F::U32{0x3FF80000}, 0, F::U32{(1234 << 2) | 3}, 0,
          F::U32{static_cast<uint32_t>(-7 * 4) | 2}, 2);
    w.Add(xls::rec::kLabel, 2, 0, 0, "label");
    w.Add(xls::rec::kMulBlank, 2, 1, 0, 0, 2);
    // Index 0 of the one-string SST gives "shared".
    w.Add(xls::rec::kLabelSst, 3, 0, 0, F::U32{0});
    const std::string shared("\x01\x04\x00\x00\x00", 5);
    // Rows 4 and 5 carry the same tokens and are expected to read as =B1 and =B2. Each takes the
    // shared formula's row offset of -4 from its own row: 4 - 4 = 0 and 5 - 4 = 1.
    w.Add(xls::rec::kFormula, formula(4, 0, shared));
    // B of the row four above: a row offset of -4 and a column offset of +1, both relative.
    w.Add(xls::rec::kSharedFormula, 4, 5, F::U8{0}, F::U8{0}, F::U8{0}, F::U8{2}, 5,
          F::Bytes{std::string("\x4C\xFC\xFF\x01\xC0", 5)});
    w.Add(xls::rec::kFormula, formula(5, 0, shared));
    // Expected as =SUM(A1:A2) = 5 + 1.5 = 6.5.
    w.Add(xls::rec::kFormula, formula(6, 0,
                                      std::string("\x19\x40\x00\x01\x25\x00\x00\x01\x00\x00\xC0\x00\xC0"
                                                  "\x19\x10\x00\x00",
                                                  17)));
    w.Add(xls::rec::kFormula, formula(7, 0, std::string("\x5A\x00\x00\x00\x00\x01\xC0\x1E\x01\x00\x03", 11)));
    // The test expects only the cached 99 to stay as the entry.
    w.Add(xls::rec::kFormula,
          formula(8, 99, std::string("\x44\x00\x00\x00\xC0\x44\x01\x00\x00\xC0\x10", 11)));
    w.Add(xls::rec::kFormula, formula(9, 0, std::string("\x60\x00\x00\x00\x00\x00\x00\x00", 8)));
    std::string bytes = w.Take();
    // The last FORMULA record is 4 header + 30 data = 34 bytes, with its cached result at byte 10.
    // That is 24 bytes from the end of the stream written so far.
    bytes.replace(bytes.size() - 24, 8, textResult);  // the last formula's result: text
    F rest;
    // The STRING record after the formula supplies the text that the test expects as row 10's
    // entry.
    rest.Add(xls::rec::kString, "cached text");
    // An embedded chart substream inside the worksheet holds a NUMBER at row 19. The test expects
    // no cell there, so the reader must skip the chart's records. The second EOF ends the
    // worksheet.
    rest.Add(xls::rec::kBof, bof(0x20)).Add(xls::rec::kNumber, 19, 0, 0, 1.0).Add(xls::rec::kEof);
    rest.Add(xls::rec::kEof);
    sheet = bytes + rest.Take();
    // The concatenation order matches the offsets the loop computed: chart right after the
    // globals, worksheet 24 bytes later.
    return xls::WriteCompoundFile("Workbook", globals + chart + sheet);
}

TEST(XlsFile, RecordsOfOtherWritersAreRead) {
    auto book = ReadXls(ForeignFile());
    // The chart sheet is not counted among the sheets.
    ASSERT_EQ(book->SheetCount(), 1);
    EXPECT_EQ(book->SheetAt(0).name, "Data");
    EXPECT_EQ(book->CellValue(0, 0, 0), Value(5.0));
    EXPECT_EQ(book->CellValue(0, 1, 0), Value(1.5));
    EXPECT_EQ(book->CellValue(0, 1, 1), Value(12.34));
    EXPECT_EQ(book->CellValue(0, 1, 2), Value(-7.0));
    EXPECT_EQ(book->CellValue(0, 2, 0), Value(std::string("label")));
    EXPECT_EQ(book->CellValue(0, 3, 0), Value(std::string("shared")));
    EXPECT_EQ(book->CellEntryText(0, 4, 0), "=B1");
    EXPECT_EQ(book->CellEntryText(0, 5, 0), "=B2");
    EXPECT_EQ(book->CellEntryText(0, 6, 0), "=SUM(A1:A2)");
    EXPECT_EQ(book->CellValue(0, 6, 0), Value(6.5));
    EXPECT_EQ(book->CellEntryText(0, 7, 0), "=Data!B1+1");
    EXPECT_EQ(book->CellEntryText(0, 8, 0), "99");  // a union: the stored value stays
    EXPECT_EQ(book->CellEntryText(0, 9, 0), "cached text");
    EXPECT_EQ(book->SheetAt(0).cells.Find(19, 0), nullptr);  // the embedded chart's cells
}

TEST(CompoundFile, StreamsOfEverySizeComeBack) {
    for (size_t size :
         {size_t{0}, size_t{1}, size_t{64}, size_t{4095}, size_t{4096}, size_t{100000}, size_t{8000000}}) {
        std::string stream(size, '\0');
        // Adding i / 256 changes the byte pattern from one 256-byte block to the next, so a sector
        // read from the wrong place is unlikely to compare equal.
        for (size_t i = 0; i < size; ++i) stream[i] = static_cast<char>(i * 7 + i / 256);
        std::string file = xls::WriteCompoundFile("Workbook", stream);
        EXPECT_EQ(file.size() % 512, 0u);
        // The name is looked up as "workbook" in lower case and still finds "Workbook". A name
        // that is absent gives nullopt.
        EXPECT_EQ(xls::ReadCompoundStream(file, "workbook"), stream) << size;
        EXPECT_EQ(xls::ReadCompoundStream(file, "Book"), std::nullopt);
    }
}

}  // namespace
}  // namespace workbook
