#include "platform/workbook/model/sheet.h"

namespace workbook {

int Sheet::RowHeight(int row) const {
    auto found = rowHeights.find(row);
    return found == rowHeights.end() ? kDefaultRowHeight : found->second;
}

}  // namespace workbook
