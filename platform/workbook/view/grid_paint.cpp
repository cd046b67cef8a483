// Painting the grid: only the rows and columns in view are visited.
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "platform/workbook/view/grid_view.h"
#include "platform/workbook/view/paint_style.h"
#include "platform/workbook/view/range_edit.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {
namespace {

const QColor kGridLine(0xC0, 0xC0, 0xC0);
const QColor kHeader(0xE0, 0xE0, 0xE0);
const QColor kHeaderSelected(0xB0, 0xB0, 0xB0);
// Alpha 60 keeps the selection shading translucent over the cells.
const QColor kSelection(0x33, 0x66, 0xCC, 60);

}  // namespace

// Layers go from the bottom up, with headers last, so anything drawn in the cell area that reaches
// the header bands is covered by them.
void GridView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    PaintCells(painter, event->rect());
    PaintSelection(painter);
    PaintCharts(painter);
    PaintHeaders(painter);
}

void GridView::PaintCells(QPainter& painter, const QRect& area) {
    const Workbook& book = book_.Book();
    const Sheet& sheet = book.ActiveSheet();
    // These bound the loops below: rows stop at the last visible row or at the exposed area's
    // bottom, whichever comes first.
    const int lastRow = LastVisibleRow(), lastCol = LastVisibleColumn();
    // Backgrounds and grid lines first, so that text overflowing a cell is not painted over.
    for (int row = sheet.topLeft.row, y = kColumnHeaderHeight; row <= lastRow && y < area.bottom() + 1;
         ++row) {
        const int h = RowHeight(row);
        for (int col = sheet.topLeft.col, x = kRowHeaderWidth; col <= lastCol; ++col) {
            const int w = ColumnWidth(col);
            // Skipping a hidden column leaves x unchanged, since its width is 0.
            if (w == 0) continue;
            const QRect rect(x, y, w, h);
            const Style& style = EffectiveStyle(book, sheet, row, col);
            if (style.pattern > 0) FillPattern(painter, rect, style);
            // Only the right and bottom edges are drawn, so a line shared by two cells is drawn
            // once.
            painter.setPen(kGridLine);
            painter.drawLine(rect.topRight(), rect.bottomRight());
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
            x += w;
        }
        y += h;
    }
    RangeAddress visible{sheet.Id(), sheet.topLeft.row, sheet.topLeft.col, lastRow, lastCol};
    sheet.cells.ForEachIn(visible, [&](int row, int col, const Cell& cell) {
        if (ColumnWidth(col) > 0) PaintCellText(painter, row, col, cell, lastCol);
    });
    // Borders come last so that no overflowing text is drawn over them, and they cover the grid
    // lines.
    sheet.cells.ForEachIn(visible, [&](int row, int col, const Cell& cell) {
        if (ColumnWidth(col) > 0) PaintBorders(painter, row, col, book.styles.Get(cell.style));
    });
}

void GridView::PaintCellText(QPainter& painter, int row, int col, const Cell& cell, int lastCol) {
    const Workbook& book = book_.Book();
    const Sheet& sheet = book.ActiveSheet();
    // Text left-aligned runs on over empty neighbours to its right.
    auto widen = [&](int textWidth) {
        QRect rect = CellRect(row, col);
        // The span grows a column at a time until it is wide enough, stopping at the first
        // neighbour holding a value or at the last visible column: a 64-pixel cell with text
        // needing 150 takes two empty 64-pixel neighbours and reaches 192.
        for (int next = col + 1; next <= lastCol && rect.width() < textWidth; ++next) {
            if (const Cell* other = sheet.cells.Find(row, next); other && !IsEmpty(other->value)) break;
            rect.setRight(rect.right() + ColumnWidth(next));
        }
        return rect;
    };
    // DrawCellValue calls widen only when the text may overflow, passing the text width with its
    // margins.
    DrawCellValue(painter, CellRect(row, col), book, book.styles.Get(cell.style), cell.value, Scale(), widen);
}

void GridView::PaintBorders(QPainter& painter, int row, int col, const Style& style) {
    const QRect rect = CellRect(row, col);
    DrawBorderLine(painter, style.left, rect.topLeft(), rect.bottomLeft());
    DrawBorderLine(painter, style.right, rect.topRight(), rect.bottomRight());
    DrawBorderLine(painter, style.top, rect.topLeft(), rect.topRight());
    DrawBorderLine(painter, style.bottom, rect.bottomLeft(), rect.bottomRight());
}

void GridView::PaintSelection(QPainter& painter) {
    const Sheet& sheet = book_.Book().ActiveSheet();
    const RangeAddress block = ClampToSheet(sheet.selection);
    const int lastRow = LastVisibleRow(), lastCol = LastVisibleColumn();
    // A selection wholly outside the visible block draws nothing; otherwise it is cut to the
    // visible rows and columns.
    if (block.row2 < sheet.topLeft.row || block.col2 < sheet.topLeft.col || block.row1 > lastRow ||
        block.col1 > lastCol)
        return;
    const int row1 = std::max(block.row1, sheet.topLeft.row), col1 = std::max(block.col1, sheet.topLeft.col);
    const int row2 = std::min(block.row2, lastRow), col2 = std::min(block.col2, lastCol);
    // A QRect built from two points includes both of them, hence the -1: a last column at x 104
    // and 64 wide ends at pixel 167.
    const QRect area(QPoint(ColumnX(col1), RowY(row1)),
                     QPoint(ColumnX(col2) + ColumnWidth(col2) - 1, RowY(row2) + RowHeight(row2) - 1));
    if (!block.IsSingleCell()) {
        // The active cell is left out of the shading, as in other spreadsheets, so that its text
        // shows as it is rather than washed out.
        QRegion shaded(area);
        const QRect active = CellRect(sheet.activeCell.row, sheet.activeCell.col);
        // The active cell is cut out only when its centre lies in the visible block, and it is
        // inset by a pixel, so a thin shaded ring stays around it.
        if (area.contains(active.center())) shaded -= QRegion(active.adjusted(1, 1, -1, -1));
        // The region splits into non-overlapping rectangles, so each pixel takes the translucent
        // colour once.
        for (const QRect& part : shaded) painter.fillRect(part, kSelection);
    }
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on the path, so the one-pixel inset keeps the frame inside the
    // block.
    painter.drawRect(area.adjusted(1, 1, -1, -1));
}

void GridView::PaintHeaders(QPainter& painter) {
    const Sheet& sheet = book_.Book().ActiveSheet();
    const RangeAddress block = ClampToSheet(sheet.selection);
    QFont font = painter.font();
    // The pixel size is fixed, so header text does not follow the view scale.
    font.setPixelSize(11);
    painter.setFont(font);
    const int width = viewport()->width(), height = viewport()->height();
    painter.fillRect(0, 0, width, kColumnHeaderHeight, kHeader);
    painter.fillRect(0, 0, kRowHeaderWidth, height, kHeader);
    const int lastCol = LastVisibleColumn(), lastRow = LastVisibleRow();
    for (int col = sheet.topLeft.col, x = kRowHeaderWidth; col <= lastCol; ++col) {
        const int w = ColumnWidth(col);
        if (w == 0) continue;
        const QRect rect(x, 0, w, kColumnHeaderHeight);
        // Highlighting tests the whole selection, not just its visible part.
        if (col >= block.col1 && col <= block.col2) painter.fillRect(rect, kHeaderSelected);
        painter.setPen(Qt::gray);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter, QString::fromStdString(ColumnName(col)));
        x += w;
    }
    for (int row = sheet.topLeft.row, y = kColumnHeaderHeight; row <= lastRow && y < height; ++row) {
        const int h = RowHeight(row);
        const QRect rect(0, y, kRowHeaderWidth, h);
        if (row >= block.row1 && row <= block.row2) painter.fillRect(rect, kHeaderSelected);
        painter.setPen(Qt::gray);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        // Rows count from zero in the sheet but are shown from one.
        painter.drawText(rect, Qt::AlignCenter, QString::number(row + 1));
        y += h;
    }
    painter.fillRect(0, 0, kRowHeaderWidth, kColumnHeaderHeight, kHeader);
}

}  // namespace workbook
