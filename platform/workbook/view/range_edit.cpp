/*
 * Edits a rectangular block of a sheet: restyling its cells through the workbook's style table,
 * refusing changes to locked cells when the workbook is protected, clearing contents or contents
 * and styles, and inserting or deleting by a numeric kind. Every function that takes a block first
 * clamps it with ClampToSheet. A block covering every row counts as whole columns, and for it the
 * column styles change instead of a cell being made for each row. Failures are raised as
 * WorkbookError or through ThrowInvalidArgument.
 */
#include "platform/workbook/view/range_edit.h"

#include <algorithm>

#include "platform/workbook/model/workbook_error.h"

namespace workbook {

// col indexes columns without a check, so it must already lie on the sheet.
StyleId EffectiveStyleId(const Sheet& sheet, int row, int col) {
    const Cell* cell = sheet.cells.Find(row, col);
    return cell ? cell->style : sheet.columns[col].style;
}

const Style& EffectiveStyle(const Workbook& book, const Sheet& sheet, int row, int col) {
    return book.styles.Get(EffectiveStyleId(sheet, row, col));
}

// row2 is clamped with row1 as its floor, so a reversed block such as rows 5 to 2 becomes the
// single row 5 rather than being swapped; columns work the same way.
RangeAddress ClampToSheet(RangeAddress block) {
    block.row1 = std::clamp(block.row1, 0, kMaxRows - 1);
    block.row2 = std::clamp(block.row2, block.row1, kMaxRows - 1);
    block.col1 = std::clamp(block.col1, 0, kMaxColumns - 1);
    block.col2 = std::clamp(block.col2, block.col1, kMaxColumns - 1);
    return block;
}

// Only the rows are checked, so any block from row 0 to the last row counts, whatever its columns.
bool IsWholeColumns(const RangeAddress& block) {
    return block.row1 == 0 && block.row2 >= kMaxRows - 1;
}

void ChangeStyles(Workbook& book, int sheetIndex, const RangeAddress& block,
                  const std::function<void(Style&)>& change) {
    Sheet& sheet = book.SheetAt(sheetIndex);
    const RangeAddress b = ClampToSheet(block);
    // Works on a copy of the style under id and answers the id Intern gives the changed copy.
    auto restyle = [&](StyleId id) {
        Style style = book.styles.Get(id);
        change(style);
        return book.styles.Intern(style);
    };
    // Column defaults change, and only cells that already exist in those columns are restyled;
    // empty cells show the new style through their column.
    if (IsWholeColumns(b)) {
        for (int col = b.col1; col <= b.col2; ++col)
            sheet.columns[col].style = restyle(sheet.columns[col].style);
        sheet.cells.ForEach([&](int, int col, Cell& cell) {
            if (col >= b.col1 && col <= b.col2) cell.style = restyle(cell.style);
        });
        return;
    }
    // Each cell starts from the style it showed, its column's when it had none, so changing one
    // attribute keeps the rest of the inherited style.
    for (int row = b.row1; row <= b.row2; ++row)
        for (int col = b.col1; col <= b.col2; ++col) {
            StyleId from = EffectiveStyleId(sheet, row, col);
            sheet.cells.Get(row, col).style = restyle(from);
        }
}

void CheckUnlocked(const Workbook& book, int sheetIndex, const RangeAddress& block) {
    // Without protection no check runs and nothing throws.
    if (!book.protection) return;
    const Sheet& sheet = book.SheetAt(sheetIndex);
    const RangeAddress b = ClampToSheet(block);
    // First pass, over columns whose own style is locked: a missing cell shows that style, so
    // every row of the block is checked through EffectiveStyle.
    for (int col = b.col1; col <= b.col2; ++col)
        if (book.styles.Get(sheet.columns[col].style).locked) {
            // Empty cells of the column take its style; a column of locked style is locked unless
            // every cell of the block exists with an unlocked style of its own.
            for (int row = b.row1; row <= b.row2; ++row)
                if (EffectiveStyle(book, sheet, row, col).locked) throw WorkbookError(kLockedCells);
        }
    // Second pass: existing cells of the block carry their own style, which may be locked even
    // where the column is not.
    bool locked = false;
    sheet.cells.ForEachIn(
        b, [&](int, int, const Cell& cell) { locked = locked || book.styles.Get(cell.style).locked; });
    if (locked) throw WorkbookError(kLockedCells);
}

void ClearBlock(Workbook& book, int sheetIndex, const RangeAddress& block, ClearKind kind) {
    Sheet& sheet = book.SheetAt(sheetIndex);
    const RangeAddress b = ClampToSheet(block);
    // Addresses are collected first and cleared afterwards, so ClearCell and Compact do not touch
    // the cell store while ForEachIn walks it.
    std::vector<CellAddress> cells;
    sheet.cells.ForEachIn(b, [&](int row, int col, const Cell&) { cells.push_back({row, col}); });
    for (const CellAddress& at : cells) {
        book.ClearCell(sheetIndex, at.row, at.col);
        // A full clear also sets the style to 0 before handing the address to Compact.
        if (kind == ClearKind::All) {
            if (Cell* cell = sheet.cells.Find(at.row, at.col)) cell->style = 0;
            sheet.cells.Compact(at.row, at.col);
        }
    }
    // Column styles are reset only for whole columns, since a smaller block leaves cells of those
    // columns outside it.
    if (kind == ClearKind::All && IsWholeColumns(b))
        for (int col = b.col1; col <= b.col2; ++col) sheet.columns[col].style = 0;
}

namespace {

// Counts are inclusive: rows 2 to 4 give 3 rows. Kind 2 and any other value than 1, 3 or 4 reach
// ThrowInvalidArgument.
void ShiftByKind(Workbook& book, int sheetIndex, const RangeAddress& block, int kind, bool insert) {
    const RangeAddress b = ClampToSheet(block);
    switch (kind) {
        case 1:
            return insert ? book.InsertCells(sheetIndex, b) : book.DeleteCells(sheetIndex, b);
        case 3:
            return insert ? book.InsertRows(sheetIndex, b.row1, b.row2 - b.row1 + 1)
                          : book.DeleteRows(sheetIndex, b.row1, b.row2 - b.row1 + 1);
        case 4:
            return insert ? book.InsertColumns(sheetIndex, b.col1, b.col2 - b.col1 + 1)
                          : book.DeleteColumns(sheetIndex, b.col1, b.col2 - b.col1 + 1);
        default:
            ThrowInvalidArgument();
    }
}

}  // namespace

void InsertByKind(Workbook& book, int sheetIndex, const RangeAddress& block, int kind) {
    ShiftByKind(book, sheetIndex, block, kind, true);
}

void DeleteByKind(Workbook& book, int sheetIndex, const RangeAddress& block, int kind) {
    ShiftByKind(book, sheetIndex, block, kind, false);
}

}  // namespace workbook
