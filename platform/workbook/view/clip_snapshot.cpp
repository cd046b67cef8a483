/*
 * Copies a block of cells into a ClipSnapshot and writes it back elsewhere, and converts blocks to
 * and from two clipboard forms: a one-sheet .VTS workbook and tab-separated text. TakeSnapshot
 * stores each stored cell with its offset from the block's top-left and records that corner as the
 * origin. PasteBlock picks the area a paste covers, and PasteSnapshot repeats the items over it,
 * moving each formula by the distance from its source cell. SnapshotFragment records the block as
 * the fragment's print area, which SnapshotFromFragment reads back through TakeSnapshot before
 * re-interning styles into the receiving workbook. TextBlock and PasteText split text the same
 * way, on LF and tab.
 */
#include "platform/workbook/view/clip_snapshot.h"

#include <algorithm>

#include "platform/workbook/formula/reference_adjust.h"
#include "platform/workbook/io/vts_format.h"
#include "platform/workbook/model/workbook_error.h"
#include "platform/workbook/view/cell_text.h"
#include "platform/workbook/view/range_edit.h"

namespace workbook {

ClipSnapshot TakeSnapshot(const Workbook& book, int sheetIndex, const RangeAddress& block, uint64_t token) {
    // Clamping first makes rows and cols count only cells on the sheet; a block of rows 3..5 in
    // column 2 gives rows 3 and cols 1.
    const RangeAddress b = ClampToSheet(block);
    ClipSnapshot clip;
    clip.token = token;
    clip.origin = {b.row1, b.col1};
    clip.rows = b.row2 - b.row1 + 1;
    clip.cols = b.col2 - b.col1 + 1;
    // ForEachIn visits stored cells only, so empty cells make no item and items may number fewer
    // than rows times cols.
    book.SheetAt(sheetIndex).cells.ForEachIn(b, [&](int row, int col, const Cell& cell) {
        // The formula is cloned so the snapshot owns its own tree, which still pastes after a Cut
        // has cleared the source cell.
        clip.items.push_back({row - b.row1, col - b.col1, cell.value,
                              cell.formula ? cell.formula->Clone() : nullptr, cell.style});
    });
    return clip;
}

std::string SnapshotFragment(const Workbook& book, int sheetIndex, const RangeAddress& block) {
    const RangeAddress b = ClampToSheet(block);
    // The fragment is a fresh workbook whose sheet 0 takes each cell at its original row and
    // column.
    Workbook fragment;
    book.SheetAt(sheetIndex).cells.ForEachIn(b, [&](int row, int col, const Cell& cell) {
        bool asFormula = cell.formula != nullptr;
        if (asFormula) {
            // A WorkbookError from FormulaText or from setting the text in the one-sheet fragment
            // drops the formula, and the cell travels as its current value.
            try {
                fragment.SetCellFormula(0, row, col, book.FormulaText(*cell.formula));
            } catch (const WorkbookError&) {
                asFormula = false;
            }
        }
        if (!asFormula) fragment.SetCellValue(0, row, col, cell.value);
        // Style ids belong to one workbook, so the style itself is interned into the fragment's
        // own table.
        fragment.SheetAt(0).cells.Get(row, col).style = fragment.styles.Intern(book.styles.Get(cell.style));
    });
    RangeAddress area = b;
    // The print area must name the fragment's sheet; SnapshotFromFragment takes it as the block to
    // read back.
    area.sheet = fragment.SheetAt(0).Id();
    fragment.print.printArea = area;
    return WriteVts(fragment);
}

ClipSnapshot SnapshotFromFragment(Workbook& into, std::string_view content) {
    const std::unique_ptr<Workbook> fragment = ReadVts(content);
    std::optional<RangeAddress> block = fragment->print.printArea;
    // Without a print area the used range stands in; a fragment with no cells yields an empty
    // snapshot with token 0 and no rows.
    if (!block) block = fragment->SheetAt(0).cells.UsedRange();
    if (!block) return {};
    ClipSnapshot clip = TakeSnapshot(*fragment, 0, *block, 0);
    // Ids taken from the fragment's style table are mapped into `into`'s table, since the items
    // will be pasted there.
    for (ClipItem& item : clip.items) item.style = into.styles.Intern(fragment->styles.Get(item.style));
    return clip;
}

std::string SnapshotText(const Workbook& book, int sheetIndex, const RangeAddress& block) {
    RangeAddress b = ClampToSheet(block);
    const Sheet& sheet = book.SheetAt(sheetIndex);
    // Whole rows or columns give their text only as far as the sheet has cells.
    const std::optional<RangeAddress> used = sheet.cells.UsedRange();
    // A whole column of rows 0 to the sheet's end with cells only to row 9 ends at row 9; when the
    // cells end above row1, or there are none, one row is kept.
    b.row2 = std::min(b.row2, used ? std::max(used->row2, b.row1) : b.row1);
    b.col2 = std::min(b.col2, used ? std::max(used->col2, b.col1) : b.col1);
    std::string text;
    for (int row = b.row1; row <= b.row2; ++row) {
        for (int col = b.col1; col <= b.col2; ++col) {
            if (col > b.col1) text += '\t';
            // A missing cell leaves an empty field between its tabs.
            if (const Cell* cell = sheet.cells.Find(row, col)) text += ShownText(book, *cell);
        }
        text += "\r\n";
    }
    return text;
}

RangeAddress PasteBlock(const ClipSnapshot& clip, const RangeAddress& target) {
    RangeAddress block = target;
    // A single-cell clip onto a multi-cell target keeps the target so it can be filled; otherwise
    // the block takes the clip's size, so a 2 by 3 clip at (5,1) covers rows 5..6 and columns
    // 1..3.
    if (clip.rows != 1 || clip.cols != 1 || target.IsSingleCell()) {
        block.row2 = target.row1 + clip.rows - 1;
        block.col2 = target.col1 + clip.cols - 1;
    }
    return ClampToSheet(block);
}

void PasteSnapshot(Workbook& book, int sheetIndex, const ClipSnapshot& clip, const RangeAddress& target) {
    const RangeAddress block = PasteBlock(clip, target);
    // Clearing first makes cells absent from the snapshot end up empty instead of keeping old
    // contents.
    ClearBlock(book, sheetIndex, block, ClearKind::All);
    Sheet& sheet = book.SheetAt(sheetIndex);
    // The block is tiled in steps of the clip's size; for a single-cell clip every cell of the
    // target gets a copy, and otherwise the loops run once.
    for (int baseRow = block.row1; baseRow <= block.row2; baseRow += clip.rows)
        for (int baseCol = block.col1; baseCol <= block.col2; baseCol += clip.cols)
            for (const ClipItem& item : clip.items) {
                const int row = baseRow + item.row, col = baseCol + item.col;
                // Items falling past the block, as when clamping cut it at the sheet's edge, are
                // dropped.
                if (row > block.row2 || col > block.col2) continue;
                if (item.formula) {
                    // The shift is destination minus source cell; with origin (2,2), item (0,1)
                    // pasted at (10,5) the source is (2,3) and references move by 8 rows and 2
                    // columns.
                    ExprPtr moved = MoveRelative(*item.formula, row - clip.origin.row - item.row,
                                                 col - clip.origin.col - item.col);
                    book.SetCellFormula(sheetIndex, row, col, book.FormulaText(*moved));
                } else {
                    book.SetCellValue(sheetIndex, row, col, item.value);
                }
                sheet.cells.Get(row, col).style = item.style;
                sheet.cells.Compact(row, col);
            }
}

RangeAddress TextBlock(std::string_view text, CellAddress at) {
    // rows counts LF characters, tabs counts tabs on the current line and cols keeps the widest
    // line, at least 1.
    int rows = 0, cols = 1, tabs = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // For "a\tb\tc\nd" the first line reaches cols 3 and the LF makes rows 1.
        if (text[i] == '\t') cols = std::max(cols, ++tabs + 1);
        if (text[i] == '\n') {
            ++rows;
            tabs = 0;
        }
    }
    // A last line without LF still counts, so "a\tb\tc\nd" gives 2 rows; text ending in LF adds no
    // empty row.
    if (!text.empty() && text.back() != '\n') ++rows;
    // max(rows, 1) keeps at least the cell at `at`, even for empty text.
    return ClampToSheet({0, at.row, at.col, at.row + std::max(rows, 1) - 1, at.col + cols - 1});
}

void PasteText(Workbook& book, int sheetIndex, std::string_view text, CellAddress at) {
    int row = at.row;
    size_t start = 0;
    // Lines past the sheet's last row are dropped.
    while (start < text.size() && row < kMaxRows) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        // CR LF line ends lose their CR so it does not end up in the last field.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        int col = at.col;
        size_t cellStart = 0;
        while (col < kMaxColumns) {
            size_t tab = line.find('\t', cellStart);
            // Each field, empty ones included, is set through SetEntry as if typed.
            book.SetEntry(sheetIndex, row, col,
                          line.substr(cellStart, tab == std::string_view::npos ? line.size() - cellStart
                                                                               : tab - cellStart));
            if (tab == std::string_view::npos) break;
            cellStart = tab + 1;
            ++col;
        }
        ++row;
        // After a final LF start reaches the end and the outer loop stops without writing an empty
        // row.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

}  // namespace workbook
