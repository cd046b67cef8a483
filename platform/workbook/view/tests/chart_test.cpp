// Charts as the user meets them: drawn in chart mode, selected, moved, sized and deleted with the
// mouse and keys, painted from their series, and printed with their sheet (read back from the PDF).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <cstdlib>

#include "platform/workbook/view/grid_view.h"
#include "platform/workbook/view/tests/book_calls.h"

namespace workbook {
namespace {

using namespace testing;
namespace d = dispid;

const QColor kFirstSeries(0x33, 0x66, 0xCC);

class ChartTest : public ::testing::Test {
  protected:
    ChartTest() : events(book) {
        setenv("KELVOR_PRINTER", "pdf", 1);
        book.resize(800, 600);
        book.show();
        QApplication::processEvents();
    }

    QImage Paint() { return PaintGrid(book); }

    void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* viewport = book.Grid().viewport();
        QMouseEvent event(
            type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton), modifiers);
        QApplication::sendEvent(viewport, &event);
    }

    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, from);
        Mouse(QEvent::MouseMove, (from + to) / 2);
        Mouse(QEvent::MouseMove, to);
        Mouse(QEvent::MouseButtonRelease, to, modifiers);
    }

    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&book.Grid(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&book.Grid(), &release);
    }

    // Pixels of the first series' colour inside the rectangle of the viewport.
    int FirstSeriesIn(const QImage& image, const QRect& rect) {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += QColor(image.pixel(x, y)) == kFirstSeries;
        return count;
    }

    std::vector<Chart>& Charts() { return book.Charts(book.Book().ActiveSheet().Id()); }

    // The block's chart, dragged out from `from` to `to` in chart mode as the only one on the
    // sheet, with no print job left from before.
    void NewChartOf(const char* block, QPoint from, QPoint to) {
        for (const QString& job : QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).entryList({"*.pdf"}))
            QFile::remove(QDir(qEnvironmentVariable("KELVOR_PRINT_DIR")).filePath(job));
        Charts().clear();
        book.SetSelection(block);
        book.SetMode(kChartMode);
        Drag(from, to);
    }

    static QString PrintedText() {
        const QString folder = qEnvironmentVariable("KELVOR_PRINT_DIR");
        const QStringList jobs = QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Time);
        if (jobs.isEmpty()) return {};
        QProcess process;
        process.start("pdftotext", {"-layout", QDir(folder).filePath(jobs.first()), "-"});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    TF1Book book;
    EventCount events;
};

TEST_F(ChartTest, AChartIsSelectedMovedSizedAndDeletedWithTheMouseAndKeys) {
    book.SetCellText(1, 6, "3");
    book.SetCellText(2, 6, "9");
    book.SetCellText(12, 5, "under the chart");
    book.SetSelection("F1:F2");
    book.SetMode(kChartMode);
    Drag({300, 200}, {420, 300});
    ASSERT_EQ(Charts().size(), 1u);
    const Chart drawn = Charts().front();
    EXPECT_GT(FirstSeriesIn(Paint(), {300, 200, 120, 100}), 100);

    // A click elsewhere leaves the chart; a click on it selects it and leaves the cells alone.
    Mouse(QEvent::MouseButtonPress, {100, 100});
    Mouse(QEvent::MouseButtonRelease, {100, 100});
    const std::string cells = book.Selection();
    const int selChanges = events.selChange, modified = events.modified;
    Mouse(QEvent::MouseButtonPress, {360, 250});
    Mouse(QEvent::MouseButtonRelease, {360, 250});
    EXPECT_EQ(book.Selection(), cells);
    EXPECT_EQ(events.selChange, selChanges);

    // Dragged 100 pixels left and up: it is drawn there and no longer where it was.
    Drag({360, 250}, {260, 150});
    ASSERT_EQ(Charts().size(), 1u);
    EXPECT_EQ(Charts().front().x, drawn.x - 100);
    EXPECT_EQ(Charts().front().y, drawn.y - 100);
    EXPECT_EQ(Charts().front().width, drawn.width);
    EXPECT_EQ(events.modified, modified + 1);
    QImage moved = Paint();
    EXPECT_GT(FirstSeriesIn(moved, {200, 100, 120, 100}), 100);
    EXPECT_EQ(FirstSeriesIn(moved, {330, 210, 90, 90}), 0);

    // Its bottom right corner dragged 60 right and 40 down makes it that much larger.
    const QPoint corner(kRowHeaderWidth + drawn.x - 100 + drawn.width - 1,
                        kColumnHeaderHeight + drawn.y - 100 + drawn.height - 1);
    Drag(corner, corner + QPoint(60, 40));
    EXPECT_EQ(Charts().front().x, drawn.x - 100);
    EXPECT_EQ(Charts().front().width, drawn.width + 60);
    EXPECT_EQ(Charts().front().height, drawn.height + 40);

    // Delete removes the selected chart and not the cell under it; the next Delete clears cells again.
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Charts().empty());
    EXPECT_EQ(book.CellText(12, 5), "under the chart");
    EXPECT_EQ(FirstSeriesIn(Paint(), book.Grid().viewport()->rect()), 0);
    book.SetSelection("E12");
    Key(Qt::Key_Delete);
    EXPECT_EQ(book.CellText(12, 5), "");
}

// Text of a sheet region holding a chart only: what pdftotext reads there comes from the chart.
TEST_F(ChartTest, SeriesAxesAndLabelsComeFromTheBlockAndPrintWithTheSheet) {
    // Months across row 1 and two lines below, and the same figures down columns H:I.
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
    book.SetCellText(2, 1, "Sales");
    book.SetCellText(3, 1, "Costs");
    for (int m = 0; m < 6; ++m) {
        book.SetCellText(1, 2 + m, months[m]);
        book.SetCellText(2, 2 + m, std::to_string(100 + 40 * m));
        book.SetCellText(3, 2 + m, std::to_string(60 + 10 * m));
    }
    struct Case {
        const char* block;
        QStringList shown;     // text the chart adds, each once more than the cells hold it
        QStringList notShown;  // text no chart of this block draws
    };
    const Case cases[] = {
        // A block wider than tall: a series per row, named by column A, labelled by row 1.
        {"A1:G3", {"Sales", "Costs", "Jan", "Jun", "300", "0"}, {"Series 1"}},
        // Two whole rows: two series named by column A, no labels.
        {"2:3", {"Sales", "Costs", "300"}, {"Jan", "Series 1"}},
        // Whole columns, one of labels and one of figures: one series labelled by the months.
        {"B:B", {"Jan"}, {"Sales"}},
    };
    for (const Case& c : cases) {
        NewChartOf(c.block, {100, 150}, {500, 400});
        ASSERT_EQ(Charts().size(), 1u) << c.block;
        EXPECT_EQ(Call(book, d::FilePrint, {Bool(false)}), "") << c.block;
        const QString text = PrintedText();
        book.SetSelection("A1");
        for (const QString& part : c.shown) {
            // The cells hold each text at most once; the chart adds it.
            const int inCells = part == "Sales" || part == "Costs" || part == "Jan" || part == "Jun" ? 1 : 0;
            EXPECT_GT(text.count(part), inCells) << c.block << ": " << part.toStdString() << "\n"
                                                 << text.toStdString();
        }
        for (const QString& part : c.notShown) {
            const int inCells = part == "Sales" || part == "Jan" ? 1 : 0;
            EXPECT_LE(text.count(part), inCells) << c.block << ": " << part.toStdString();
        }
    }
}

// A blank row or column inside the chosen block changes nothing of the chart: the two charts,
// drawn side by side at one size, are the same pixels (no empty "Series 2" in the legend, no gap
// on the axis).
TEST_F(ChartTest, BlankRowsAndColumnsInsideTheBlockAreLeftOut) {
    const char* months[] = {"Jan", "Feb", "Mar", "Apr"};
    for (int m = 0; m < 4; ++m) {
        // A1:E3 as typed; A20:F23 the same with row 22 and column D left blank.
        const int spaced = m < 2 ? 2 + m : 3 + m;
        book.SetCellText(1, 2 + m, months[m]);
        book.SetCellText(2, 2 + m, std::to_string(100 + 40 * m));
        book.SetCellText(3, 2 + m, std::to_string(60 + 10 * m));
        book.SetCellText(20, spaced, months[m]);
        book.SetCellText(21, spaced, std::to_string(100 + 40 * m));
        book.SetCellText(23, spaced, std::to_string(60 + 10 * m));
    }
    for (int row : {2, 21}) book.SetCellText(row, 1, "Sales");
    for (int row : {3, 23}) book.SetCellText(row, 1, "Costs");
    book.SetSelection("A1:E3");
    book.SetMode(kChartMode);
    Drag({40, 200}, {380, 420});
    book.SetSelection("A20:F23");
    book.SetMode(kChartMode);
    Drag({400, 200}, {740, 420});
    ASSERT_EQ(Charts().size(), 2u);
    Mouse(QEvent::MouseButtonPress, {100, 100});  // leaves the chart drawn last
    Mouse(QEvent::MouseButtonRelease, {100, 100});
    const QImage shown = Paint();
    auto area = [&](const Chart& chart) {
        return shown.copy(kRowHeaderWidth + chart.x, kColumnHeaderHeight + chart.y, chart.width,
                          chart.height);
    };
    ASSERT_EQ(Charts()[0].width, Charts()[1].width);
    EXPECT_GT(FirstSeriesIn(shown, {40, 200, 340, 220}), 100);
    EXPECT_TRUE(area(Charts()[0]) == area(Charts()[1]));
}

// Charts of whole columns as a plan lays them out: a title in row 1, the months in row 2, the
// figures in pounds below. The months name the series, the axis shows pounds, and every label of
// twelve months is printed.
TEST_F(ChartTest, WholeColumnChartsTakeTheirLabelsAndFormatFromTheFigures) {
    book.SetCellText(1, 1, "Cash flow");
    book.SetCellText(3, 1, "Sales");
    book.SetCellText(4, 1, "Costs");
    for (int m = 1; m <= 12; ++m) {
        book.SetCellText(2, 1 + m, "Month " + std::to_string(m));
        book.SetCellText(3, 1 + m, std::to_string(12500 + 1000 * m));
        book.SetCellText(4, 1 + m, std::to_string(7250 + 100 * m));
    }
    book.SetSelection("B3:M4");
    Call(book, d::FormatCurrency);
    struct Case {
        const char* block;
        QStringList shown;  // each printed more often than the cells hold it
    };
    const Case cases[] = {
        // Four columns: a series a month, named by row 2.
        {"A:D", {"Month 1", "Month 2", "Month 3", "\u00A320,000.00"}},
        // Thirteen columns: a series a line, every month a label.
        {"A:M",
         {"Sales", "Costs", "Month 1", "Month 2", "Month 9", "Month 10", "Month 11", "Month 12",
          "\u00A330,000.00"}},
    };
    for (const Case& c : cases) {
        NewChartOf(c.block, {100, 150}, {700, 450});
        ASSERT_EQ(Charts().size(), 1u) << c.block;
        book.SetSelection("A1");
        EXPECT_GT(FirstSeriesIn(Paint(), {100, 150, 600, 300}), 100) << c.block;
        EXPECT_EQ(Call(book, d::FilePrint, {Bool(false)}), "") << c.block;
        const QString text = PrintedText();
        for (const QString& part : c.shown) {
            // "Month 1" also finds "Month 10" to "Month 12": the cells hold those once each.
            const int inCells = part.startsWith("Month")             ? (part == "Month 1" ? 4 : 1)
                                : part == "Sales" || part == "Costs" ? 1
                                                                     : 0;
            EXPECT_GT(text.count(part), inCells) << c.block << ": " << part.toStdString() << "\n"
                                                 << text.toStdString();
        }
        EXPECT_EQ(text.count("Series"), 0) << c.block;
    }
}

// A chart over the whole sheet draws its series from the cells in use, not an empty frame.
TEST_F(ChartTest, AWholeSheetChartDrawsTheCellsInUse) {
    for (int row = 1; row <= 400; ++row) book.SetCellText(row, 1, std::to_string(row % 17 + 1));
    book.SetSelection("A1:IV65536");
    book.SetMode(kChartMode);
    Drag({100, 100}, {600, 500});
    ASSERT_EQ(Charts().size(), 1u);
    EXPECT_GT(FirstSeriesIn(Paint(), {100, 100, 500, 400}), 2000);
}

}  // namespace
}  // namespace workbook
