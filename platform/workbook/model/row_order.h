#pragma once
// The rows of one sheet as the dependency index knows them: each row keeps an identity of its
// own while rows are inserted above it or deleted, so that the index's entries stay where they
// are when the row moves, and only the order of the identities changes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace workbook {

using RowId = uint32_t;

class RowOrder {
  public:
    // Every row its own number as its identity.
    RowOrder();

    RowId IdAt(int row) const { return idAt_[static_cast<size_t>(row)]; }
    // The row that holds the identity now, -1 when that row was deleted or pushed off the sheet.
    int RowOf(RowId id) const { return id < rowOf_.size() ? rowOf_[id] : -1; }

    // count > 0 inserts count new rows before row at, count < 0 deletes -count rows from it on.
    // Answers the identities that left the sheet: deleted rows, or those pushed off its end.
    std::vector<RowId> Shift(int at, int count);

  private:
    std::vector<RowId> idAt_;     // by row, one for each row of the sheet
    std::vector<int32_t> rowOf_;  // by identity; -1 for identities no row holds
};

}  // namespace workbook
