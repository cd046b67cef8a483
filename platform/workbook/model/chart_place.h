#pragma once
// Where a chart stands among the cells: its place is kept in screen pixels at 100 per cent, and
// the printed page, whose columns are sized apart from the screen's, puts it over the same cells.
#include "platform/workbook/model/sheet.h"

namespace workbook {

// The column (row) that a sheet pixel falls in and how far into it, 0 to 1.
struct PixelAnchor {
    int index = 0;
    double fraction = 0;
};
PixelAnchor ColumnAtPixel(const Sheet& sheet, int x);
PixelAnchor RowAtPixel(const Sheet& sheet, int y);

// The cells under the chart.
RangeAddress ChartCells(const Sheet& sheet, const Chart& chart);

}  // namespace workbook
