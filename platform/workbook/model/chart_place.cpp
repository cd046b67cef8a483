/*
 * Maps sheet pixels to columns and rows by adding up their sizes from the first one. ChartCells
 * applies this to the first and last pixels the chart covers.
 */
#include "platform/workbook/model/chart_place.h"

namespace workbook {
namespace {

// A size of zero is skipped, so there is no division by it. For example, with 64-pixel columns,
// pixel 100 gives column 1 at 36/64. A pixel past every size gives the last index with fraction 1.
template <typename Size>
PixelAnchor AnchorAt(int pixel, int count, Size size) {
    int start = 0;
    for (int i = 0; i < count; ++i) {
        const int pixels = size(i);
        if (pixel < start + pixels) return {i, static_cast<double>(pixel - start) / pixels};
        start += pixels;
    }
    return {count - 1, 1};
}

}  // namespace

PixelAnchor ColumnAtPixel(const Sheet& sheet, int x) {
    return AnchorAt(x, kMaxColumns, [&](int col) { return sheet.ColumnPixels(col); });
}

PixelAnchor RowAtPixel(const Sheet& sheet, int y) {
    return AnchorAt(y, kMaxRows, [&](int row) { return sheet.RowPixels(row); });
}

RangeAddress ChartCells(const Sheet& sheet, const Chart& chart) {
    const PixelAnchor left = ColumnAtPixel(sheet, chart.x), top = RowAtPixel(sheet, chart.y);
    // The minus one gives the last pixel covered: x 0, width 64 stays in column 0 when columns are
    // 64 pixels wide.
    const PixelAnchor right = ColumnAtPixel(sheet, chart.x + chart.width - 1);
    const PixelAnchor bottom = RowAtPixel(sheet, chart.y + chart.height - 1);
    return {sheet.Id(), top.index, left.index, bottom.index, right.index};
}

}  // namespace workbook
