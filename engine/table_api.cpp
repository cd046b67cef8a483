/*
 * Serves the exported table calls: it reports where the selection stands in its table and that
 * table's row, cell and overall geometry, moves the caret to a numbered table, a row or a cell,
 * and sets or reads row heights. Every caret move ends in CursorMoveTo, which writes the cursor
 * and the selection positions and then repaints the window. Row and cell moves start from a
 * reference paragraph, either the selection's start or its end, which must lie in a table cell.
 * The info and height functions locate the cell with TableLocateCell and pass its status on
 * unchanged when it fails.
 */
#include "engine/table_api.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/font_record.h"
#include "engine/gdi_safe.h"
#include "engine/paragraph.h"
#include "engine/table_edit.h"
#include "engine/table_ops.h"
#include "engine/table_record.h"
#include "engine/text_pos.h"

namespace {

// Large enough to reach past any row, because every loop that uses it also stops at table->rows.
constexpr std::int32_t kAllRows = 32000;

// The paragraph that a caret move starts from, when it stands in a built table.
const ParRecord* Reference(const RYXTEXT* document, bool end) {
    if (document->parCount == 0) return nullptr;
    // Clamped so that a selection index outside the document still names an existing paragraph.
    const std::int32_t index =
        std::clamp(end ? document->selEnd.par : document->selStart.par, 0, document->parCount - 1);
    const ParRecord* par = DocPar(document, index);
    // A paragraph outside a table cell gives no reference, and the caller then answers -1.
    return TableCellOf(par) != nullptr ? par : nullptr;
}

TextPos EndOf(const RYXTEXT* document, std::int32_t par) {
    // The position just after the paragraph's last character.
    return TextPos{par, DocPar(document, par)->length, 0};
}

}  // namespace

void CursorMoveTo(CallContext* context, TextPos to, int extend) {
    RYXTEXT* document = context->document;
    // The item part is reset before the position is stored anywhere.
    to.item = 0;
    document->cursor = to;
    if (extend == 0) {
        // Collapsing puts the start, end and anchor all on the target.
        document->selStart = document->selEnd = document->selAnchor = to;
    } else if (PosLess(to, document->selAnchor)) {
        document->selStart = to;
        document->selEnd = document->selAnchor;
    } else {
        document->selStart = document->selAnchor;
        document->selEnd = to;
    }
    InvalidateRectSafe(context->window, nullptr, 1);
}

int TableSelParagraphs(RYXTEXT* document, std::int32_t* row, std::int32_t* cell, std::int32_t* par) {
    // Without a table holding the selection, all three outputs are filled with VALUE_MIXED before
    // answering 0.
    if (TableOfSel(document) == nullptr) {
        *row = *cell = *par = VALUE_MIXED;
        return 0;
    }
    *row = TableSelRow(document);
    *cell = TableSelCol(document);
    *par = TableSelCellPar(document);
    return 1;
}

std::int32_t TableSelRowCount(RYXTEXT* document) {
    const TableRecord* table = TableOfSel(document);
    return table != nullptr ? table->rows : 0;
}

std::int32_t TableRowsToLastRow(RYXTEXT* document, std::int16_t rows) {
    // -2 passes through as it is; every other negative count becomes -1.
    if (rows < 0) return rows == -2 ? -2 : -1;
    // For example, row 3 with rows 2 gives last row 4, and rows 0 is counted as 1, which gives 3.
    const std::int32_t row = TableSelRow(document);
    // No row count reaches above the selection's own row.
    return row == VALUE_MIXED ? -1 : row + std::max<std::int32_t>(rows, 1) - 1;
}

std::int16_t TableSetCurTable(CallContext* context, std::int16_t number, int toEnd, int extend) {
    std::int32_t par = 0;
    std::int32_t offset = 0;
    // Every status other than done is reported as kTableOpNotFound.
    if (TableFindNth(context->document, number, toEnd, &par, &offset) != kTableOpDone)
        return kTableOpNotFound;
    CursorMoveTo(context, TextPos{par, offset, 0}, extend);
    return kTableOpDone;
}

std::int16_t TableSetCurRow(CallContext* context, std::int16_t row, int mode, int extend) {
    const RYXTEXT* document = context->document;
    // Any nonzero mode takes the reference from the selection end, a mode of 0 from the start.
    const ParRecord* reference = Reference(document, mode != 0);
    std::int32_t first = 0;
    std::int32_t end = 0;
    if (reference == nullptr || TableGetRowPars(reference->table, row, &first, &end) != 0) return -1;
    // The row's paragraphs run up to end, exclusive, so end - 1 is its last paragraph; this end
    // position is kept for every mode other than 0 and 2.
    TextPos to = EndOf(document, end - 1);
    if (mode == 0) to = TextPos{first, 0, 0};
    if (mode == 2) {
        // Mode 2 takes the cell index of the selection start's paragraph and moves to the start of
        // that cell in the target row. If that row has no such cell, the caret goes to the row's
        // end.
        const std::int32_t cell =
            DocPar(document, std::clamp(document->selStart.par, 0, document->parCount - 1))->cell;
        std::int32_t cellFirst = 0;
        if (TableGetCellPars(reference->table, row, cell, &cellFirst, &end) == 0)
            to = TextPos{cellFirst, 0, 0};
    }
    CursorMoveTo(context, to, extend);
    return kTableOpDone;
}

std::int16_t TableSetCurRowCell(CallContext* context, std::int16_t cell, int toEnd, int extend) {
    const RYXTEXT* document = context->document;
    const ParRecord* reference = Reference(document, toEnd != 0);
    std::int32_t first = 0;
    std::int32_t end = 0;
    // A cell without paragraphs (first >= end) is treated as a failure, like a failed lookup.
    if (reference == nullptr || TableGetCellPars(reference->table, reference->row, cell, &first, &end) != 0 ||
        first >= end) {
        return -1;
    }
    CursorMoveTo(context, toEnd ? EndOf(document, end - 1) : TextPos{first, 0, 0}, extend);
    return kTableOpDone;
}

std::int16_t TableSetRowHeights(CallContext* context, std::int16_t rows, std::int32_t height) {
    TableRecord* table = nullptr;
    std::int32_t row = 0;
    const std::int16_t located = TableLocateCell(context->document, &table, &row, nullptr);
    // A failed lookup's status is returned unchanged.
    if (located != kTableOpDone) return located;
    std::int32_t first = row;
    std::int32_t count = rows;
    // -1 runs from the current row to the last row, and -2 runs over every row from 0. For
    // example, row 2 with rows 3 sets rows 2, 3 and 4 where the table has them. A count of 0, or
    // any negative other than -1 and -2, sets no row but still finishes the edit.
    if (rows == -1) count = kAllRows;
    if (rows == -2) {
        first = 0;
        count = kAllRows;
    }
    for (std::int32_t r = first; r < table->rows && r - first < count; ++r) table->rowHeight[r] = height;
    // Layout is redone from the table's first paragraph.
    TableFinishEdit(context, TableFirstPar(table), false, TableUndo::Kept);
    return kTableOpDone;
}

std::int16_t TableGetRowHeight(RYXTEXT* document, std::int32_t* height) {
    TableRecord* table = nullptr;
    std::int32_t row = 0;
    const std::int16_t located = TableLocateCell(document, &table, &row, nullptr);
    if (located != kTableOpDone) return located;
    *height = table->rowHeight[row];
    return kTableOpDone;
}

std::int16_t TableSelCellsBounds(RYXTEXT* document, std::int32_t* firstCell, std::int32_t* endCell,
                                 std::int32_t* left, std::int32_t* right) {
    TableRecord* table = nullptr;
    std::int32_t row = 0;
    const std::int16_t located = TableLocateCell(document, &table, &row, nullptr);
    if (located != kTableOpDone) return located;
    const std::int32_t count = table->cellsPerRow[row];
    // The start's and end's cell indices are clamped into this row's range, and both are looked up
    // in the located row. With 4 cells and indices 1 and 2, firstCell is 1 and endCell is 3.
    const std::int32_t start = std::clamp(DocPar(document, document->selStart.par)->cell, 0, count - 1);
    const std::int32_t end = std::clamp(
        DocPar(document, std::min(document->selEnd.par, document->parCount - 1))->cell, 0, count - 1);
    const TableCell* cells = table->cells[row];
    *firstCell = start;
    *left = cells[start].x;
    *endCell = end + 1;
    *right = cells[end].x + cells[end].width;
    return kTableOpDone;
}

std::int16_t TableCurCellInfo(RYXTEXT* document, std::int32_t* row, std::int32_t* cell, std::int32_t* pars,
                              std::int32_t* x, std::int32_t* width) {
    TableRecord* table = nullptr;
    // TableLocateCell writes the row and cell straight into the caller's outputs.
    const std::int16_t located = TableLocateCell(document, &table, row, cell);
    if (located != kTableOpDone) return located;
    const TableCell& box = table->cells[*row][*cell];
    *pars = box.parCount;
    *x = box.x;
    *width = box.width;
    return kTableOpDone;
}

std::int16_t TableCurRowInfo(RYXTEXT* document, std::int32_t* row, std::int32_t* cells, std::int32_t* left,
                             std::int32_t* width) {
    TableRecord* table = nullptr;
    const std::int16_t located = TableLocateCell(document, &table, row, nullptr);
    if (located != kTableOpDone) return located;
    TableCell box;
    *cells = table->cellsPerRow[*row];
    // When the row box cannot be read, left and width come from a default TableCell.
    if (TableGetRowBox(table, *row, &box) != 0) box = TableCell{};
    *left = box.x;
    *width = box.width;
    return kTableOpDone;
}

std::int16_t TableCurTableInfo(RYXTEXT* document, std::int32_t* number, std::int32_t* rows,
                               std::int32_t* left, std::int32_t* width) {
    TableRecord* table = TableOfSel(document);
    // The only failure here is having no table; TableLocateCell is not used.
    if (table == nullptr) return kTableOpNoTable;
    TableBox box;
    TableGetBounds(table, &box, -1);
    *number = TableOrdinal(table);
    *rows = table->rows;
    *left = table->left;
    *width = box.width;
    return kTableOpDone;
}
