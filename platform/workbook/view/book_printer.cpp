/*
 * Prints the workbook's print range to a printer the platform opens, one page at a time as the
 * paginator lays the range out. PrintWorkbook measures the paper at the printer's resolution,
 * measures the clamped range in device units, and asks the Paginator for pages and a scale. For
 * each page, DrawPage draws every cell's fill, grid line, value and borders, then DrawPageCharts
 * draws the sheet's charts clipped to that page's cells. Each helper takes the same dpi, character
 * width and scales, so fonts, lines and charts keep their on-screen proportions on paper.
 */
#include "platform/workbook/view/book_printer.h"

#include <QPainter>
#include <QPrinter>
#include <vector>

#include "platform/win/printer.h"
#include "platform/workbook/model/chart_place.h"
#include "platform/workbook/model/workbook_error.h"
#include "platform/workbook/print/paginator.h"
#include "platform/workbook/view/chart_paint.h"
#include "platform/workbook/view/paint_style.h"
#include "platform/workbook/view/range_edit.h"

namespace workbook {
namespace {

// Pixels per inch the screen sizes are measured in; it turns screen pixel sizes into device units
// at the printer's dpi.
constexpr double kScreenDpi = 96;
constexpr double kCharPixels = 7;  // width of a character of the default font at 96 per inch
const QColor kGridLine(0xA0, 0xA0, 0xA0);

// Edges of a page's columns or rows in device units: edges[i] is where item i starts.
std::vector<int> Edges(const std::vector<double>& sizes, int first, int last, double origin, double scale) {
    std::vector<int> edges;
    double at = origin;
    for (int i = first; i <= last + 1; ++i) {
        edges.push_back(static_cast<int>(at));
        if (i <= last) at += sizes[static_cast<size_t>(i)] * scale;
    }
    return edges;
}

// The sheet's charts over the page's cells, each placed over the cells it covers on the screen.
void DrawPageCharts(QPainter& painter, const Workbook& book, const Sheet& sheet, const QRect& cells,
                    const PrintPage& page, const PrintLayout& layout, double charWidth, double dpi,
                    double fontScale) {
    // Column width is held in 256ths of a character, so a width of 2560 with a 43.75-unit
    // character and scale 1 spans 437.5 units; hidden columns take no room.
    auto columnWidth = [&](int col) {
        const ColumnInfo& info = sheet.columns[static_cast<size_t>(col)];
        return info.hidden ? 0.0 : info.width / 256.0 * charWidth * layout.scale;
    };
    // Row height is in 1440ths of an inch, turned into device units at the printer's dpi.
    auto rowHeight = [&](int row) { return sheet.RowHeight(row) * dpi / 1440.0 * layout.scale; };
    // Walks from the page's first item to the anchor's item, adding sizes when it lies after and
    // subtracting them when it lies before. This lets a chart starting above or left of the page
    // still get its true, off-page start.
    auto edge = [](int to, int from, double origin, const auto& size) {
        double at = origin;
        for (int i = from; i < to; ++i) at += size(i);
        for (int i = to; i < from; ++i) at -= size(i);
        return at;
    };
    auto x = [&](const PixelAnchor& a) {
        return edge(a.index, page.cells.col1, cells.left(), columnWidth) + a.fraction * columnWidth(a.index);
    };
    auto y = [&](const PixelAnchor& a) {
        return edge(a.index, page.cells.row1, cells.top(), rowHeight) + a.fraction * rowHeight(a.index);
    };
    // A chart is drawn on every page its covered cells overlap, each time at its full size, so the
    // clip keeps each page to its own share.
    for (const Chart& chart : sheet.charts) {
        const RangeAddress under = ChartCells(sheet, chart);
        if (under.row2 < page.cells.row1 || under.row1 > page.cells.row2 || under.col2 < page.cells.col1 ||
            under.col1 > page.cells.col2)
            continue;
        // Each corner is turned from sheet pixels into a cell and a fraction of it, then back into
        // device units on this page. This keeps the chart over the same cells even when the print
        // scale differs from the screen.
        const QRect rect(QPoint(static_cast<int>(x(ColumnAtPixel(sheet, chart.x))),
                                static_cast<int>(y(RowAtPixel(sheet, chart.y)))),
                         QPoint(static_cast<int>(x(ColumnAtPixel(sheet, chart.x + chart.width))),
                                static_cast<int>(y(RowAtPixel(sheet, chart.y + chart.height)))));
        // Saving first means the clip set for this chart is undone before the next chart or page.
        painter.save();
        painter.setClipRect(cells);
        DrawChart(painter, rect, chart, book, fontScale);
        painter.restore();
    }
}

void DrawPage(QPainter& painter, const Workbook& book, const Sheet& sheet, const PrintExtents& extents,
              const PrintLayout& layout, const PrintPage& page, double fontScale, double charWidth,
              double dpi) {
    // Lines as thick on paper as on the screen at the print scale.
    const double lineScale = fontScale;
    const RangeAddress& range = extents.range;
    // Indices passed are offsets into the measured range's sizes. The result xs[k] is the left
    // edge of page column col1 + k.
    const std::vector<int> xs = Edges(extents.columnWidths, page.cells.col1 - range.col1,
                                      page.cells.col2 - range.col1, layout.left, layout.scale);
    const std::vector<int> ys = Edges(extents.rowHeights, page.cells.row1 - range.row1,
                                      page.cells.row2 - range.row1, layout.top, layout.scale);
    auto cellRect = [&](int row, int col) {
        const size_t c = static_cast<size_t>(col - page.cells.col1),
                     r = static_cast<size_t>(row - page.cells.row1);
        return QRect(QPoint(xs[c], ys[r]), QPoint(xs[c + 1] - 1, ys[r + 1] - 1));
    };
    for (int row = page.cells.row1; row <= page.cells.row2; ++row)
        for (int col = page.cells.col1; col <= page.cells.col2; ++col) {
            const QRect rect = cellRect(row, col);
            // Hidden rows and columns have zero size in the edges and would give an empty or
            // inverted rectangle, so they are skipped.
            if (rect.width() <= 0 || rect.height() <= 0) continue;
            const Style& style = EffectiveStyle(book, sheet, row, col);
            // The order fill, grid, value, borders puts each cell's borders over its own grid line
            // and text.
            FillPattern(painter, rect, style);
            if (book.print.gridLines) {
                painter.setPen(QPen(kGridLine, std::max(1.0, lineScale)));
                painter.drawRect(rect);
            }
            if (const Cell* cell = sheet.cells.Find(row, col))
                DrawCellValue(painter, rect, book, style, cell->value, fontScale);
            DrawBorderLine(painter, style.left, rect.topLeft(), rect.bottomLeft(), lineScale);
            DrawBorderLine(painter, style.right, rect.topRight(), rect.bottomRight(), lineScale);
            DrawBorderLine(painter, style.top, rect.topLeft(), rect.topRight(), lineScale);
            DrawBorderLine(painter, style.bottom, rect.bottomLeft(), rect.bottomRight(), lineScale);
        }
    // Bounds of all the page's cells. It is the clip for charts, so they do not spill into margins
    // or headers.
    const QRect cells(QPoint(xs.front(), ys.front()), QPoint(xs.back() - 1, ys.back() - 1));
    DrawPageCharts(painter, book, sheet, cells, page, layout, charWidth, dpi, fontScale);
}

}  // namespace

int PrintWorkbook(const Workbook& book, const std::string& printerName) {
    const std::optional<RangeAddress> range = PrintRange(book);
    // No print range means no job is started and no printer is opened.
    if (!range) return 0;
    const Sheet* sheet = book.SheetById(range->sheet);
    if (!sheet) throw WorkbookError(kInvalidCellReference);
    std::unique_ptr<win::PrinterDevice> device =
        win::OpenPrinter(printerName.empty() ? nullptr : printerName.c_str());
    if (!device) throw WorkbookError("Cannot open printer: " + printerName);
    QPrinter& printer = *device->printer;
    // Measuring in portrait before applying the workbook's orientation hands the paginator the
    // paper's upright width and height.
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Portrait);
    const double dpi = printer.resolution();
    // Full-page mode makes this the whole sheet in device pixels, margins included; the paginator
    // places the margins itself.
    const QRect paperRect = printer.pageLayout().fullRectPixels(static_cast<int>(dpi));
    const PaperSize paper{static_cast<double>(paperRect.width()), static_cast<double>(paperRect.height()),
                          dpi, dpi};
    printer.setPageOrientation(book.print.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName("Kelvor Spreadsheet");
    // For a PDF device the job is written to a file instead of a physical printer.
    if (device->pdf) printer.setOutputFileName(win::NewPrintJobFile(printer.docName()));

    // Default character width in device units, e.g. 7 * 600 / 96 = 43.75 at 600 dpi.
    const double charWidth = kCharPixels * dpi / kScreenDpi;
    const PrintExtents extents = MeasureRange(*sheet, ClampToSheet(*range), charWidth, dpi);
    const PrintLayout layout = Paginator(paper, book.print).Layout(extents);
    // Returns before QPainter::begin, so an empty layout starts no print job.
    if (layout.pages.empty()) return 0;
    QPainter painter;
    if (!painter.begin(&printer)) throw WorkbookError("Cannot open printer: " + printerName);
    // Screen sizes scaled both to the page scale and the device resolution, e.g. scale 0.5 at 600
    // dpi gives 0.5 * 6.25 = 3.125.
    const double fontScale = layout.scale * dpi / kScreenDpi;
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        // The first page already exists once the painter begins, so a new page is asked for only
        // between pages.
        if (i > 0) printer.newPage();
        DrawPage(painter, book, *sheet, extents, layout, layout.pages[i], fontScale, charWidth, dpi);
    }
    painter.end();
    return static_cast<int>(layout.pages.size());
}

}  // namespace workbook
