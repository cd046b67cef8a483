/*
 * Keeps two inverse tables, row to identity and identity to row. Shift rewrites both, keeps
 * exactly one identity for each sheet row and never reuses an identity, so rowOf_ only grows.
 */
#include "platform/workbook/model/row_order.h"

#include <numeric>

#include "platform/workbook/formula/reference.h"

namespace workbook {

RowOrder::RowOrder() : idAt_(kMaxRows), rowOf_(kMaxRows) {
    std::iota(idAt_.begin(), idAt_.end(), RowId{0});
    std::iota(rowOf_.begin(), rowOf_.end(), 0);
}

std::vector<RowId> RowOrder::Shift(int at, int count) {
    // New rows get identities never given before, so that an entry left behind for a row that
    // went can never stand for another.
    auto fresh = [&](int n) {
        std::vector<RowId> ids(static_cast<size_t>(n));
        std::iota(ids.begin(), ids.end(), static_cast<RowId>(rowOf_.size()));
        rowOf_.resize(rowOf_.size() + ids.size(), -1);
        return ids;
    };
    std::vector<RowId> gone;
    if (count > 0) {
        // An insert keeps the row count fixed: the last count identities drop off the end, and
        // fresh ones go in at row at.
        gone.assign(idAt_.end() - count, idAt_.end());
        idAt_.resize(idAt_.size() - static_cast<size_t>(count));
        const std::vector<RowId> added = fresh(count);
        idAt_.insert(idAt_.begin() + at, added.begin(), added.end());
    } else {
        gone.assign(idAt_.begin() + at, idAt_.begin() + at - count);
        idAt_.erase(idAt_.begin() + at, idAt_.begin() + at - count);
        const std::vector<RowId> added = fresh(-count);
        idAt_.insert(idAt_.end(), added.begin(), added.end());
    }
    for (RowId id : gone) rowOf_[id] = -1;
    // Rows above at keep their place. Gone identities are no longer in idAt_, so this loop cannot
    // overwrite their -1.
    for (size_t row = static_cast<size_t>(at); row < idAt_.size(); ++row)
        rowOf_[idAt_[row]] = static_cast<int32_t>(row);
    return gone;
}

}  // namespace workbook
