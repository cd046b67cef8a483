#pragma once
// Exact lookups into a long column answered from a sorted copy of its numbers and texts, instead
// of a walk through every cell of the column each time.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/workbook/model/value.h"

namespace workbook {

class CellStore;

class ExactLookupIndex {
  public:
    // Takes the cells of column col in rows [row1, row2] as they are now.
    ExactLookupIndex(const CellStore& cells, int col, int row1, int row2);

    // The first row whose cell equals the key as an exact lookup compares (numbers at 15
    // significant digits, text without regard to case), -1 when none does. Nullopt for keys the
    // index does not hold: anything but a number or text, NaN, or any number when the column holds
    // a NaN, which a comparison finds equal to everything.
    std::optional<int> FirstRow(const Value& key) const;

  private:
    // Each distinct value once, sorted, with the first row that holds it.
    std::vector<std::pair<double, int>> numbers_;
    std::vector<std::pair<std::string, int>> texts_;  // folded to upper case
    bool holdsNaN_ = false;
};

}  // namespace workbook
