#pragma once
// One worksheet. References hold the sheet's id, so renaming or moving a sheet touches no formula.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/workbook/formula/reference.h"
#include "platform/workbook/model/cell_store.h"
#include "platform/workbook/model/chart.h"
#include "platform/workbook/model/style.h"

namespace workbook {

struct ColumnInfo {
    int width = 9 * 256;  // in 1/256 of a character
    bool hidden = false;
    StyleId style = 0;  // formats the whole column where it has no cells
};

inline constexpr int kDefaultRowHeight = 255;  // twips
// What the workbook file keeps; readers of other formats clamp to them.
inline constexpr int kMaxRowHeight = 8192;         // twips
inline constexpr int kMaxColumnWidth = 255 * 256;  // 1/256 of a character

class Sheet {
  public:
    Sheet(SheetId id, std::string name) : id_(id), name(std::move(name)) {}
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    SheetId Id() const { return id_; }
    int RowHeight(int row) const;
    // Sizes in screen pixels at 100 per cent, as the grid shows them and charts are placed in.
    int ColumnPixels(int col) const;
    int RowPixels(int row) const { return RowHeight(row) / 15; }

  private:
    SheetId id_;

  public:
    std::string name;
    CellStore cells;
    std::array<ColumnInfo, kMaxColumns> columns{};
    std::map<int, int> rowHeights;  // twips, only rows that differ from the default
    RangeAddress selection;
    CellAddress activeCell;
    CellAddress topLeft;
    std::vector<Chart> charts;  // in drawing order
};

}  // namespace workbook
