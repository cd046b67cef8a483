/*
 * Searches and replaces text in the entries of one sheet, as CellEntryText gives them. Match is
 * the single test: empty search text never matches, whole-cell mode compares the entire entry, and
 * otherwise a substring is found either as is or with both sides put through FoldCase.
 * FindNextCell and ReplaceAllCells walk the stored cells with ForEach; ReplaceAllCells works out
 * every new entry before writing any, then writes them one at a time through SetEntry.
 */
#include "platform/workbook/view/find_cells.h"

#include <vector>

#include "platform/workbook/model/text_case.h"
#include "platform/workbook/model/workbook_error.h"
#include "platform/workbook/view/range_edit.h"

namespace workbook {
namespace {

// Where the text occurs in the entry from `from` on, npos when it does not.
size_t Match(std::string_view entry, const FindOptions& options, size_t from) {
    if (options.text.empty()) return std::string_view::npos;
    if (options.wholeCell) {
        // In whole-cell mode only offset 0 can match, so any later search position fails.
        if (from > 0) return std::string_view::npos;
        const bool equal = options.matchCase ? entry == options.text : EqualNoCase(entry, options.text);
        return equal ? 0 : std::string_view::npos;
    }
    if (options.matchCase) return entry.find(options.text, from);
    return FoldCase(entry).find(FoldCase(options.text), from);
}

}  // namespace

std::optional<CellAddress> FindNextCell(const Workbook& book, int sheetIndex, CellAddress after,
                                        const FindOptions& options) {
    const Sheet& sheet = book.SheetAt(sheetIndex);
    std::optional<CellAddress> first, next;
    sheet.cells.ForEach([&](int row, int col, const Cell&) {
        // Once a match past `after` is found the rest are skipped; first keeps the earliest match
        // so that, with none after, the search wraps to it.
        if (next) return;
        if (Match(book.CellEntryText(sheetIndex, row, col), options, 0) == std::string_view::npos) return;
        if (!first) first = CellAddress{row, col};
        // With after at (3,4), a match at (3,5) or (4,0) qualifies but (3,4) itself does not; when
        // (3,4) is the only match, first returns it.
        if (row > after.row || (row == after.row && col > after.col)) next = CellAddress{row, col};
    });
    // Nullopt only when no cell matches.
    return next ? next : first;
}

std::string ReplaceInEntry(std::string_view entry, const FindOptions& options, std::string_view replacement) {
    if (options.wholeCell)
        return Match(entry, options, 0) == 0 ? std::string(replacement) : std::string(entry);
    std::string out;
    size_t from = 0;
    // For entry "aXbX", text "X" and replacement "yy" the matches at 1 and 3 give "ayybyy".
    for (size_t at = Match(entry, options, 0); at != std::string_view::npos;
         at = Match(entry, options, from)) {
        out.append(entry.substr(from, at - from)).append(replacement);
        // Searching on from after the match means replaced text is never scanned again.
        from = at + options.text.size();
    }
    return out.append(entry.substr(from));
}

int ReplaceAllCells(Workbook& book, int sheetIndex, const FindOptions& options,
                    std::string_view replacement) {
    const Sheet& sheet = book.SheetAt(sheetIndex);
    // Changes are gathered first and written after the walk, so SetEntry never alters the cells
    // while ForEach walks them.
    std::vector<std::pair<CellAddress, std::string>> changes;
    sheet.cells.ForEach([&](int row, int col, const Cell& cell) {
        // Locked cells are skipped only while the book's protection is on.
        if (book.protection && book.styles.Get(cell.style).locked) return;
        const std::string entry = book.CellEntryText(sheetIndex, row, col);
        if (Match(entry, options, 0) == std::string_view::npos) return;
        changes.push_back({{row, col}, ReplaceInEntry(entry, options, replacement)});
    });
    int changed = 0;
    for (const auto& [at, entry] : changes) {
        try {
            // A rejected entry throws before the count goes up.
            book.SetEntry(sheetIndex, at.row, at.col, entry);
            ++changed;
        } catch (const WorkbookError&) {
            // The cell keeps its entry; the others are still replaced.
        }
    }
    return changed;
}

}  // namespace workbook
