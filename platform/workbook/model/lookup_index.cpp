#include "platform/workbook/model/lookup_index.h"

#include <algorithm>
#include <cmath>

#include "platform/workbook/formula/rounding.h"
#include "platform/workbook/model/cell_store.h"
#include "platform/workbook/model/text_case.h"

namespace workbook {
namespace {

// Sorts by value, then row, and keeps the first row of each value.
template <typename T>
void SortFirstRows(std::vector<std::pair<T, int>>& list) {
    std::sort(list.begin(), list.end());
    auto same = [](const auto& a, const auto& b) { return a.first == b.first; };
    list.erase(std::unique(list.begin(), list.end(), same), list.end());
}

}  // namespace

ExactLookupIndex::ExactLookupIndex(const CellStore& cells, int col, int row1, int row2) {
    cells.ForEachInWhile(RangeAddress{0, row1, col, row2, col}, [&](int row, int, const Cell& cell) {
        if (const double* number = std::get_if<double>(&cell.value)) {
            if (std::isnan(*number))
                holdsNaN_ = true;
            else
                numbers_.emplace_back(*number, row);
        } else if (const std::string* text = std::get_if<std::string>(&cell.value)) {
            texts_.emplace_back(FoldCase(*text), row);
        }
        return true;
    });
    SortFirstRows(numbers_);
    SortFirstRows(texts_);
}

std::optional<int> ExactLookupIndex::FirstRow(const Value& key) const {
    if (const std::string* text = std::get_if<std::string>(&key)) {
        // Folded texts in byte order are in the order of a comparison without regard to case.
        const std::string folded = FoldCase(*text);
        auto at = std::lower_bound(texts_.begin(), texts_.end(), folded,
                                   [](const auto& entry, const std::string& k) { return entry.first < k; });
        return at != texts_.end() && at->first == folded ? at->second : -1;
    }
    const double* number = std::get_if<double>(&key);
    if (!number || std::isnan(*number) || holdsNaN_) return std::nullopt;
    // Rounding to 15 digits keeps order, so the values equal to the key at 15 digits lie together
    // around where the key would stand; the first row among them wins.
    auto at = std::lower_bound(numbers_.begin(), numbers_.end(), *number,
                               [](const auto& entry, double k) { return entry.first < k; });
    int first = -1;
    auto take = [&](int row) { first = first < 0 ? row : std::min(first, row); };
    for (auto up = at; up != numbers_.end() && CompareFifteenDigits(up->first, *number) == 0; ++up)
        take(up->second);
    for (auto down = at;
         down != numbers_.begin() && CompareFifteenDigits(std::prev(down)->first, *number) == 0; --down)
        take(std::prev(down)->second);
    return first;
}

}  // namespace workbook
