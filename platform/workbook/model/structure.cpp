// Inserting and deleting rows, columns and cells, and pasting formulas.
#include <cstdlib>

#include "platform/workbook/formula/reference_adjust.h"
#include "platform/workbook/model/workbook.h"
#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

// Requires a non-empty span inside [0, limit): with limit 100 and at 95, count 5 passes and count
// 6 throws.
void CheckSpan(int at, int count, int limit) {
    if (count < 1 || at < 0 || at >= limit || count > limit - at) ThrowInvalidArgument();
}

// The lines [first, first + count) of the shift's band.
RangeAddress Lines(const Sheet& sheet, const Shift& shift, int first, int count) {
    // For rows, first to first + count - 1 are rows and the band gives the columns; for columns
    // the two swap.
    return shift.axis == Axis::Rows
               ? RangeAddress{sheet.Id(), first, shift.bandFirst, first + count - 1, shift.bandLast}
               : RangeAddress{sheet.Id(), shift.bandFirst, first, shift.bandLast, first + count - 1};
}

bool HoldsCells(const Sheet& sheet, const RangeAddress& block) {
    bool occupied = false;
    // The visitor sets occupied and returns false at the first cell it meets, which ends the walk
    // there.
    sheet.cells.ForEachInWhile(block, [&](int, int, const Cell&) { return !(occupied = true); });
    return occupied;
}

// Inserting must not push any cell of the band off the sheet.
void CheckRoomFor(const Sheet& sheet, const Shift& shift) {
    int limit = shift.axis == Axis::Rows ? kMaxRows : kMaxColumns;
    // The band's last count lines are the ones an insert would push past the limit.
    if (HoldsCells(sheet, Lines(sheet, shift, limit - shift.count, shift.count))) ThrowInvalidArgument();
}

// Row heights follow whole rows, column settings whole columns.
void ShiftRowHeights(Sheet& sheet, int at, int count) {
    std::map<int, int> moved;
    for (auto [row, height] : sheet.rowHeights) {
        // Heights of deleted rows are dropped, and so are heights an insert pushes past the last
        // row.
        if (count < 0 && row >= at && row < at - count) continue;
        int to = row >= at ? row + count : row;
        if (to < kMaxRows) moved[to] = height;
    }
    sheet.rowHeights = std::move(moved);
}

void ShiftColumnInfo(Sheet& sheet, int at, int count) {
    std::array<ColumnInfo, kMaxColumns> moved{};
    for (int col = 0; col < kMaxColumns; ++col) {
        if (count < 0 && col >= at && col < at - count) continue;
        int to = col >= at ? col + count : col;
        if (to < kMaxColumns) moved[to] = sheet.columns[col];
    }
    sheet.columns = moved;
}

}  // namespace

void Workbook::ApplyShift(const Shift& asked) {
    Sheet& target = *SheetById(asked.sheet);
    if (asked.count > 0) CheckRoomFor(target, asked);
    Shift shift = asked;
    // An insert always counts as empty lines; a delete does only when the deleted lines of the
    // band hold no cell.
    shift.emptyLines = shift.count > 0 || !HoldsCells(target, Lines(target, shift, shift.at, -shift.count));
    const bool rows = shift.axis == Axis::Rows;
    // Only the formulas that the shift may give another value are evaluated again, at their new
    // places, with what depends on them; the rest moved with everything they refer to.
    std::vector<Node> changed;
    // References are shifted here while the cells still stand at their old places, because moves
    // and along are judged by the old row or column; the nodes are queued at the places the cells
    // will have.
    for (const auto& sheet : sheets_)
        sheet->cells.ForEach([&](int row, int col, Cell& cell) {
            if (!cell.formula) return;
            const int along = rows ? row : col, across = rows ? col : row;
            const bool moves = sheet->Id() == shift.sheet && across >= shift.bandFirst &&
                               across <= shift.bandLast && along >= shift.at;
            if (!ShiftReferences(*cell.formula, shift, sheet->Id(), moves ? shift.count : 0)) return;
            // A formula inside the deleted lines goes with them, so it is not queued.
            if (moves && shift.count < 0 && along < shift.at - shift.count) return;  // deleted
            const int to = moves ? along + shift.count : along;
            changed.push_back(rows ? CellNode(sheet->Id(), to, col) : CellNode(sheet->Id(), row, to));
        });
    names_.ForEach([&](DefinedName& name) {
        if (ShiftReferences(*name.definition, shift, 0)) changed.push_back(graph_.NameNode(name.name));
    });
    // Cells move only after every formula has been visited at its old place.
    if (rows)
        target.cells.ShiftRows(shift.at, shift.count, shift.bandFirst, shift.bandLast);
    else
        target.cells.ShiftColumns(shift.at, shift.count, shift.bandFirst, shift.bandLast);
    if (print.printArea) print.printArea = ShiftRange(*print.printArea, shift);
    for (Chart& chart : target.charts)
        if (chart.data && chart.data->sheet == shift.sheet) chart.data = ShiftRange(*chart.data, shift);
    const int limit = rows ? kMaxRows : kMaxColumns;
    // Along the rows axis a range spanning every row is kept as it is, and along the columns axis
    // one spanning every column; any other range goes through ShiftRange.
    auto moveRange = [&](const RangeAddress& range) -> std::optional<RangeAddress> {
        // Whole columns stay whole columns under rows that come or go, as their references do.
        const bool whole =
            rows ? range.row1 == 0 && range.row2 == limit - 1 : range.col1 == 0 && range.col2 == limit - 1;
        return whole ? range : ShiftRange(range, shift);
    };
    // A row shift across every column of the sheet goes through MoveRows. A band, or any column
    // shift, maps each cell node on its own and drops the nodes for which ShiftRange answers
    // nullopt.
    if (rows && shift.bandFirst == 0 && shift.bandLast == kMaxColumns - 1) {
        graph_.MoveRows(shift.sheet, shift.at, shift.count, moveRange);
    } else {
        graph_.Move(
            [&](Node cell) -> std::optional<Node> {
                const RangeAddress at{NodeSheet(cell), NodeRow(cell), NodeColumn(cell), NodeRow(cell),
                                      NodeColumn(cell)};
                auto to = ShiftRange(at, shift);
                if (!to) return std::nullopt;
                return CellNode(to->sheet, to->row1, to->col1);
            },
            moveRange);
    }
    // Runs after the cells and the dependency index have moved, so the queued nodes are found at
    // their new places.
    Propagate(changed);
}

// count > 0 inserts, count < 0 deletes; the public calls take a positive count.
void Workbook::ShiftWholeRows(int sheetIndex, int row, int count) {
    // The sign gives the direction; only the size is checked.
    CheckSpan(row, std::abs(count), kMaxRows);
    Sheet& sheet = SheetAt(sheetIndex);
    ApplyShift(Shift{sheet.Id(), Axis::Rows, row, count, 0, kMaxColumns - 1});
    // Heights move after ApplyShift, so an insert refused for lack of room leaves them as they
    // were.
    ShiftRowHeights(sheet, row, count);
}

void Workbook::ShiftWholeColumns(int sheetIndex, int col, int count) {
    CheckSpan(col, std::abs(count), kMaxColumns);
    Sheet& sheet = SheetAt(sheetIndex);
    ApplyShift(Shift{sheet.Id(), Axis::Columns, col, count, 0, kMaxRows - 1});
    ShiftColumnInfo(sheet, col, count);
}

void Workbook::ShiftCellsDown(int sheetIndex, const RangeAddress& block, int direction) {
    // Cells move by the block's height: rows 3 to 5 give 3, so a delete shifts by -3 within
    // columns col1 to col2.
    int height = block.row2 - block.row1 + 1;
    CheckSpan(block.row1, height, kMaxRows);
    CheckSpan(block.col1, block.col2 - block.col1 + 1, kMaxColumns);
    ApplyShift(
        Shift{SheetAt(sheetIndex).Id(), Axis::Rows, block.row1, direction * height, block.col1, block.col2});
}

void Workbook::InsertRows(int sheetIndex, int row, int count) {
    ShiftWholeRows(sheetIndex, row, count);
}
// Deletes pass a negative count down to the shared shift.
void Workbook::DeleteRows(int sheetIndex, int row, int count) {
    ShiftWholeRows(sheetIndex, row, -count);
}
void Workbook::InsertColumns(int sheetIndex, int col, int count) {
    ShiftWholeColumns(sheetIndex, col, count);
}
void Workbook::DeleteColumns(int sheetIndex, int col, int count) {
    ShiftWholeColumns(sheetIndex, col, -count);
}
void Workbook::InsertCells(int sheetIndex, const RangeAddress& block) {
    ShiftCellsDown(sheetIndex, block, 1);
}
void Workbook::DeleteCells(int sheetIndex, const RangeAddress& block) {
    ShiftCellsDown(sheetIndex, block, -1);
}

}  // namespace workbook
