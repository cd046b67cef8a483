// Charts on the grid: drawn over the cells, selected with a click, moved by a drag, sized by a
// corner of the selected chart and removed with Delete.
#include <QPainter>
#include <QRubberBand>
#include <algorithm>

#include "platform/workbook/view/chart_paint.h"
#include "platform/workbook/view/grid_view.h"
#include "platform/workbook/view/range_edit.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {
namespace {

constexpr int kHandle = 7;        // side of a selected chart's corner handle, in pixels
constexpr int kMinChartSize = 8;  // a smaller chart is not drawn or sized to

// The handle is centred on the corner; a corner at (100,50) gives a 7 by 7 square from (97,47).
QRect HandleRect(QPoint corner) {
    return {corner.x() - kHandle / 2, corner.y() - kHandle / 2, kHandle, kHandle};
}

// Bit 0 picks the right side and bit 1 the bottom: 0 top-left, 1 top-right, 2 bottom-left, 3
// bottom-right, so 3 minus a corner is the one diagonally opposite.
QPoint Corner(const QRect& rect, int corner) {
    return {corner & 1 ? rect.right() : rect.left(), corner & 2 ? rect.bottom() : rect.top()};
}

}  // namespace

QRect GridView::ChartRect(const Chart& chart) const {
    // origin is the SheetPixel of the cells area's top-left; the chart's offset from it is scaled
    // and placed after the headers.
    const QPoint origin = SheetPixel({kRowHeaderWidth, kColumnHeaderHeight});
    return {kRowHeaderWidth + static_cast<int>((chart.x - origin.x()) * Scale()),
            kColumnHeaderHeight + static_cast<int>((chart.y - origin.y()) * Scale()),
            static_cast<int>(chart.width * Scale()), static_cast<int>(chart.height * Scale())};
}

void GridView::PaintCharts(QPainter& painter) {
    const Workbook& book = book_.Book();
    const Sheet& sheet = book.ActiveSheet();
    // The cells area leaves out both headers; clipping to it keeps charts from drawing over them.
    const QRect cells = viewport()->rect().adjusted(kRowHeaderWidth, kColumnHeaderHeight, 0, 0);
    const std::vector<Chart>& charts = book_.Charts(sheet.Id());
    for (size_t i = 0; i < charts.size(); ++i) {
        const QRect rect = ChartRect(charts[i]);
        // Charts wholly outside the visible cells are skipped.
        if (!rect.intersects(cells)) continue;
        // save and restore keep the clip, and whatever DrawChart sets, from reaching the next
        // chart.
        painter.save();
        painter.setClipRect(cells);
        DrawChart(painter, rect, charts[i], book, Scale());
        painter.restore();
    }
    // Handles are drawn after every chart so no other chart covers them.
    if (const Chart* chart = SelectedChart()) {
        const QRect rect = ChartRect(*chart);
        painter.save();
        painter.setClipRect(cells);
        painter.setPen(Qt::white);
        painter.setBrush(Qt::black);
        for (int corner = 0; corner < 4; ++corner) painter.drawRect(HandleRect(Corner(rect, corner)));
        painter.restore();
    }
}

int GridView::ChartAt(QPoint pos) const {
    const std::vector<Chart>& charts = book_.Charts(book_.Book().ActiveSheet().Id());
    // Later charts are drawn on top, so the search runs backwards and the topmost chart under the
    // point wins.
    for (int i = static_cast<int>(charts.size()) - 1; i >= 0; --i)
        if (ChartRect(charts[static_cast<size_t>(i)]).contains(pos)) return i;
    return -1;
}

Chart* GridView::SelectedChart() {
    const SheetId sheet = book_.Book().ActiveSheet().Id();
    std::vector<Chart>& charts = book_.Charts(sheet);
    // The selection belongs to one sheet; on another sheet, or with an index out of range, no
    // chart is selected.
    if (chartSheet_ != sheet || chartIndex_ < 0 || chartIndex_ >= static_cast<int>(charts.size()))
        return nullptr;
    return &charts[static_cast<size_t>(chartIndex_)];
}

void GridView::SelectChart(int index) {
    // Repaints only when the selection really changes.
    if (index == chartIndex_ && chartSheet_ == book_.Book().ActiveSheet().Id()) return;
    chartSheet_ = book_.Book().ActiveSheet().Id();
    chartIndex_ = index;
    viewport()->update();
}

std::optional<int> GridView::ChartHandleAt(QPoint pos) {
    const Chart* chart = SelectedChart();
    if (!chart) return std::nullopt;
    const QRect rect = ChartRect(*chart);
    for (int corner = 0; corner < 4; ++corner)
        if (HandleRect(Corner(rect, corner)).adjusted(-2, -2, 2, 2).contains(pos)) return corner;
    return std::nullopt;
}

// A press on a chart or on the selected chart's handle starts moving or sizing it; anywhere else
// the chart selection goes and the cells take the press.
bool GridView::PressOnChart(QPoint pos) {
    if (const std::optional<int> corner = ChartHandleAt(pos)) {
        drag_ = Drag::ChartSize;
        chartCorner_ = *corner;
    } else if (const int index = ChartAt(pos); index >= 0) {
        SelectChart(index);
        drag_ = Drag::ChartMove;
    } else {
        SelectChart(-1);
        return false;
    }
    // SelectedChart is non-null here: a handle needs a selected chart and the other branch has
    // just selected one.
    chartStart_ = ChartRect(*SelectedChart());
    // Only the rubber band follows the drag; the chart itself changes on drop.
    chartFrame_->setGeometry(chartStart_);
    chartFrame_->show();
    return true;
}

void GridView::DragChartTo(QPoint pos) {
    const QPoint delta = pos - dragStart_;
    if (drag_ == Drag::ChartMove) {
        chartFrame_->setGeometry(chartStart_.translated(delta));
        return;
    }
    // The corner opposite the one held stays put.
    const QPoint fixed = Corner(chartStart_, 3 - chartCorner_);
    // For a start rect (10,10)-(109,59) held at corner 3 and dragged by (20,-10), (10,10) stays
    // and the other corner goes to (129,49); normalized allows dragging past the fixed corner.
    chartFrame_->setGeometry(QRect(fixed, Corner(chartStart_, chartCorner_) + delta).normalized());
}

void GridView::DropChart(bool resize) {
    chartFrame_->hide();
    Chart* chart = SelectedChart();
    const QRect frame = chartFrame_->geometry();
    // A press without movement, or a frame under the minimum size, leaves the chart as it was.
    if (!chart || !dragMoved_ || frame.width() < kMinChartSize || frame.height() < kMinChartSize) return;
    const QPoint topLeft = SheetPixel(frame.topLeft());
    // QRect's bottomRight is inclusive, so one pixel is added to measure the size.
    const QPoint bottomRight = SheetPixel(frame.bottomRight() + QPoint(1, 1));
    chart->x = std::clamp(topLeft.x(), 0, kMaxChartPlace);
    chart->y = std::clamp(topLeft.y(), 0, kMaxChartPlace);
    // A move keeps the chart's width and height.
    if (resize) {
        chart->width = std::clamp(bottomRight.x() - topLeft.x(), 1, kMaxChartPlace);
        chart->height = std::clamp(bottomRight.y() - topLeft.y(), 1, kMaxChartPlace);
    }
    book_.Changed();
}

void GridView::DrawNewChart(const QRect& frame, bool line) {
    chartFrame_->hide();
    // Chart mode ends even when the frame is too small to make a chart.
    book_.SetMode(0);
    if (frame.width() < kMinChartSize || frame.height() < kMinChartSize) return;
    const QPoint topLeft = SheetPixel(frame.topLeft());
    const QPoint bottomRight = SheetPixel(frame.bottomRight());
    Chart chart;
    // The new chart plots the current selection.
    chart.data = ClampToSheet(book_.SelectionBlock());
    chart.kind = line ? ChartKind::Line : ChartKind::Column;
    // Negative sheet positions clamp to 0.
    chart.x = std::max(0, topLeft.x());
    chart.y = std::max(0, topLeft.y());
    chart.width = bottomRight.x() - topLeft.x();
    chart.height = bottomRight.y() - topLeft.y();
    std::vector<Chart>& charts = book_.Charts(book_.Book().ActiveSheet().Id());
    charts.push_back(chart);
    // The new chart comes selected, ready to be moved or sized.
    SelectChart(static_cast<int>(charts.size()) - 1);
    book_.Changed();
}

}  // namespace workbook
