#pragma once
// A chart drawn over a sheet in chart mode: it shows the values of its block, read afresh at every
// paint, so it follows edits and recalculation. The sheet keeps its charts, and the workbook file
// keeps them with it.
#include "platform/workbook/formula/reference.h"

namespace workbook {

// Pixels at 100 per cent: far beyond the last cell of a sheet, and small enough to scale.
inline constexpr int kMaxChartPlace = 1 << 24;

enum class ChartKind { Column, Line };

struct Chart {
    RangeAddress data;
    ChartKind kind = ChartKind::Column;
    // Place on the sheet in pixels at 100 per cent, from the top-left corner of cell A1.
    int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace workbook
