#include "platform/workbook/model/sheet.h"

#include <cmath>

namespace workbook {

int Sheet::RowHeight(int row) const {
    auto found = rowHeights.find(row);
    return found == rowHeights.end() ? kDefaultRowHeight : found->second;
}

// A character of the default font is 7 pixels wide; a column keeps 5 pixels of margin.
int Sheet::ColumnPixels(int col) const {
    const ColumnInfo& info = columns[static_cast<size_t>(col)];
    if (info.hidden) return 0;
    return static_cast<int>(std::lround(info.width * 7.0 / 256.0)) + 5;
}

}  // namespace workbook
