#pragma once
// The cells of a sheet, sparse and row-major: only cells with content or a style are kept.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/workbook/formula/reference.h"
#include "platform/workbook/model/cell.h"
#include "platform/workbook/model/lookup_index.h"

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
    // As the caller may change the cell, this counts as a change of its column.
    Cell* Find(int row, int col);
    // The cell the const Find gave, to be changed now: counts as a change of its column like the
    // Find above, without looking the cell up again. No cell may have been erased since.
    Cell& Change(const Cell& found, int col) {
        Touch(col);
        return const_cast<Cell&>(found);
    }
    // The cell, made when it did not exist; a change of its column as above.
    Cell& Get(int row, int col);
    void Erase(int row, int col);
    // Drops the cell when nothing is left in it.
    void Compact(int row, int col);

    // The first row of column col within [row1, row2] whose cell equals the key as an exact lookup
    // compares, -1 when none does; nullopt when the caller has to walk the column itself. A column
    // looked up several times while none of its cells may have changed gets an index.
    std::optional<int> ExactLookup(int col, int row1, int row2, const Value& key) const;

    // Visits the existing cells of the block in row-major order.
    void ForEachIn(const RangeAddress& range, const std::function<void(int, int, const Cell&)>& visit) const;
    // The same until visit answers false.
    template <typename Visit>
    void ForEachInWhile(const RangeAddress& range, Visit&& visit) const {
        if (range.col1 == range.col2 && range.col1 >= 0 && range.col1 < kMaxColumns &&
            range.row2 - range.row1 >= kColumnWalkRows) {
            const std::vector<ColumnCell>& cells = ColumnCells(range.col1);
            auto c = std::lower_bound(cells.begin(), cells.end(), range.row1,
                                      [](const ColumnCell& cell, int row) { return cell.row < row; });
            for (; c != cells.end() && c->row <= range.row2; ++c)
                if (!visit(c->row, range.col1, *c->cell)) return;
            return;
        }
        auto walkRow = [&](int row, const Row& cells) {
            for (auto c = cells.lower_bound(range.col1); c != cells.end() && c->first <= range.col2; ++c)
                if (!visit(row, c->first, c->second)) return false;
            return true;
        };
        // A few rows are found by number, without a walk down the tree of rows.
        if (range.row1 >= 0 && range.row2 - range.row1 < kRowLookupRows) {
            const int last = static_cast<int>(std::min<long>(range.row2, static_cast<long>(byRow_.size()) - 1));
            for (int row = range.row1; row <= last; ++row)
                if (byRow_[row] && !walkRow(row, *byRow_[row])) return;
            return;
        }
        for (auto r = rows_.lower_bound(range.row1); r != rows_.end() && r->first <= range.row2; ++r)
            if (!walkRow(r->first, r->second)) return;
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
    // A range down one column of at least this many rows is walked through the column's cells.
    static constexpr int kColumnWalkRows = 8;
    // A block of fewer rows than this is walked row by row through byRow_.
    static constexpr int kRowLookupRows = 8;
    struct ColumnCell {
        int row;
        const Cell* cell;
    };
    // The existing cells of column col in row order, gathered again after a cell of the column
    // came or went: a sum down a column then costs no lookup of its column in every row.
    const std::vector<ColumnCell>& ColumnCells(int col) const;

    using Row = std::map<int, Cell>;
    using Rows = std::map<int, Row>;
    void Reindex();
    // Every way to a mutable cell passes here first, so that no index outlives what it copied.
    void Touch(int col) {
        if (col >= 0 && col < kMaxColumns) columnChanged_[col] = ++changes_;
    }
    void TouchAll() { allChanged_ = ++changes_; }
    // Cells made or dropped: what lists them (the column walks) is gathered again.
    void Reshape(int col) {
        if (col >= 0 && col < kMaxColumns) columnReshaped_[col] = ++changes_;
    }
    void ReshapeAll() { allReshaped_ = ++changes_; }
    uint64_t ColumnVersion(int col) const { return std::max(allChanged_, columnChanged_[col]); }

    Rows rows_;
    // The row maps by row number, null for rows without cells: recalculation finds a cell without
    // walking down the tree of rows. The rows stay where they are as long as they exist.
    std::vector<Row*> byRow_;

    uint64_t changes_ = 0, allChanged_ = 0;
    std::array<uint64_t, kMaxColumns> columnChanged_{};
    uint64_t allReshaped_ = 0;
    std::array<uint64_t, kMaxColumns> columnReshaped_{};
    // The columns walked lately, with the reshape count they were gathered at; the cells stay where
    // they are in their rows until a cell of their column comes or goes.
    struct ColumnWalk {
        uint64_t version = 0;
        std::vector<ColumnCell> cells;
    };
    mutable std::array<std::unique_ptr<ColumnWalk>, kMaxColumns> columnWalks_;
    // The spans of columns exact lookups went through lately, by how recently.
    struct LookupSpan {
        int col, row1, row2;
        uint64_t version;  // of the column when the span was last looked up
        int lookups;       // since then
        std::unique_ptr<const ExactLookupIndex> index;
    };
    mutable std::vector<LookupSpan> lookups_;
};

}  // namespace workbook
