#pragma once
// Finding and replacing text in the entries of a sheet ("=formula" or the constant as typed).
#include <optional>
#include <string>
#include <string_view>

#include "platform/workbook/model/workbook.h"

namespace workbook {

struct FindOptions {
    std::string text;
    bool matchCase = false;
    bool wholeCell = false;
};

// The next cell after `after`, row by row, that holds the text; the search wraps round the sheet
// and ends with `after` itself.
std::optional<CellAddress> FindNextCell(const Workbook& book, int sheetIndex, CellAddress after,
                                        const FindOptions& options);
// The entry with every match replaced.
std::string ReplaceInEntry(std::string_view entry, const FindOptions& options, std::string_view replacement);
// Replaces in every cell of the sheet, skipping locked cells while protection is on; answers the
// number of cells changed. A replacement that makes a bad formula leaves that cell as it was.
int ReplaceAllCells(Workbook& book, int sheetIndex, const FindOptions& options, std::string_view replacement);

}  // namespace workbook
