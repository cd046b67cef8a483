/*
 * Keeps a sheet's cells in a map of rows, each a map of columns, with byRow_ giving direct access
 * to a row's map by its number. Two kinds of counter share changes_: Touch marks a column as
 * possibly changed, which drops the exact-lookup indexes built over it, and Reshape marks a cell
 * of the column as made or dropped, which makes ColumnCells gather the column again. Every mutable
 * access must Touch first. ShiftRows and ShiftColumns move map nodes and then call Reindex, which
 * bumps every counter and rebuilds byRow_.
 */
#include "platform/workbook/model/cell_store.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace workbook {

// A negative row, a row past byRow_ or a row without cells gives null without touching the maps.
const Cell* CellStore::Find(int row, int col) const {
    if (row < 0 || static_cast<size_t>(row) >= byRow_.size() || !byRow_[row]) return nullptr;
    const Row& cells = *byRow_[row];
    auto c = cells.find(col);
    return c == cells.end() ? nullptr : &c->second;
}

// The column is touched even when the cell is absent, so a caller that goes on to make it has
// already invalidated the column's indexes.
Cell* CellStore::Find(int row, int col) {
    Touch(col);
    return const_cast<Cell*>(std::as_const(*this).Find(row, col));
}

Cell& CellStore::Get(int row, int col) {
    Touch(col);
    // The address of a row's map stays fixed while the row exists, so byRow_ can keep a pointer to
    // it; growth fills the new slots with null.
    auto [r, added] = rows_.try_emplace(row);
    if (added) {
        if (static_cast<size_t>(row) >= byRow_.size()) byRow_.resize(static_cast<size_t>(row) + 1, nullptr);
        byRow_[row] = &r->second;
    }
    auto [c, made] = r->second.try_emplace(col);
    // Only a new cell changes the list of the column's cells; a cell that already existed keeps
    // the cached column walk valid.
    if (made) Reshape(col);
    return c->second;
}

void CellStore::Erase(int row, int col) {
    Touch(col);
    auto r = rows_.find(row);
    if (r == rows_.end()) return;
    // The column is reshaped only when a cell was really removed; a row left empty is removed
    // entirely, so that no row in rows_ is empty.
    if (r->second.erase(col) != 0) Reshape(col);
    if (!r->second.empty()) return;
    rows_.erase(r);
    byRow_[row] = nullptr;
}

void CellStore::Reindex() {
    TouchAll();
    ReshapeAll();
    // byRow_ is sized to the last row plus one, or emptied when there are no rows, and then filled
    // from the current maps, because shifts erase and recreate rows.
    byRow_.assign(rows_.empty() ? 0 : static_cast<size_t>(LastRow()) + 1, nullptr);
    for (auto& [row, cells] : rows_) byRow_[row] = &cells;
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

// Any visited cell may be changed through its reference, so every column counts as changed; no
// cell is made or dropped, so the column walks stay valid.
void CellStore::ForEach(const std::function<void(int, int, Cell&)>& visit) {
    TouchAll();
    for (auto& [row, cells] : rows_)
        for (auto& [col, cell] : cells) visit(row, col, cell);
}

void CellStore::ForEach(const std::function<void(int, int, const Cell&)>& visit) const {
    for (const auto& [row, cells] : rows_)
        for (const auto& [col, cell] : cells) visit(row, col, cell);
}

const std::vector<CellStore::ColumnCell>& CellStore::ColumnCells(int col) const {
    auto& walk = columnWalks_[static_cast<size_t>(col)];
    // Only making or dropping cells invalidates a walk; a change to a cell's content leaves its
    // pointer valid and the walk is reused.
    const uint64_t version = std::max(allReshaped_, columnReshaped_[static_cast<size_t>(col)]);
    if (walk && walk->version == version) return walk->cells;
    if (!walk) walk = std::make_unique<ColumnWalk>();
    walk->version = version;
    walk->cells.clear();
    for (const auto& [row, cells] : rows_)
        if (auto c = cells.find(col); c != cells.end()) walk->cells.push_back({row, &c->second});
    return walk->cells;
}

std::optional<int> CellStore::ExactLookup(int col, int row1, int row2, const Value& key) const {
    // A walk stops at the first match and costs nothing to prepare; an index pays for itself only
    // on a column looked up again and again.
    constexpr int kIndexAfter = 3;
    constexpr size_t kSpansKept = 8;
    // Only numbers and strings can be indexed; for any other key, nullopt sends the caller to walk
    // the column.
    if (col < 0 || col >= kMaxColumns) return std::nullopt;
    if (!std::holds_alternative<double>(key) && !std::holds_alternative<std::string>(key))
        return std::nullopt;
    const uint64_t version = ColumnVersion(col);
    auto span = std::find_if(lookups_.begin(), lookups_.end(), [&](const LookupSpan& s) {
        return s.col == col && s.row1 == row1 && s.row2 == row2;
    });
    if (span == lookups_.end()) {
        // At most kSpansKept spans are kept, most recent first; a new span evicts the least
        // recent.
        if (lookups_.size() == kSpansKept) lookups_.pop_back();
        lookups_.insert(lookups_.begin(), LookupSpan{col, row1, row2, version, 0, nullptr});
        span = lookups_.begin();
    } else if (span != lookups_.begin()) {
        std::rotate(lookups_.begin(), span, std::next(span));
        span = lookups_.begin();
    }
    // A touch of the column since the last lookup discards the count and any index over the old
    // cells.
    if (span->version != version) *span = LookupSpan{col, row1, row2, version, 0, nullptr};
    // On an unchanged span the count goes 1, 2, 3: the first two calls return nullopt and the
    // third builds the index and answers from it.
    if (!span->index && ++span->lookups >= kIndexAfter)
        span->index = std::make_unique<const ExactLookupIndex>(*this, col, row1, row2);
    return span->index ? span->index->FirstRow(key) : std::nullopt;
}

std::optional<RangeAddress> CellStore::UsedRange() const {
    if (rows_.empty()) return std::nullopt;
    // Columns start at kMaxColumns and -1, so the first row sets both. Every stored row holds at
    // least one cell, so begin() and rbegin() are valid.
    RangeAddress used{0, rows_.begin()->first, kMaxColumns, rows_.rbegin()->first, -1};
    for (const auto& [row, cells] : rows_) {
        used.col1 = std::min(used.col1, cells.begin()->first);
        used.col2 = std::max(used.col2, cells.rbegin()->first);
    }
    return used;
}

void CellStore::ShiftRows(int fromRow, int delta, int col1, int col2) {
    // Nodes move between the maps without copying a cell; every moved cell is taken out first so
    // that none lands on one that has yet to move.
    const bool deleting = delta < 0;
    // On a deletion, rows in [fromRow, fromRow - delta) are dropped: with fromRow 5 and delta -2,
    // rows 5 and 6 go and row 7 becomes 5.
    auto target = [&](int row) { return deleting && row < fromRow - delta ? -1 : row + delta; };
    if (col1 == 0 && col2 == kMaxColumns - 1) {
        std::vector<Rows::node_type> moved;
        for (auto r = rows_.lower_bound(fromRow); r != rows_.end();) moved.push_back(rows_.extract(r++));
        // The moved rows keep their order and come after every row that stayed.
        for (auto& node : moved) {
            const int row = target(node.key());
            // A dropped node is destroyed here, together with the cells of its row.
            if (row < 0 || row >= kMaxRows) continue;
            node.key() = row;
            rows_.insert(rows_.end(), std::move(node));
        }
        return Reindex();
    }
    std::vector<std::pair<int, Row::node_type>> moved;
    for (auto r = rows_.lower_bound(fromRow); r != rows_.end();) {
        for (auto c = r->second.lower_bound(col1); c != r->second.end() && c->first <= col2;)
            moved.emplace_back(r->first, r->second.extract(c++));
        // Rows left empty are erased, so the invariant that no stored row is empty holds;
        // rows_[row] recreates rows that are needed for the targets.
        r = r->second.empty() ? rows_.erase(r) : std::next(r);
    }
    for (auto& [from, node] : moved) {
        const int row = target(from);
        if (row >= 0 && row < kMaxRows) rows_[row].insert(std::move(node));
    }
    Reindex();
}

void CellStore::ShiftColumns(int fromCol, int delta, int row1, int row2) {
    const bool deleting = delta < 0;
    std::vector<Row::node_type> moved;
    for (auto r = rows_.lower_bound(row1); r != rows_.end() && r->first <= row2;) {
        Row& cells = r->second;
        moved.clear();
        for (auto c = cells.lower_bound(fromCol); c != cells.end();) moved.push_back(cells.extract(c++));
        for (auto& node : moved) {
            // All cells from fromCol on are extracted before any is reinserted, so a moved cell
            // never collides with one still in place; with delta -3, columns fromCol to fromCol+2
            // are deleted.
            if (deleting && node.key() < fromCol - delta) continue;
            node.key() += delta;
            if (node.key() < kMaxColumns) cells.insert(std::move(node));
        }
        r = cells.empty() ? rows_.erase(r) : std::next(r);
    }
    Reindex();
}

}  // namespace workbook
