#include "platform/workbook/print/paginator.h"

#include <algorithm>
#include <numeric>

#include "platform/workbook/model/chart_place.h"

namespace workbook {
namespace {

// Spans of consecutive items that fit in `room` at the scale. An item too big for a page gets a
// page of its own; hidden items (size 0) join the span they fall in and never open one.
std::vector<std::pair<int, int>> SplitRun(const std::vector<double>& sizes, double scale, double room) {
    std::vector<std::pair<int, int>> spans;
    double used = 0;
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
        double size = sizes[static_cast<size_t>(i)] * scale;
        if (size <= 0) {
            if (!spans.empty()) spans.back().second = i;
            continue;
        }
        // A hair of slack, so that a scale chosen to fit exactly is not undone by rounding.
        if (spans.empty() || used + size > room * (1 + 1e-9)) {
            spans.emplace_back(i, i);
            used = size;
        } else {
            spans.back().second = i;
            used += size;
        }
    }
    return spans;
}

double Total(const std::vector<double>& sizes) {
    return std::accumulate(sizes.begin(), sizes.end(), 0.0);
}

}  // namespace

Paginator::Paginator(const PaperSize& paper, const PrintSettings& settings)
    : paper_(paper), settings_(settings) {
    double pageWidth = settings.landscape ? paper.height : paper.width;
    double pageHeight = settings.landscape ? paper.width : paper.height;
    // The device's own units per inch run along its axes; turning the paper swaps them.
    double perInchX = settings.landscape ? paper.unitsPerInchY : paper.unitsPerInchX;
    double perInchY = settings.landscape ? paper.unitsPerInchX : paper.unitsPerInchY;
    left_ = kSideMarginInches * perInchX;
    top_ = kTopBottomMarginInches * perInchY;
    width_ = std::max(pageWidth - 2 * left_, 1.0);
    height_ = std::max(pageHeight - 2 * top_, 1.0);
}

Paginator::Bands Paginator::Split(const PrintExtents& extents, double scale) const {
    return {SplitRun(extents.columnWidths, scale, width_), SplitRun(extents.rowHeights, scale, height_)};
}

// The largest scale, at most 100 per cent, whose pages fit in the pages wide and high. Whole
// columns and rows make the page count jump, so the first guess is narrowed step by step.
double Paginator::FitScale(const PrintExtents& extents) const {
    double wide = std::max(settings_.pagesWide, 1), high = std::max(settings_.pagesHigh, 1);
    double totalWidth = Total(extents.columnWidths), totalHeight = Total(extents.rowHeights);
    double scale = 1;
    if (totalWidth > 0) scale = std::min(scale, width_ * wide / totalWidth);
    if (totalHeight > 0) scale = std::min(scale, height_ * high / totalHeight);
    for (; scale > kMinimumScale; scale *= 0.98) {
        Bands bands = Split(extents, scale);
        if (bands.across.size() <= static_cast<size_t>(wide) &&
            bands.down.size() <= static_cast<size_t>(high))
            return scale;
    }
    return kMinimumScale;
}

PrintLayout Paginator::Layout(const PrintExtents& extents) const {
    PrintLayout layout;
    layout.scale =
        settings_.fitToPages ? FitScale(extents) : std::clamp(settings_.scalePercent, 10, 400) / 100.0;
    layout.left = left_;
    layout.top = top_;
    layout.width = width_;
    layout.height = height_;
    Bands bands = Split(extents, layout.scale);
    layout.pagesAcross = static_cast<int>(bands.across.size());
    layout.pagesDown = static_cast<int>(bands.down.size());
    if (bands.down.empty()) layout.pagesAcross = 0;
    if (bands.across.empty()) layout.pagesDown = 0;
    const RangeAddress& range = extents.range;
    for (int across = 0; across < layout.pagesAcross; ++across)
        for (int down = 0; down < layout.pagesDown; ++down) {
            auto [col1, col2] = bands.across[static_cast<size_t>(across)];
            auto [row1, row2] = bands.down[static_cast<size_t>(down)];
            layout.pages.push_back(
                {{range.sheet, range.row1 + row1, range.col1 + col1, range.row1 + row2, range.col1 + col2}});
        }
    return layout;
}

std::optional<RangeAddress> PrintRange(const Workbook& book) {
    if (book.print.printArea && book.SheetById(book.print.printArea->sheet)) return book.print.printArea;
    const Sheet& sheet = book.ActiveSheet();
    std::optional<RangeAddress> used = sheet.cells.UsedRange();
    // Charts print with their sheet, so the cells under them are part of what is used.
    for (const Chart& chart : sheet.charts) {
        const RangeAddress cells = ChartCells(sheet, chart);
        if (!used) {
            used = cells;
            continue;
        }
        used->row1 = std::min(used->row1, cells.row1);
        used->col1 = std::min(used->col1, cells.col1);
        used->row2 = std::max(used->row2, cells.row2);
        used->col2 = std::max(used->col2, cells.col2);
    }
    if (used) used->sheet = sheet.Id();
    return used;
}

PrintExtents MeasureRange(const Sheet& sheet, const RangeAddress& range, double charWidth,
                          double unitsPerInchY) {
    PrintExtents extents{range, {}, {}};
    for (int col = range.col1; col <= range.col2; ++col) {
        const ColumnInfo& info = sheet.columns[static_cast<size_t>(col)];
        extents.columnWidths.push_back(info.hidden ? 0 : info.width / 256.0 * charWidth);
    }
    for (int row = range.row1; row <= range.row2; ++row)
        extents.rowHeights.push_back(sheet.RowHeight(row) * unitsPerInchY / 1440.0);
    return extents;
}

}  // namespace workbook
