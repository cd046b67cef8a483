#pragma once
// A chart drawn over a sheet in chart mode: it shows the values of its block, read afresh at every
// paint, so it follows edits and recalculation. The sheet keeps its charts, and the workbook file
// keeps them with it.
#include <optional>

#include "platform/workbook/formula/reference.h"

namespace workbook {

// Pixels at 100 per cent: far beyond the last cell of a sheet, and small enough to scale.
inline constexpr int kMaxChartPlace = 1 << 24;

enum class ChartKind { Column, Line };

struct Chart {
    // The block follows inserted and deleted rows and columns as a reference does; when all of it
    // is deleted the chart is left pointing nowhere (#REF!) and shows nothing.
    std::optional<RangeAddress> data;
    ChartKind kind = ChartKind::Column;
    // Place on the sheet in pixels at 100 per cent, from the top-left corner of cell A1.
    int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace workbook
