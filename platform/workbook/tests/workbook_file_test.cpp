// Workbook files on disk: the .VTS round trip, reading a fixture, type detection, damaged files
// that leave the open workbook alone, and writes that replace the target only when complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/workbook/format/number_format.h"
#include "platform/workbook/io/file_bytes.h"
#include "platform/workbook/io/vts_format.h"
#include "platform/workbook/io/workbook_file.h"
#include "platform/workbook/model/workbook_error.h"
#include "platform/workbook/tests/file_support.h"
#include "platform/workbook/tests/plan_model.h"

namespace workbook {
namespace {

using testing::At;
using testing::Slurp;
using testing::Spit;
using testing::TempPath;

// Parses a one-cell reference such as "B1" and returns that cell's style on the given sheet. A
// cell that holds nothing falls back to style id 0, so a cell that is not stored never causes a
// null dereference.
const Style& StyleAt(const Workbook& book, int sheet, const char* cell) {
    RangeAddress at = book.ParseReference(cell);
    const Cell* found = book.SheetAt(sheet).cells.Find(at.row1, at.col1);
    return book.styles.Get(found ? found->style : 0);
}

// Runs the action and returns the message of the WorkbookError it throws, or "no error" when it
// returns normally. Any other exception type escapes and fails the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const WorkbookError& error) {
        return error.what();
    }
    return "no error";
}

// Two sheets with every kind of content the file keeps.
void BuildSample(Workbook& book) {
    book.RenameSheet(0, "Inputs");
    book.InsertSheets(1, 1);
    book.RenameSheet(1, "Cash Flow");
    // Entries are (sheet, row, column), counted from zero, so (0, 0, 1) is Inputs!B1 and (0, 1, 1)
    // is B2.
    book.SetEntry(0, 0, 0, "Growth");
    book.SetEntry(0, 0, 1, "0.1");
    // This value needs 17 significant digits. The round trip expects B2 to come back as exactly
    // the same double, so a writer that printed fewer digits would fail here.
    book.SetEntry(0, 1, 1, "0.30000000000000004");
    // The leading apostrophe makes the entry text. The cell reads back as "=looks like a formula",
    // while the written file keeps the apostrophe in the entry.
    book.SetEntry(0, 2, 0, "'=looks like a formula");
    // Only the first apostrophe is consumed, so A4 reads back as "'quoted".
    book.SetEntry(0, 3, 0, "''quoted");
    book.SetEntry(0, 4, 0, "TRUE");
    book.SetCellValue(0, 5, 0, ErrorCode::NA);
    // A tab, a double quote, a newline and a two-byte UTF-8 character all have to pass through the
    // writer's string escaping. The "bad escape" case below damages the tab escape this produces.
    book.SetEntry(0, 6, 0, "tab\tquote\" line\nend \xC2\xA3");
    // The later lookup uses "growth" in lower case, so the read-back name is expected to match
    // without regard to case.
    book.DefineName("Growth", "Inputs!$B$1");
    book.SetEntry(1, 0, 0, "1000");
    book.SetEntry(1, 0, 1, "=A1*(1+Growth)");
    // The sheet name contains a space, so the reference must quote it.
    book.SetEntry(1, 0, 2, "='Cash Flow'!B1+Inputs!B2");
    // An unknown function still keeps its entry text. It evaluates to #NAME? after reading.
    book.SetEntry(1, 0, 3, "=NOSUCHFUNCTION(1)");
    Style money;
    money.numberFormat = kCurrencyFormat;
    money.font.bold = true;
    money.left = {2, 0x0000FF};
    money.pattern = 1;
    money.patternForeground = 0x00FFFF;
    money.locked = false;
    // Intern returns an id for the style, which is stored on "Cash Flow"!B1. The checks after the
    // round trip read each field back through StyleAt.
    book.SheetAt(1).cells.Get(0, 1).style = book.styles.Intern(money);
    Style styleOnly;
    styleOnly.horizontal = HorizontalAlignment::Centre;
    // F6 gets a style but no entry, yet the read-back book is still expected to have F6 with
    // centred alignment.
    book.SheetAt(1).cells.Get(5, 5).style = book.styles.Intern(styleOnly);
    // The fields are given as width, hidden and style, matching the checks after reading: 20 * 256
    // = 5120, hidden, and the centred style.
    book.SheetAt(1).columns[2] = {20 * 256, true, book.styles.Intern(styleOnly)};
    // The key is a zero-based row, so this sets the height of row 4.
    book.SheetAt(1).rowHeights[3] = 600;
    book.SheetAt(1).selection = book.ParseReference("'Cash Flow'!B2:C4");
    book.SheetAt(1).activeCell = {1, 1};
    // The three true flags are checked together after reading as gridLines, landscape and
    // fitToPages. 50 is the scale, and 2 and 3 are the pages wide and high.
    book.print = {book.ParseReference("'Cash Flow'!$A$1:$D$10"), true, true, 50, true, 2, 3};
    book.defaultFont.name = "Times New Roman";
    book.protection = true;
    // Recalculation off is saved, yet the read-back book still holds evaluated results.
    book.SetAutoRecalc(false);
    book.SetActiveSheet(1);
}

TEST(WorkbookFile, VtsRoundTripKeepsEverythingAndIsDeterministic) {
    Workbook book;
    BuildSample(book);
    std::string path = TempPath("sample.vts");
    WriteWorkbookFile(book, path, 5);
    std::string written = Slurp(path);
    // rfind with position 0 tests for a prefix. The file must start with exactly this header, with
    // "format" before "version".
    EXPECT_EQ(written.rfind("{\"format\":\"kelvor-workbook\",\"version\":1,", 0), 0u);
    // Each cell is written on a line of its own as [address, entry, style index]. The "style out
    // of range" case below edits that last number.
    EXPECT_NE(written.find("\n[\"B1\",\"=A1*(1+Growth)\",2],\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\n[\"A3\",\"'=looks like a formula\",0],\n"), std::string::npos);

    // The type comes from the content, not from the file name.
    LoadedWorkbook loaded = ReadWorkbookFile(path);
    ASSERT_EQ(loaded.type, FileType::Vts);
    const Workbook& back = *loaded.book;
    // Written again, the file is byte for byte the same.
    WriteWorkbookFile(back, TempPath("again.vts"), 5);
    EXPECT_EQ(Slurp(TempPath("again.vts")), written);

    EXPECT_EQ(back.SheetCount(), 2);
    EXPECT_EQ(back.SheetAt(1).name, "Cash Flow");
    EXPECT_EQ(back.ActiveSheetIndex(), 1);
    // The exact double comparison is why the sample entry carries 17 digits.
    EXPECT_EQ(At(back, 0, "B2"), Value(0.30000000000000004));
    EXPECT_EQ(At(back, 0, "A3"), Value(std::string("=looks like a formula")));
    EXPECT_EQ(At(back, 0, "A4"), Value(std::string("'quoted")));
    EXPECT_EQ(At(back, 0, "A5"), Value(true));
    EXPECT_EQ(At(back, 0, "A6"), Value(ErrorCode::NA));
    EXPECT_EQ(At(back, 0, "A7"), Value(std::string("tab\tquote\" line\nend \xC2\xA3")));
    // No results are stored: the formulas were evaluated on reading, with recalculation off.
    EXPECT_EQ(At(back, 1, "B1"), Value(1100.0));
    // 1100 from 'Cash Flow'!B1 plus 0.30000000000000004 from Inputs!B2, which the test expects to
    // equal 1100.3.
    EXPECT_EQ(At(back, 1, "C1"), Value(1100.3));
    EXPECT_EQ(At(back, 1, "D1"), Value(ErrorCode::Name));
    EXPECT_EQ(back.CellEntryText(1, 0, 3), "=NOSUCHFUNCTION(1)");
    EXPECT_FALSE(back.AutoRecalc());
    EXPECT_TRUE(back.protection);
    // The lookup uses lower case on purpose; the name was defined as "Growth".
    EXPECT_EQ(back.NameDefinition("growth"), "Inputs!$B$1");

    const Style& money = StyleAt(back, 1, "B1");
    EXPECT_EQ(money.numberFormat, kCurrencyFormat);
    EXPECT_TRUE(money.font.bold);
    EXPECT_EQ(money.left, (BorderSide{2, 0x0000FF}));
    EXPECT_EQ(money.patternForeground, 0x00FFFFu);
    EXPECT_FALSE(money.locked);
    EXPECT_EQ(StyleAt(back, 1, "F6").horizontal, HorizontalAlignment::Centre);
    const ColumnInfo& column = back.SheetAt(1).columns[2];
    EXPECT_EQ(column.width, 20 * 256);
    EXPECT_TRUE(column.hidden);
    EXPECT_EQ(back.styles.Get(column.style).horizontal, HorizontalAlignment::Centre);
    EXPECT_EQ(back.SheetAt(1).RowHeight(3), 600);
    // RangeText gives the selection without a sheet name.
    EXPECT_EQ(RangeText(back.SheetAt(1).selection), "B2:C4");
    EXPECT_EQ(back.SheetAt(1).activeCell, (CellAddress{1, 1}));
    ASSERT_TRUE(back.print.printArea);
    // AbsoluteReferenceText keeps the quoted sheet name and the dollar signs.
    EXPECT_EQ(back.AbsoluteReferenceText(*back.print.printArea), "'Cash Flow'!$A$1:$D$10");
    EXPECT_TRUE(back.print.gridLines && back.print.landscape && back.print.fitToPages);
    EXPECT_EQ(back.print.scalePercent, 50);
    EXPECT_EQ(back.print.pagesWide, 2);
    EXPECT_EQ(back.print.pagesHigh, 3);
    EXPECT_EQ(back.defaultFont.name, "Times New Roman");
}

TEST(WorkbookFile, PlanModelReadsBackWithTheSameEntriesAndResults) {
    Workbook book;
    testing::BuildPlanModel(book, 12);
    std::string path = TempPath("plan.vts");
    WriteWorkbookFile(book, path, 5);
    LoadedWorkbook loaded = ReadWorkbookFile(path);
    ASSERT_EQ(loaded.book->SheetCount(), book.SheetCount());
    // compared counts formula cells only. More than 500 makes sure the comparison exercised
    // formulas and not just constants.
    int compared = 0;
    // Only cells of the original book are visited, so cells present only in the read-back copy go
    // unchecked here.
    for (int sheet = 0; sheet < book.SheetCount(); ++sheet)
        book.SheetAt(sheet).cells.ForEach([&](int row, int col, const Cell& cell) {
            EXPECT_EQ(loaded.book->CellEntryText(sheet, row, col), book.CellEntryText(sheet, row, col));
            EXPECT_EQ(loaded.book->CellValue(sheet, row, col), cell.value) << testing::Cell(row, col);
            compared += cell.formula != nullptr;
        });
    EXPECT_GT(compared, 500);
}

TEST(WorkbookFile, FixtureWithUnknownKeysReadsAndRecalculates) {
    // WORKBOOK_TEST_DATA is a path macro. The fixture is read from disk, not written by this test.
    LoadedWorkbook loaded = ReadWorkbookFile(WORKBOOK_TEST_DATA "/files/budget.vts");
    const Workbook& book = *loaded.book;
    EXPECT_EQ(book.SheetCount(), 2);
    // The first sheet's name is one a new second sheet would have had.
    EXPECT_EQ(book.SheetAt(0).name, "Sheet2");
    EXPECT_EQ(book.ActiveSheetIndex(), 1);
    // B2 and B3 come from formulas evaluated on reading, since a .VTS file holds no results.
    EXPECT_EQ(At(book, 1, "B2"), Value(200.0));
    EXPECT_EQ(At(book, 1, "B3"), Value(1200.0));
    EXPECT_EQ(At(book, 1, "A3"), Value(std::string("=not a formula")));
    // The literal is split in two because "\xA31" would otherwise parse as one longer hex escape
    // and swallow the digit.
    EXPECT_EQ(FormatValue(At(book, 1, "B3"), StyleAt(book, 1, "B3").numberFormat).text,
              "\xC2\xA3"
              "1,200.00");
    EXPECT_TRUE(StyleAt(book, 1, "A1").font.bold);
    EXPECT_EQ(StyleAt(book, 1, "A1").horizontal, HorizontalAlignment::Centre);
    // 3840 is 15 * 256, in the same units as the 20 * 256 widths used elsewhere.
    EXPECT_EQ(book.SheetAt(1).columns[0].width, 3840);
    EXPECT_EQ(book.SheetAt(1).RowHeight(0), 480);
    EXPECT_EQ(book.AbsoluteReferenceText(*book.print.printArea), "Budget!$A$1:$B$3");
    EXPECT_EQ(book.print.scalePercent, 75);
    EXPECT_TRUE(book.protection);
}

TEST(WorkbookFile, TypeIsToldByContent) {
    // The compound-file signature is padded to one full 512-byte header.
    EXPECT_EQ(DetectFileType(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0')),
              FileType::Xls);
    // A UTF-8 byte order mark and leading space before the JSON header still give Vts.
    EXPECT_EQ(DetectFileType("\xEF\xBB\xBF {\"format\":\"kelvor-workbook\",\"version\":1}"), FileType::Vts);
    EXPECT_EQ(DetectFileType("a\tb\r\n1\t2\r\n"), FileType::Text);
    // JSON alone is not enough; without the format key it is plain text.
    EXPECT_EQ(DetectFileType("{\"other\":1}"), FileType::Text);
    // Empty input is plain text, not an error.
    EXPECT_EQ(DetectFileType(""), FileType::Text);
    EXPECT_EQ(ErrorOf([] { DetectFileType(std::string("PK\x03\x04", 4) + "xl/workbook.xml"); }),
              kUnsupportedFileFormat);
    // An explicit length is needed because the literal holds NUL bytes, which would end a C string
    // early. Zip and PNG content throw instead of falling back to text.
    EXPECT_EQ(ErrorOf([] { DetectFileType(std::string("\x89PNG\r\n\x1a\n\0\0", 10)); }),
              kUnsupportedFileFormat);
}

TEST(WorkbookFile, DamagedOrNewerFilesLeaveTheOpenWorkbookAlone) {
    Workbook sample;
    BuildSample(sample);
    // The sample is written once in memory, and each case damages a copy of it.
    std::string good = WriteVts(sample);
    struct Case {
        const char* what;
        std::string content;
        std::string error;  // empty: "Cannot open file: <path>"
    };
    // Replaces the first occurrence of from. EXPECT_NE reports the missing substring by name, so a
    // change in the writer's layout shows up as a failed case rather than a silent one.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The cut cases end inside a value or the structure. The "deep nesting" case drops the last
    // two characters and appends 100 nested arrays under an unknown key. Unknown keys are read
    // elsewhere, so that nesting depth must still be refused as damage.
    std::vector<Case> cases{
        {"cut in a cell", good.substr(0, good.find("[\"B1\"") + 7), ""},
        {"cut before the end", good.substr(0, good.size() - 3), ""},
        {"header only", good.substr(0, 40), ""},
        {"newer version", replaced("\"version\":1", "\"version\":2"), kUnsupportedFileFormat},
        {"style out of range", replaced("\"=A1*(1+Growth)\",2]", "\"=A1*(1+Growth)\",9]"), ""},
        {"cell off the sheet", replaced("[\"A1\",1000", "[\"A65537\",1000"), ""},
        {"range as a cell", replaced("[\"A1\",1000", "[\"A1:B2\",1000"), ""},
        {"bad formula", replaced("=A1*(1+Growth)", "=A1*(1+"), ""},
        {"number as text", replaced("\"scale\":50", "\"scale\":\"50\""), ""},
        {"border style", replaced("[2,255]", "[99,255]"), ""},
        {"duplicate sheet", replaced("\"name\":\"Cash Flow\"", "\"name\":\"inputs\""), ""},
        {"no sheets", replaced("\"sheets\":[", "\"sheets\":[],\"x\":["), ""},
        {"deep nesting",
         good.substr(0, good.size() - 2) + ",\"x\":" + std::string(100, '[') + std::string(100, ']') + "}",
         ""},
        {"bad escape", replaced("tab\\t", "tab\\q"), ""},
    };
    // Every case reuses one path and a fresh workbook holding "keep me". A failed load must leave
    // both the pointer and its contents untouched.
    for (const Case& c : cases) {
        std::string path = TempPath("damaged.vts");
        Spit(path, c.content);
        auto open = std::make_unique<Workbook>();
        open->SetEntry(0, 0, 0, "keep me");
        Workbook* before = open.get();
        // The message names the file and says what is wrong with it.
        const std::string expected = c.error.empty()
                                         ? kCannotOpenFile + path + "\nThe workbook file is damaged"
                                         : c.error + ": " + path + " was saved by a newer version";
        // Only a prefix of the message is compared, so the reader may add detail after it.
        EXPECT_EQ(ErrorOf([&] { LoadWorkbookFile(open, path); }).substr(0, expected.size()), expected)
            << c.what;
        EXPECT_EQ(open.get(), before) << c.what;
        EXPECT_EQ(At(*open, 0, "A1"), Value(std::string("keep me"))) << c.what;
    }
    // A missing file gives exactly kCannotOpenFile plus the path, with no detail line. An empty
    // name gives the same result.
    EXPECT_EQ(ErrorOf([] { ReadWorkbookFile(TempPath("missing.vts")); }),
              kCannotOpenFile + TempPath("missing.vts"));
    EXPECT_EQ(ErrorOf([] { ReadWorkbookFile(TempPath("")); }), kCannotOpenFile + TempPath(""));
}

TEST(WorkbookFile, WritesReplaceTheTargetWholeOrNotAtAll) {
    Workbook book;
    book.SetEntry(0, 0, 0, "new");
    std::string path = TempPath("book.vts");
    // The target already exists with other content, and the write must replace it.
    Spit(path, "old content");
    WriteWorkbookFile(book, path, 5);
    EXPECT_EQ(At(*ReadWorkbookFile(path).book, 0, "A1"), Value(std::string("new")));

    // A target that cannot be replaced keeps what it was, and no temporary file is left beside it.
    std::string blocked = TempPath("blocked.vts");
    // A non-empty directory sits at the target path, so the write cannot put a file there.
    std::filesystem::create_directory(blocked);
    Spit(blocked + "/inside", "x");
    // The message is exactly kCannotWriteFile plus the target.
    EXPECT_EQ(ErrorOf([&] { WriteWorkbookFile(book, blocked, 5); }), kCannotWriteFile + blocked);
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    // Counts the entries of the directory TempPath("") names. Finding exactly two means any
    // temporary file made beside the target was removed after the failure.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TempPath("")))
        entries += !entry.path().empty();
    EXPECT_EQ(entries, 2);  // book.vts and blocked.vts

    std::string nowhere = TempPath("no/such/folder.vts");
    // Missing parent folders are not created; the write fails instead.
    EXPECT_EQ(ErrorOf([&] { WriteWorkbookFile(book, nowhere, 5); }), kCannotWriteFile + nowhere);
    // A format number the writer does not accept throws kInvalidArgument.
    EXPECT_EQ(ErrorOf([&] { WriteWorkbookFile(book, path, 7); }), kInvalidArgument);
}

// A chart's block moves, grows and shrinks with inserted and deleted rows and columns as a
// reference does; one whose block is deleted whole points nowhere, like a #REF! reference. Either
// way the file keeps what the chart shows.
// Rows inserted and deleted in a long ledger that another sheet and a name refer to: the .XLS
// saved after each step, which keeps every formula's result, has the same bytes as the .XLS of
// the same workbook read back from its .VTS, which evaluates everything afresh.
TEST(WorkbookFile, XlsSavedAfterRowsMoveMatchesAFreshlyEvaluatedCopy) {
    // The steps run in order on the same book, so each one acts on the result of the ones before
    // it.
    const std::pair<const char*, std::function<void(Workbook&)>> steps[] = {
        {"a row inserted into the lookup table", [](Workbook& b) { b.InsertRows(0, 4, 1); }},
        {"the empty row deleted again", [](Workbook& b) { b.DeleteRows(0, 4, 1); }},
        {"rows with figures deleted", [](Workbook& b) { b.DeleteRows(0, 2, 3); }},
        {"rows inserted below the table", [](Workbook& b) { b.InsertRows(0, 150, 2); }},
        {"cells inserted in one column",
         [](Workbook& b) {
             b.InsertCells(0, {0, 6, 0, 7, 0});
         }},
        {"many rows deleted", [](Workbook& b) { b.DeleteRows(0, 20, 120); }},
    };
    Workbook book;
    testing::BuildLongModel(book, 300);
    book.InsertSheets(1, 1);
    book.DefineName("Codes", "Sheet1!$A$1:$A$100");
    // These formulas on the second sheet refer to Sheet1 through ranges, the name Codes and the
    // whole column E, so each row change must adjust them.
    book.SetEntry(1, 0, 0, "=SUM(Sheet1!C1:C300)+COUNT(Codes)+MAX(Sheet1!E:E)");
    book.SetEntry(1, 1, 0, "=HLOOKUP(5,Sheet1!A3:E60,4,FALSE)+VLOOKUP(3,Sheet1!A1:C100,2)");
    book.SetEntry(1, 2, 0, "=AVERAGE(Codes)+Sheet1!B299");
    const std::string saved = TempPath("moved.xls"), vts = TempPath("moved.vts"),
                      fresh = TempPath("fresh.xls");
    // The direct save uses the results held in the book after the change. The second .XLS comes
    // from the .VTS copy, which evaluates everything afresh. Equal bytes mean the kept results
    // match fresh evaluation.
    for (const auto& [what, change] : steps) {
        change(book);
        WriteWorkbookFile(book, saved, 4);
        WriteWorkbookFile(book, vts, 5);
        WriteWorkbookFile(*ReadWorkbookFile(vts).book, fresh, 4);
        // EXPECT_TRUE around == keeps a failure from printing both binary files.
        EXPECT_TRUE(Slurp(saved) == Slurp(fresh)) << what;
    }
}

TEST(WorkbookFile, ChartBlocksFollowInsertsAndDeletesAndTheFileKeepsThem) {
    struct Step {
        const char* what;
        std::function<void(Workbook&)> change;
        // The block starts as B2:C4, and the steps are cumulative. Two rows inserted at the top
        // give B4:C6. A column inserted at C gives B4:D6. Deleting row 5 gives B4:D5. Deleting
        // column A gives A4:C5. Cells inserted in row 1 give A5:C6. Deleting rows 4 to 7 removes
        // it whole.
        const char* block;  // nullptr: deleted whole
    };
    const Step steps[] = {
        {"rows inserted above", [](Workbook& b) { b.InsertRows(0, 0, 2); }, "B4:C6"},
        {"a column inserted inside", [](Workbook& b) { b.InsertColumns(0, 2, 1); }, "B4:D6"},
        {"a row deleted inside", [](Workbook& b) { b.DeleteRows(0, 4, 1); }, "B4:D5"},
        {"a column deleted to the left", [](Workbook& b) { b.DeleteColumns(0, 0, 1); }, "A4:C5"},
        {"cells inserted above in its columns",
         [](Workbook& b) {
             b.InsertCells(0, {0, 0, 0, 0, 2});
         },
         "A5:C6"},
        {"its rows deleted whole", [](Workbook& b) { b.DeleteRows(0, 3, 4); }, nullptr},
    };
    Workbook book;
    book.SetEntry(0, 1, 1, "10");
    Chart chart;
    chart.data = book.ParseReference("B2:C4");
    chart.kind = ChartKind::Line;
    chart.x = 40;
    chart.y = 50;
    chart.width = 300;
    chart.height = 200;
    book.SheetAt(0).charts.push_back(chart);
    const std::string path = TempPath("charts.vts");
    for (const Step& step : steps) {
        step.change(book);
        // This reads the live chart after the change, not the copy pushed into the sheet.
        const std::optional<RangeAddress>& data = book.SheetAt(0).charts.front().data;
        if (step.block) {
            ASSERT_TRUE(data) << step.what;
            EXPECT_EQ(RangeText(*data), step.block) << step.what;
        } else {
            EXPECT_FALSE(data) << step.what;
        }
        WriteWorkbookFile(book, path, 5);
        const LoadedWorkbook loaded = ReadWorkbookFile(path);
        ASSERT_EQ(loaded.book->SheetAt(0).charts.size(), 1u) << step.what;
        const Chart& read = loaded.book->SheetAt(0).charts.front();
        // Presence must match, so a chart whose block was deleted stays without data after a round
        // trip.
        EXPECT_EQ(read.data.has_value(), data.has_value()) << step.what;
        if (data && read.data) {
            EXPECT_EQ(RangeText(*read.data), RangeText(*data)) << step.what;
        }
        EXPECT_EQ(read.kind, ChartKind::Line);
        EXPECT_EQ(read.width, 300);
    }
}

}  // namespace
}  // namespace workbook
