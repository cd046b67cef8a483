// Damaged .XLS files: whatever a reader accepts holds only finite numbers and values that the
// workbook file can keep, so an opened file always saves as .VTS and opens again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "platform/workbook/io/vts_format.h"
#include "platform/workbook/io/workbook_file.h"
#include "platform/workbook/io/xls_file.h"
#include "platform/workbook/model/workbook.h"
#include "platform/workbook/model/workbook_error.h"
#include "platform/workbook/tests/file_support.h"

namespace workbook {
namespace {

constexpr double kMarked = 1234.56789012345;  // stored as a plain NUMBER record

std::string SmallPlan() {
    Workbook book;
    book.RenameSheet(0, "Assumptions");
    book.InsertSheets(1, 1);
    book.RenameSheet(1, "Cash Flow");
    const char* entries[] = {"10000",    "0.02", "'Rent", "TRUE", "=A1*(1+A2)", "=SUM(A1:A5)&\"x\"",
                             "=Growth*2"};
    for (int i = 0; i < 7; ++i) book.SetEntry(0, i, 0, entries[i]);
    book.DefineName("Growth", "Assumptions!$A$2");
    book.SetEntry(1, 0, 1, "=Assumptions!A5/12");
    book.print.printArea = book.ParseReference("'Cash Flow'!$A$1:$C$4");
    book.SheetAt(0).columns[1].width = 4000;
    book.SetCellValue(0, 40, 0, kMarked);
    Style style;
    style.font.size = 14;
    style.pattern = 1;
    style.patternForeground = 0x3366CC;
    book.SheetAt(0).cells.Get(40, 0).style = book.styles.Intern(style);
    book.SheetAt(0).rowHeights[3] = 600;
    book.print.pagesWide = 2;
    return WriteXls(book);
}

// What a read file holds: finite numbers only, and a .VTS copy that opens.
void ExpectKeepable(const Workbook& book, const std::string& what) {
    for (int s = 0; s < book.SheetCount(); ++s)
        book.SheetAt(s).cells.ForEach([&](int row, int col, const Cell& cell) {
            if (const double* number = std::get_if<double>(&cell.value)) {
                EXPECT_TRUE(std::isfinite(*number)) << what << " " << CellText(row, col);
            }
        });
    try {
        ReadVts(WriteVts(book));
    } catch (const WorkbookError& error) {
        ADD_FAILURE() << what << ": saved as .VTS it does not open: " << error.what();
    }
}

std::unique_ptr<Workbook> TryRead(const std::string& bytes) {
    try {
        return ReadXls(bytes);
    } catch (const WorkbookError&) {
        return nullptr;  // refused cleanly
    }
}

TEST(XlsMutation, NonFiniteNumbersBecomeNumErrors) {
    const std::string original = SmallPlan();
    char marked[8];
    std::memcpy(marked, &kMarked, sizeof marked);
    const size_t at = original.find(std::string_view(marked, sizeof marked));
    ASSERT_NE(at, std::string::npos);
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        std::string bytes = original;
        std::memcpy(bytes.data() + at, &bad, sizeof bad);
        auto book = TryRead(bytes);
        ASSERT_TRUE(book) << bad;
        EXPECT_EQ(book->CellValue(0, 40, 0), Value(ErrorCode::Num)) << bad;
        ExpectKeepable(*book, "non-finite");
    }
}

// Every byte of the file is a candidate; the seed is fixed so that a failure repeats.
TEST(XlsMutation, EveryDamagedFileThatOpensSavesAndOpensAgain) {
    const std::string original = SmallPlan();
    std::mt19937 random(20261214);
    std::uniform_int_distribution<size_t> position(0, original.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255), changes(1, 4);
    int opened = 0;
    for (int round = 0; round < 800; ++round) {
        std::string bytes = original;
        for (int n = changes(random); n > 0; --n) bytes[position(random)] = static_cast<char>(byte(random));
        if (auto book = TryRead(bytes)) {
            ++opened;
            ExpectKeepable(*book, "round " + std::to_string(round));
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(opened, 40);  // the damage must reach the records, not only the container
}

// The .XLS files of the test data and of the reader's fuzz corpus, as a user would open them from disk
// and save as .VTS: the saved file opens with the same entries in the same cells.
TEST(XlsMutation, EveryCorpusWorkbookThatOpensSavesAsAVtsThatOpensWithTheSameCells) {
    namespace fs = std::filesystem;
    int opened = 0;
    for (const char* folder : {WORKBOOK_TEST_DATA, WORKBOOK_TEST_DATA "/../fuzz/xls_corpus"}) {
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder)) {
            if (file.path().extension() != ".xls") continue;
            const std::string name = file.path().filename().string();
            std::unique_ptr<Workbook> book;
            try {
                book = ReadWorkbookFile(file.path().string()).book;
            } catch (const WorkbookError&) {
                continue;
            }
            ++opened;
            const std::string saved = testing::TempPath(name + ".vts");
            WriteWorkbookFile(*book, saved, 5);
            std::unique_ptr<Workbook> back;
            try {
                back = ReadWorkbookFile(saved).book;
            } catch (const WorkbookError& error) {
                ADD_FAILURE() << name << ": saved as .VTS it does not open: " << error.what();
                continue;
            }
            ASSERT_EQ(back->SheetCount(), book->SheetCount()) << name;
            for (int s = 0; s < book->SheetCount(); ++s) {
                int cells = 0;
                book->SheetAt(s).cells.ForEach([&](int row, int col, const Cell&) {
                    ++cells;
                    EXPECT_EQ(back->CellEntryText(s, row, col), book->CellEntryText(s, row, col))
                        << name << " " << CellText(row, col);
                });
                int cellsBack = 0;
                back->SheetAt(s).cells.ForEach([&](int, int, const Cell&) { ++cellsBack; });
                EXPECT_EQ(cellsBack, cells) << name << " sheet " << s;
                for (int col = 0; col < kMaxColumns; ++col) {
                    if (back->SheetAt(s).columns[col].width == book->SheetAt(s).columns[col].width) continue;
                    ADD_FAILURE() << name << ": column " << col << " changed its width";
                    break;
                }
            }
        }
    }
    EXPECT_GE(opened, 2);
}

}  // namespace
}  // namespace workbook
