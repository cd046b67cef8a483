// Printing to the PDF printer, read back with pdftotext, and files written and read through the book.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdlib>

#include "platform/workbook/view/tests/book_calls.h"

namespace workbook {
namespace {

using namespace testing;
namespace d = dispid;

class PrintTest : public ::testing::Test {
  protected:
    // setenv with overwrite 1 replaces any value already set, so every test in this fixture prints
    // to the PDF printer.
    PrintTest() { setenv("KELVOR_PRINTER", "pdf", 1); }

    static QStringList Jobs() {
        // The first test asserts exactly one job, so the print directory must hold no earlier .pdf
        // files when it runs. Sorting by name makes first() the same file on every call.
        return QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }

    // The job's text, pages parted by form feeds.
    static QString JobText(const QString& job) {
        QProcess process;
        // "-" sends the text to standard output. -layout keeps cells on their printed lines, so
        // strings such as "r1c1 " with their trailing spaces can be matched.
        process.start("pdftotext",
                      {"-layout", QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).filePath(job), "-"});
        // The default timeout is 30 seconds. If pdftotext does not run, the output is empty and
        // the checks below fail rather than crash.
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

// Call answers the error text, empty on success. SetPrintArea is called with no arguments once
// A1:B1 is selected, so the area is expected to be that selection.
TEST_F(PrintTest, PrintAreaPrintsItsValuesWithoutTheRest) {
    TF1Book book;
    book.SetCellText(1, 1, "Income");
    book.SetCellText(1, 2, "=6*7");
    book.SetCellText(5, 5, "Outside");
    book.SetSelection("A1:B1");
    book.FormatSelection("#,##0.00");
    Call(book, d::SetPrintArea);
    EXPECT_EQ(Call(book, d::FilePrint, {Bool(false)}), "");
    const QStringList jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1);
    const QString text = JobText(jobs.first());
    EXPECT_TRUE(text.contains("Income")) << text.toStdString();
    // =6*7 under "#,##0.00" must print as 42.00, the formatted value.
    EXPECT_TRUE(text.contains("42.00")) << text.toStdString();
    // E5 lies outside A1:B1 and must not reach the page.
    EXPECT_FALSE(text.contains("Outside"));
}

TEST_F(PrintTest, PagesRunDownThenAcrossAndHiddenColumnsAreSkipped) {
    TF1Book book;
    // 120 rows by 12 columns needs two pages down and two across at 100 per cent.
    for (int row = 1; row <= 120; ++row)
        for (int col = 1; col <= 12; ++col)
            book.SetCellText(row, col, "r" + std::to_string(row) + "c" + std::to_string(col));
    // A distinct word in hidden column C lets the test show that the column was left out of the
    // print.
    book.SetCellText(1, 3, "secret");
    book.HideColumns(3, 3, true);
    Call(book, d::FilePrint, {Bool(false)});
    const QString text = JobText(Jobs().first());
    // SkipEmptyParts drops the empty piece after the last form feed, so only real pages are
    // counted.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    // At least 4 pages: two down times two across.
    ASSERT_GE(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains("r1c1 "));
    // Down the first columns to the last row, then the next columns from the top.
    qsizetype lastDown = 0;
    while (lastDown < pages.size() && !pages[lastDown].contains("r120c1 ")) ++lastDown;
    // A nonzero index means row 120 did not fit on the first page, so rows ran down onto more
    // pages.
    ASSERT_GT(lastDown, 0);
    ASSERT_LT(lastDown + 1, pages.size());
    // The page after the bottom of the first columns must restart at row 1 with the later columns.
    EXPECT_TRUE(pages[lastDown + 1].contains("r1c12")) << pages[lastDown + 1].toStdString();
    EXPECT_FALSE(text.contains("secret"));
    // Fitting to one page shrinks everything onto it.
    QFile::remove(QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).filePath(Jobs().first()));
    // Fit is switched on with 1 page high and 1 page wide.
    book.SetPrintScale(100, true, 1, 1);
    Call(book, d::FilePrint, {Bool(false)});
    const QString fitted = JobText(Jobs().first());
    EXPECT_EQ(fitted.split('\f', Qt::SkipEmptyParts).size(), 1);
}

TEST(Files, WrittenWorkbookReadsBackWithItsTypeAndAFailedReadKeepsTheOpenOne) {
    TF1Book book;
    const QString dir = qEnvironmentVariable("KELVOR_TEST_TMP");
    book.SetCellText(1, 1, "7");
    book.SetCellText(2, 1, "=A1*6");
    const std::string vts = (dir + "/plan.vts").toStdString();
    // Type 5 writes a .VTS file.
    EXPECT_EQ(Call(book, d::WriteFile, {Text(vts), Int(5)}), "");

    TF1Book other;
    EventCount events(other);
    other.SetCellText(1, 1, "keep me");
    // SetCellText emits OnModified, so the count after it is the base the reads below must not
    // change.
    const int afterPut = events.modified;
    ole::SHORT type = 0;
    ole::VARIANT typeArg;
    ole::VariantInit(&typeArg);
    // A by-reference short lets ReadFile write the type it read back into the variable type.
    typeArg.vt = ole::VT_I2 | ole::VT_BYREF;
    typeArg.piVal = &type;
    // rfind(prefix, 0) == 0 checks that the error begins with "Cannot open file:".
    EXPECT_EQ(Call(other, d::ReadFile, {Text((dir + "/missing.vts").toStdString()), typeArg})
                  .rfind("Cannot open file:", 0),
              0u);
    EXPECT_EQ(other.CellText(1, 1), "keep me");
    EXPECT_EQ(Call(other, d::ReadFile, {Text(vts), typeArg}), "");
    EXPECT_EQ(type, 5);
    // A2 holds =A1*6 with A1 at 7, so it shows 42.
    EXPECT_EQ(other.CellText(2, 1), "42");
    EXPECT_EQ(events.modified, afterPut);  // reading a file is no change of the user's

    const std::string xls = (dir + "/plan.xls").toStdString();
    // Type 4 writes .XLS.
    EXPECT_EQ(Call(book, d::WriteFile, {Text(xls), Int(4)}), "");
    EXPECT_EQ(Call(other, d::ReadFile, {Text(xls), typeArg}), "");
    EXPECT_EQ(type, 4);
    // This reads the entry, not the shown value, so the formula itself must survive the .xls round
    // trip.
    EXPECT_EQ(other.Book().CellEntryText(0, 1, 0), "=A1*6");

    QFile zip(dir + "/book.xlsx");
    ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
    // The zip signature followed by 100 zero bytes is enough for the reader to recognise an
    // archive.
    zip.write(QByteArray("PK\x03\x04", 4) + QByteArray(100, '\0'));
    zip.close();
    EXPECT_EQ(
        Call(other, d::ReadFile, {Text((dir + "/book.xlsx").toStdString()), typeArg}),
        "Unsupported file format: " + (dir + "/book.xlsx").toStdString() +
            " is a zip archive, such as an Excel 2007 or later workbook (.xlsx); save it as Excel 97-2003 "
            "(.xls) in the program that made it and open that.");
    // The refused .xlsx leaves the workbook read from the .xls in place.
    EXPECT_EQ(other.CellText(2, 1), "42");
}

}  // namespace
}  // namespace workbook
