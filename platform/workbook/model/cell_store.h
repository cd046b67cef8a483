#pragma once
// The cells of a sheet, sparse and row-major: only cells with content or a style are kept.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/workbook/formula/reference.h"
#include "platform/workbook/model/cell.h"

namespace workbook {

class CellStore {
  public:
    CellStore() = default;
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;
    CellStore(CellStore&&) = default;
    CellStore& operator=(CellStore&&) = default;

    // Null when the cell does not exist; the store keeps ownership.
    const Cell* Find(int row, int col) const;
    Cell* Find(int row, int col);
    // The cell, made when it did not exist.
    Cell& Get(int row, int col);
    void Erase(int row, int col);
    // Drops the cell when nothing is left in it.
    void Compact(int row, int col);

    // Visits the existing cells of the block in row-major order.
    void ForEachIn(const RangeAddress& range, const std::function<void(int, int, const Cell&)>& visit) const;
    // The same until visit answers false.
    template <typename Visit>
    void ForEachInWhile(const RangeAddress& range, Visit&& visit) const {
        for (auto r = rows_.lower_bound(range.row1); r != rows_.end() && r->first <= range.row2; ++r)
            for (auto c = r->second.lower_bound(range.col1); c != r->second.end() && c->first <= range.col2;
                 ++c)
                if (!visit(r->first, c->first, c->second)) return;
    }
    void ForEach(const std::function<void(int, int, Cell&)>& visit);
    void ForEach(const std::function<void(int, int, const Cell&)>& visit) const;
    bool Empty() const { return rows_.empty(); }
    // The smallest block that holds every cell; nullopt when the sheet is empty.
    std::optional<RangeAddress> UsedRange() const;
    // The last row that holds a cell, -1 when none does; at once, unlike UsedRange.
    int LastRow() const { return rows_.empty() ? -1 : rows_.rbegin()->first; }

    // Moves every cell of columns [col1, col2] whose row is at least fromRow by delta rows; cells
    // moved above fromRow + delta (a deletion) or past the last row are dropped.
    void ShiftRows(int fromRow, int delta, int col1 = 0, int col2 = kMaxColumns - 1);
    // The same for columns, over rows [row1, row2].
    void ShiftColumns(int fromCol, int delta, int row1 = 0, int row2 = kMaxRows - 1);

  private:
    using Row = std::map<int, Cell>;
    using Rows = std::map<int, Row>;
    void Reindex();

    Rows rows_;
    // The row maps by row number, null for rows without cells: recalculation finds a cell without
    // walking down the tree of rows. The rows stay where they are as long as they exist.
    std::vector<Row*> byRow_;
};

}  // namespace workbook
