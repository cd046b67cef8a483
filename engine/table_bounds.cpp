// A table's borders and the moving of its column boundaries.
#include <algorithm>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/font_record.h"
#include "engine/gdi_safe.h"
#include "engine/paragraph.h"
#include "engine/table_edit.h"
#include "engine/table_ops.h"
#include "engine/table_record.h"

namespace {

// Rows of different boxes make a ragged table, which can have inner borders only.
std::uint32_t BorderMask(TableRecord* table) {
    TableCell first;
    // When row 0 has no box, only inner borders are allowed.
    if (TableGetRowBox(table, 0, &first) != 0) return kTableInnerBorder;
    for (std::int32_t r = 1; r < table->rows; ++r) {
        TableCell box;
        // Any row whose box differs from row 0's in x or width makes the table ragged.
        if (TableGetRowBox(table, r, &box) != 0 || box.x != first.x || box.width != first.width) {
            return kTableInnerBorder;
        }
    }
    return kTableOuterBorder | kTableInnerBorder;
}

void RefitCell(TableRecord* table, std::int32_t row, std::int32_t cell, std::int32_t width) {
    std::int32_t first = 0;
    std::int32_t end = 0;
    // When the cell cannot be found, nothing is refitted.
    if (TableGetCellPars(table, row, cell, &first, &end) != 0) return;
    for (std::int32_t i = first; i < end; ++i) {
        ParRecord* par = DocPar(table->document, i);
        // Each of the cell's paragraphs is refitted to the new width and marked for re-breaking.
        ParFitCell(par, width);
        ParInvalidateLines(table->document, par, i);
    }
}

// Moves the boundary at the left of cell `k` of a row when both sides stay wide enough.
bool MoveBound(TableRecord* table, std::int32_t row, std::int32_t k, std::int32_t delta) {
    const std::int32_t count = table->cellsPerRow[row];
    // k equal to count names the boundary right of the last cell.
    if (k < 0 || k > count) return false;
    TableCell* cells = table->cells[row];
    if (k > 0) {
        const TableCell& before = cells[k - 1];
        // The cell on the left must stay strictly wider than kMinCellWidth: with a minimum of 10,
        // a width of 15 and a delta of -5, the move is refused.
        if (before.width + delta <= kMinCellWidth) return false;
        // The last boundary may not pass the page width.
        if (k == count && before.x + before.width + delta > table->document->docWidth) return false;
    } else if (table->rowLeft[row] + delta < 0) {
        return false;
    }
    if (k < count && cells[k].width - delta <= kMinCellWidth) return false;
    // Every check comes before any change, so a refused move leaves the row untouched.
    if (k > 0) {
        cells[k - 1].width += delta;
        RefitCell(table, row, k - 1, cells[k - 1].width);
    } else {
        table->rowLeft[row] += delta;
    }
    if (k < count) {
        cells[k].width -= delta;
        RefitCell(table, row, k, cells[k].width);
    }
    return true;
}

}  // namespace

std::int32_t TableSetBorder(CallContext* context, std::int32_t flags) {
    TableRecord* table = TableOfSel(context->document);
    if (table == nullptr) return VALUE_MIXED;
    const std::uint32_t previous = table->borderFlags;
    // The flags are cut to 16 bits, and only the borders this table's shape allows are kept.
    table->borderFlags = static_cast<std::uint16_t>(flags) & BorderMask(table);
    // The window is repainted only when the stored flags changed; the previous flags are returned
    // either way.
    if (table->borderFlags != previous) InvalidateRectSafe(context->window, nullptr, 1);
    return static_cast<std::int32_t>(previous);
}

std::int16_t TableChangeBound(CallContext* context, TableRecord* table, std::int32_t cell,
                              std::int32_t firstRow, std::int32_t rowCount, std::int32_t delta) {
    if (table == nullptr) return kTableOpNoTable;
    // A start row outside the table is refused; rows past the table's end are skipped in the loop.
    if (firstRow < 0 || firstRow >= table->rows) return kTableOpTooMany;
    bool moved = false;
    for (std::int32_t r = firstRow; r < firstRow + rowCount && r < table->rows; ++r) {
        // MoveBound comes first so that every row is tried even after one has moved.
        moved = MoveBound(table, r, cell, delta) || moved;
    }
    // After the moves, the table's left edge is the smallest left edge among its rows.
    table->left = *std::min_element(table->rowLeft, table->rowLeft + table->rows);
    table->width = -1;
    // Layout is finished even when no row moved, and the result then tells the caller that no row
    // moved.
    TableFinishEdit(context, TableFirstPar(table), false, TableUndo::Kept);
    return moved ? kTableOpDone : kTableOpNoRowMoved;
}
