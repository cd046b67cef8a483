// Taking tables apart: merging cells, deleting rows, cells and columns.
#include <algorithm>
#include <new>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/font_record.h"
#include "engine/paragraph.h"
#include "engine/table_edit.h"
#include "engine/table_ops.h"
#include "engine/table_record.h"

namespace {

// Row and cell of the selection's start and end paragraphs; startCell may exceed endCell.
struct SelCells {
    TableRecord* table;
    std::int32_t startRow;
    std::int32_t endRow;
    std::int32_t startCell;
    std::int32_t endCell;
};

bool SelInTable(RYXTEXT* document, SelCells* sel) {
    sel->table = TableOfSel(document);
    if (sel->table == nullptr) return false;
    // Selection indices are clamped into the document before lookup.
    const ParRecord* start = DocPar(document, std::clamp(document->selStart.par, 0, document->parCount - 1));
    const ParRecord* end = DocPar(document, std::clamp(document->selEnd.par, 0, document->parCount - 1));
    *sel = {sel->table, start->row, end->row, start->cell, end->cell};
    return true;
}

struct ColumnSpan {
    TableRecord* table;
    std::int32_t firstRow;
    std::int32_t lastRow;
    std::int32_t first;
    std::int32_t last;
};

// The selection's cells first..last of one row of one table, over the rows from the selection's
// (from row 0 when lastRow is -2) to lastRow (negative or past the table: the last row): 0, -4 or -5.
std::int16_t SelColumns(RYXTEXT* document, std::int32_t lastRow, ColumnSpan* span) {
    SelCells sel;
    if (!SelInTable(document, &sel)) return kTableOpNoTable;
    if (TableSelRow(document) == VALUE_MIXED) return kTableOpSpansRows;
    *span = {sel.table, lastRow == -2 ? 0 : sel.startRow, lastRow, std::min(sel.startCell, sel.endCell),
             std::max(sel.startCell, sel.endCell)};
    // Example: lastRow -1 runs from the selection's row and -2 from row 0, both to the last row.
    if (lastRow < 0 || lastRow >= sel.table->rows) span->lastRow = sel.table->rows - 1;
    return kTableOpDone;
}

// Index of the cell's first paragraph; the end that TableGetCellPars gives is dropped.
std::int32_t CellStart(const TableRecord* table, std::int32_t row, std::int32_t cell) {
    std::int32_t first = 0;
    std::int32_t end = 0;
    TableGetCellPars(table, row, cell, &first, &end);
    return first;
}

// Merges cells first..last of the row into cell first. A row without cell first, or with no cell
// after it, is left as it is, and last is clamped to the row's last cell.
std::int16_t MergeRow(TableRecord* table, std::int32_t row, std::int32_t first, std::int32_t last) {
    const std::int32_t count = table->cellsPerRow[row];
    if (count <= first) return kTableOpDone;
    last = std::min(last, count - 1);
    if (last <= first) return kTableOpDone;
    const std::int32_t gone = last - first;
    // The new array is allocated before anything changes, so a failure leaves the row intact.
    auto* cells = new (std::nothrow) TableCell[static_cast<std::size_t>(count - gone)];
    if (cells == nullptr) return kTableOpNoMemory;
    TableCell* old = table->cells[row];
    // Example: a first cell at x 100 and a last cell at x 300 and 80 wide give a merged width of
    // 280.
    const std::int32_t width = old[last].x + old[last].width - old[first].x;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t rowFirst = 0;
    std::int32_t rowEnd = 0;
    TableGetCellPars(table, row, first, &start, &end);
    // The second call overwrites end with the last cell's end, so [start, end) covers every
    // paragraph from cell first through cell last.
    TableGetCellPars(table, row, last, &end, &end);
    TableGetRowPars(table, row, &rowFirst, &rowEnd);
    RYXTEXT* document = table->document;
    for (std::int32_t i = start; i < end; ++i) {
        ParRecord* par = DocPar(document, i);
        par->cell = first;
        par->parInCell = i - start;
        ParFitCell(par, width);
        ParInvalidateLines(document, par, i);
    }
    // Example: count 5, first 1, last 3 gives gone 2; later cells of the row drop two numbers, and
    // the new array holds old cells 0, 1 and 4.
    for (std::int32_t i = end; i < rowEnd; ++i) DocPar(document, i)->cell -= gone;
    std::copy(old, old + first + 1, cells);
    std::copy(old + last + 1, old + count, cells + first + 1);
    cells[first].parCount = end - start;
    cells[first].width = width;
    delete[] old;
    table->cells[row] = cells;
    table->cellsPerRow[row] = count - gone;
    table->width = -1;
    return kTableOpDone;
}

}  // namespace

// Returns kTableOpSpansRows for a null table or a row range outside it.
std::int16_t TableRemoveRows(TableRecord* table, std::int32_t firstRow, std::int32_t lastRow) {
    if (table == nullptr || firstRow < 0 || lastRow < firstRow || lastRow >= table->rows)
        return kTableOpSpansRows;
    RYXTEXT* document = table->document;
    const std::int32_t removed = lastRow - firstRow + 1;
    const std::int32_t tableEnd = TableFirstPar(table) + table->parCount;
    // The paragraph span is taken before rows move, since the cell lookups read the row arrays.
    const std::int32_t start = CellStart(table, firstRow, 0);
    const std::int32_t end = lastRow + 1 < table->rows ? CellStart(table, lastRow + 1, 0) : tableEnd;
    TableRecord kept;
    // Allocating first leaves the table unchanged on failure; the removed rows' cell arrays are
    // freed by TableTakeRows with the old arrays.
    if (!TableAllocRows(&kept, table->rows - removed)) return kTableOpNoMemory;
    for (std::int32_t r = 0, to = 0; r < table->rows; ++r) {
        if (r < firstRow || r > lastRow) TableMoveRow(&kept, to++, table, r);
    }
    TableTakeRows(table, &kept);
    // Example: removing rows 1..2 of 5 keeps rows 0, 3, 4 as 0, 1, 2, and paragraphs of old rows 3
    // and 4 lose 2 from their row.
    for (std::int32_t i = end; i < tableEnd; ++i) DocPar(document, i)->row -= removed;
    // The removed paragraphs are unlinked and taken out of the table's count before DocDeletePars
    // removes them.
    for (std::int32_t i = start; i < end; ++i) DocPar(document, i)->table = nullptr;
    table->parCount -= end - start;
    table->width = -1;
    DocDeletePars(document, start, end - start);
    return kTableOpDone;
}

std::int16_t TableMergeCells(CallContext* context, std::int32_t lastRow) {
    ColumnSpan span;
    if (const std::int16_t refused = SelColumns(context->document, lastRow, &span); refused != 0)
        return refused;
    // A single column leaves nothing to merge.
    if (span.first == span.last) return kTableOpDone;
    TableRecord* table = span.table;
    for (std::int32_t row = span.firstRow; row <= span.lastRow; ++row) {
        // Rows merged before a failure stay merged; the cursor stays and undo is cleared.
        if (MergeRow(table, row, span.first, span.last) != kTableOpDone) {
            TableFinishEdit(context, TableFirstPar(table), false, TableUndo::Cleared);
            return kTableOpNoMemory;
        }
    }
    TableFinishEdit(context, CellStart(table, span.firstRow, span.first), true, TableUndo::Cleared);
    return kTableOpDone;
}

std::int16_t TableDeleteRows(CallContext* context) {
    RYXTEXT* document = context->document;
    SelCells sel;
    if (!SelInTable(document, &sel)) return kTableOpNoTable;
    TableRecord* table = sel.table;
    // Taken before removal: where the first removed row began, and where the following row's
    // paragraphs then stand.
    std::int32_t at = CellStart(table, sel.startRow, 0);
    const bool whole = sel.startRow == 0 && sel.endRow == table->rows - 1;
    // Deleting every row deletes the table, whose undo record is kept.
    if (whole) {
        at = TableDeleteWhole(context, table);
    } else if (TableRemoveRows(table, sel.startRow, sel.endRow) != kTableOpDone) {
        return kTableOpNoMemory;
    }
    TableFinishEdit(context, at, true, whole ? TableUndo::Own : TableUndo::Cleared);
    return kTableOpDone;
}

std::int16_t TableDeleteCells(CallContext* context) {
    RYXTEXT* document = context->document;
    SelCells sel;
    if (!SelInTable(document, &sel)) return kTableOpNoTable;
    TableRecord* table = sel.table;
    std::int32_t at = CellStart(table, sel.startRow, sel.startCell);
    // The selection runs in reading order from the start cell to the end cell.
    const bool lastCellOfEndRow = sel.endCell >= table->cellsPerRow[sel.endRow] - 1;
    if (sel.startRow == 0 && sel.startCell == 0 && sel.endRow == table->rows - 1 && lastCellOfEndRow) {
        at = TableDeleteWhole(context, table);
        TableFinishEdit(context, at, true, TableUndo::Own);
        return kTableOpDone;
    }
    std::int16_t result = kTableOpDone;
    std::int32_t row = sel.startRow;
    // A start row begun after cell 0 loses only its cells from startCell on.
    if (sel.startCell > 0) {
        const std::int32_t last = sel.startRow == sel.endRow ? sel.endCell : table->cellsPerRow[row] - 1;
        result = TableRemoveCells(table, row, sel.startCell, last);
        ++row;
    }
    if (result == kTableOpDone && row <= sel.endRow) {
        if (lastCellOfEndRow) {
            result = TableRemoveRows(table, row, sel.endRow);
        } else {
            // Example: start at row 1 cell 2, end at row 3 cell 1 of 4: row 1 loses cells 2 on,
            // row 2 goes, and old row 3, now row 2, loses cells 0 and 1.
            if (row < sel.endRow) result = TableRemoveRows(table, row, sel.endRow - 1);
            if (result == kTableOpDone) result = TableRemoveCells(table, row, 0, sel.endCell);
        }
    }
    table->width = -1;
    TableFinishEdit(context, at, result == kTableOpDone, TableUndo::Cleared);
    return result;
}

std::int16_t TableDeleteCols(CallContext* context, std::int32_t lastRow) {
    ColumnSpan span;
    if (const std::int16_t refused = SelColumns(context->document, lastRow, &span); refused != 0)
        return refused;
    TableRecord* table = span.table;
    const std::int32_t first = span.first;
    const std::int32_t last = span.last;
    std::int32_t row = span.firstRow;
    lastRow = span.lastRow;
    const std::int32_t at = CellStart(table, row, first);
    bool whole = row == 0 && first == 0 && lastRow == table->rows - 1;
    // The table is deleted only when the span covers every row from 0 and reaches each row's last
    // cell.
    for (std::int32_t r = row; whole && r < table->rows; ++r) whole = last >= table->cellsPerRow[r] - 1;
    if (whole) {
        TableFinishEdit(context, TableDeleteWhole(context, table), true, TableUndo::Own);
        return kTableOpDone;
    }
    std::int16_t result = kTableOpDone;
    while (row <= lastRow && row < table->rows && result == kTableOpDone) {
        const std::int32_t count = table->cellsPerRow[row];
        // Rows too short to have cell first are skipped.
        if (count <= first) {
            ++row;
        } else if (first == 0 && last >= count - 1) {
            result = TableRemoveRows(table, row, row);  // the next row takes its place
            // Later rows move up one, so row stays and the span's last row moves with them.
            --lastRow;
        } else {
            result = TableRemoveCells(table, row, first, last);
            ++row;
        }
    }
    table->width = -1;
    TableFinishEdit(context, at, result == kTableOpDone, TableUndo::Cleared);
    return result;
}
