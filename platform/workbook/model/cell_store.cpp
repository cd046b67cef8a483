#include "platform/workbook/model/cell_store.h"

#include <utility>
#include <vector>

namespace workbook {

const Cell* CellStore::Find(int row, int col) const {
    auto r = rows_.find(row);
    if (r == rows_.end()) return nullptr;
    auto c = r->second.find(col);
    return c == r->second.end() ? nullptr : &c->second;
}

Cell* CellStore::Find(int row, int col) {
    return const_cast<Cell*>(std::as_const(*this).Find(row, col));
}

Cell& CellStore::Get(int row, int col) {
    return rows_[row][col];
}

void CellStore::Erase(int row, int col) {
    auto r = rows_.find(row);
    if (r == rows_.end()) return;
    r->second.erase(col);
    if (r->second.empty()) rows_.erase(r);
}

void CellStore::Compact(int row, int col) {
    const Cell* cell = Find(row, col);
    if (cell && cell->IsBlank()) Erase(row, col);
}

void CellStore::ForEachIn(const RangeAddress& range,
                          const std::function<void(int, int, const Cell&)>& visit) const {
    for (auto r = rows_.lower_bound(range.row1); r != rows_.end() && r->first <= range.row2; ++r)
        for (auto c = r->second.lower_bound(range.col1); c != r->second.end() && c->first <= range.col2; ++c)
            visit(r->first, c->first, c->second);
}

void CellStore::ForEach(const std::function<void(int, int, Cell&)>& visit) {
    for (auto& [row, cells] : rows_)
        for (auto& [col, cell] : cells) visit(row, col, cell);
}

void CellStore::ForEach(const std::function<void(int, int, const Cell&)>& visit) const {
    for (const auto& [row, cells] : rows_)
        for (const auto& [col, cell] : cells) visit(row, col, cell);
}

std::optional<RangeAddress> CellStore::UsedRange() const {
    if (rows_.empty()) return std::nullopt;
    RangeAddress used{0, rows_.begin()->first, kMaxColumns, rows_.rbegin()->first, -1};
    for (const auto& [row, cells] : rows_) {
        used.col1 = std::min(used.col1, cells.begin()->first);
        used.col2 = std::max(used.col2, cells.rbegin()->first);
    }
    return used;
}

namespace {

struct MovedCell {
    int row, col;
    Cell cell;
};

// Takes the cells that a shift moves out of the store, so that they can be put back at their
// new places without overwriting one another.
template <typename Select>
std::vector<MovedCell> TakeCells(std::map<int, std::map<int, Cell>>& rows, Select select) {
    std::vector<MovedCell> taken;
    for (auto r = rows.begin(); r != rows.end();) {
        for (auto c = r->second.begin(); c != r->second.end();) {
            if (select(r->first, c->first)) {
                taken.push_back({r->first, c->first, std::move(c->second)});
                c = r->second.erase(c);
            } else {
                ++c;
            }
        }
        r = r->second.empty() ? rows.erase(r) : std::next(r);
    }
    return taken;
}

}  // namespace

void CellStore::ShiftRows(int fromRow, int delta, int col1, int col2) {
    Shift(
        delta,
        [&](int& row, int& col) -> int* {
            return row >= fromRow && col >= col1 && col <= col2 ? &row : nullptr;
        },
        fromRow, kMaxRows);
}

void CellStore::ShiftColumns(int fromCol, int delta, int row1, int row2) {
    Shift(
        delta,
        [&](int& row, int& col) -> int* {
            return col >= fromCol && row >= row1 && row <= row2 ? &col : nullptr;
        },
        fromCol, kMaxColumns);
}

void CellStore::Shift(int delta, const std::function<int*(int&, int&)>& movingCoordinate, int from,
                      int limit) {
    std::vector<MovedCell> taken =
        TakeCells(rows_, [&](int row, int col) { return movingCoordinate(row, col) != nullptr; });
    for (auto& m : taken) {
        int& coordinate = *movingCoordinate(m.row, m.col);
        // Deleted cells go; the rest move, and those pushed past the sheet's end are dropped.
        if (delta < 0 && coordinate < from - delta) continue;
        coordinate += delta;
        if (coordinate < 0 || coordinate >= limit) continue;
        rows_[m.row][m.col] = std::move(m.cell);
    }
}

}  // namespace workbook
