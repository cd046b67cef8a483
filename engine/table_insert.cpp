// Making tables: a new table at the caret, selected text turned into a table, a new row, a cell
// split into pieces.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/par_replace.h"
#include "engine/par_split.h"
#include "engine/paragraph.h"
#include "engine/table_edit.h"
#include "engine/table_ops.h"
#include "engine/table_record.h"
#include "engine/undo.h"

namespace {

bool AllocCells(TableRecord* table, std::int32_t row, std::int32_t cells) {
    table->cells[row] = new (std::nothrow) TableCell[static_cast<std::size_t>(cells)];
    if (table->cells[row] == nullptr) return false;
    for (std::int32_t c = 0; c < cells; ++c) table->cells[row][c].parCount = 1;
    table->cellsPerRow[row] = cells;
    return true;
}

// Fails the record: its paragraphs lose the link (their marks stay) and its arrays go.
TableRecord* Refuse(TableRecord* table, std::int32_t first, std::int32_t end) {
    RYXTEXT* document = table->document;
    for (std::int32_t i = first; i < end && i < document->parCount; ++i) {
        if (DocPar(document, i)->table == table) DocPar(document, i)->table = nullptr;
    }
    TableFreeArrays(table);
    table->status = kTableNoMemory;
    return table;
}

// The step recorded before the table was made ends after its paragraphs; a refused table leaves
// paragraphs of its own making behind, so no step is valid then.
std::int16_t Finish(CallContext* context, TableRecord* table, bool recorded) {
    if (table == nullptr || table->status != kTableBuilt) {
        const std::int16_t status =
            table == nullptr ? kTableOpNoMemory : static_cast<std::int16_t>(table->status);
        delete table;
        UndoClear(context->document);
        return status;
    }
    if (recorded) TableEndUndo(context, table->firstPar, table->parCount);
    TableFinishEdit(context, table->firstPar, true, recorded ? TableUndo::Own : TableUndo::Cleared);
    return kTableOpDone;
}

// Splits paragraph `index` after the first `mark` character as long as it has one, dropping the mark,
// walking on through the pieces until `rows` paragraphs stand where the range began.
bool SplitAtMarks(CallContext* context, std::int32_t first, std::int32_t pieces, char mark) {
    for (std::int32_t i = first; i < first + pieces; ++i) {
        ParRecord* par = DocPar(context->document, i);
        const void* found = std::memchr(par->text, mark, static_cast<std::size_t>(par->length));
        if (found == nullptr) continue;
        const auto at = static_cast<std::int32_t>(static_cast<const char*>(found) - par->text);
        if (SplitPar(context, i, at + 1) != 0) return false;
        ParCutTail(context, DocPar(context->document, i), at);
    }
    return true;
}

// Rows and fields of the range: every paragraph and every line break starts a row, every tab a field.
std::int32_t CountFields(const RYXTEXT* document, std::int32_t first, std::int32_t count,
                         std::int32_t* rows) {
    *rows = 0;
    std::int32_t fields = -1;
    bool same = true;
    for (std::int32_t i = first; i < first + count; ++i) {
        const ParRecord* par = DocPar(document, i);
        std::int32_t rowFields = 1;
        for (std::int32_t k = 0; k <= par->length; ++k) {
            if (k < par->length && par->text[k] == '\t') ++rowFields;
            if (k < par->length && par->text[k] != '\v') continue;
            if (fields != -1 && rowFields != fields) same = false;
            fields = rowFields;
            rowFields = 1;
            ++*rows;
        }
    }
    return same ? fields : 1;
}

}  // namespace

TableRecord* TableRecordCreate(std::int32_t rows, std::int32_t cells, std::int32_t left,
                               const ParRecord* pattern, RYXTEXT* document, std::int32_t index) {
    auto* table = new (std::nothrow) TableRecord{};
    if (table == nullptr) return nullptr;
    table->document = document;
    index = std::clamp(index, 0, document->parCount);
    rows = static_cast<std::int16_t>(rows);
    cells = static_cast<std::int16_t>(cells);
    table->left = static_cast<std::int16_t>(left);
    table->firstPar = index;
    if (rows < 1 || cells < 1 || !TableAllocRows(table, rows)) return Refuse(table, index, index);
    ParRecord copy;
    if (!ParCopy(&copy, pattern)) return Refuse(table, index, index);
    std::int32_t at = index;
    for (std::int32_t r = 0; r < rows; ++r) {
        table->rowLeft[r] = table->left;
        if (!AllocCells(table, r, cells)) break;
        for (std::int32_t c = 0; c < cells; ++c) {
            ParPlaceInCell(&copy, nullptr, r, c);
            if (DocInsertPar(document, at, &copy) != 0) break;
            DocPar(document, at)->table = table;
            ++at;
        }
    }
    ParFree(&copy);
    table->parCount = at - index;
    if (table->parCount != rows * cells) return Refuse(table, index, at);
    return table;
}

std::int16_t TableInsert(CallContext* context, std::int16_t rows, std::int16_t cells) {
    if (rows < 1 || cells < 1) return kTableOpDone;
    // A row of more cells could not be built again from its paragraphs.
    if (cells > kMaxRowCells) return kTableOpTooMany;
    RYXTEXT* document = context->document;
    const bool empty = document->selStart.par == document->selEnd.par &&
                       document->selStart.offset == document->selEnd.offset;
    if (!empty && document->selStart.par != document->selEnd.par) return kTableOpNoTable;
    std::int32_t index = empty ? document->cursor.par : document->selStart.par;
    ParRecord pattern;
    if (!ParInit(document, &pattern)) return kTableOpNoMemory;
    ParCopyFormat(document, &pattern, nullptr);
    std::int32_t left = 0;
    if (document->parCount > 0) {
        index = std::clamp(index, 0, document->parCount - 1);
        const ParRecord* par = DocPar(document, index);
        ParCopyFormat(document, &pattern, par);
        if (par->table != nullptr) {
            left = par->table->left;
            index = TableFirstPar(par->table);
        } else {
            left = std::max(pattern.left - kMinLeftIndent, 0);  // a table never starts left of the page
        }
    }
    pattern.table = nullptr;
    pattern.tableId = -1;
    pattern.rightPadding = 0;
    pattern.cellBorders = 0;
    pattern.cellLeftIndent = kMinLeftIndent + kCellInset;
    pattern.width = (document->docWidth - left) / cells - kCellTextIndent;
    pattern.flags &= ~kParLinesValid;
    // Cells too narrow to hold text are refused, as a split refuses them.
    if ((document->docWidth - left) / cells <= kMinCellWidth) {
        ParFree(&pattern);
        return kTableOpTooNarrow;
    }
    const bool recorded = TableRecordUndo(context, index, index);
    TableRecord* table = TableRecordCreate(rows, cells, left, &pattern, document, index);
    ParFree(&pattern);
    return Finish(context, table, recorded);
}

TableRecord* TableRecordFromText(CallContext* context, std::int32_t first, std::int32_t count) {
    RYXTEXT* document = context->document;
    auto* table = new (std::nothrow) TableRecord{};
    if (table == nullptr) return nullptr;
    table->document = document;
    if (first < 0 || count <= 0 || first + count > document->parCount) {
        table->status = kTableOutside;
        return table;
    }
    std::int32_t rows = 0;
    const std::int32_t cells = CountFields(document, first, count, &rows);
    if (!SplitAtMarks(context, first, rows, '\v') ||
        (cells > 1 && !SplitAtMarks(context, first, rows * cells, '\t')) || !TableAllocRows(table, rows)) {
        return Refuse(table, first, first);
    }
    table->firstPar = first;
    table->parCount = rows * cells;
    for (std::int32_t r = 0; r < rows; ++r) {
        if (!AllocCells(table, r, cells)) return Refuse(table, first, first + table->parCount);
        const std::int32_t rowFirst = first + r * cells;
        table->rowLeft[r] = std::max(DocPar(document, rowFirst)->left - kMinLeftIndent, 0);
        const std::int32_t cellWidth = (document->docWidth - table->rowLeft[r]) / cells;
        for (std::int32_t c = 0; c < cells; ++c) {
            ParRecord* par = DocPar(document, rowFirst + c);
            ParInvalidateLines(document, par, rowFirst + c);
            ParPlaceInCell(par, table, r, c);
            par->cellLeftIndent = kCellTextIndent;
            par->width = cellWidth - kCellTextIndent;
            par->rightPadding = 0;
            // Text that once stood in a bordered cell still carries that cell's sides; the new table
            // has none, and building it again from its paragraphs would give it them.
            par->cellBorders = 0;
        }
    }
    return table;
}

std::int16_t TableConvertSel(CallContext* context) {
    RYXTEXT* document = context->document;
    const std::int32_t first = document->selStart.par;
    if (first >= document->selEnd.par) return kTableOpNoTable;
    if (first < 0 || first >= document->parCount) return kTableOpSpansRows;
    std::int32_t end = std::min(document->selEnd.par, document->parCount);
    for (std::int32_t i = first; i < end; ++i) {
        if (DocPar(document, i)->tableId >= 0) end = i;
    }
    if (end == first) return kTableOpNoTable;
    // The limits of an inserted table hold for a converted one, checked before any text is split.
    std::int32_t rows = 0;
    const std::int32_t cells = CountFields(document, first, end - first, &rows);
    if (cells > kMaxRowCells) return kTableOpTooMany;
    for (std::int32_t i = first; i < end; ++i) {
        const std::int32_t rowLeft = DocPar(document, i)->left - kMinLeftIndent;
        if ((document->docWidth - rowLeft) / cells <= kMinCellWidth) return kTableOpTooNarrow;
    }
    // No step: a copy of the paragraphs would take their objects and folded stretches out of the
    // text that stays, so the older steps, whose places the split moves, go instead.
    return Finish(context, TableRecordFromText(context, first, end - first), false);
}

std::int16_t TableInsertRow(CallContext* context, TableRecord* table, std::int32_t row) {
    if (table == nullptr || row < 0 || row >= table->rows) return kTableOpSpansRows;
    RYXTEXT* document = context->document;
    const std::int32_t cells = table->cellsPerRow[row];
    TableRecord grown;
    if (!TableAllocRows(&grown, table->rows + 1) || !AllocCells(&grown, row + 1, cells)) {
        TableFreeArrays(&grown);
        return kTableOpNoMemory;
    }
    std::int32_t rowFirst = 0;
    std::int32_t rowEnd = 0;
    TableGetRowPars(table, row, &rowFirst, &rowEnd);
    // The split hooks count the new paragraphs into the row's last cell while the table is busy.
    table->busy = 1;
    std::int32_t made = 0;
    while (made < cells && SplitPar(context, rowEnd - 1 + made, POS_END) == 0) ++made;
    table->busy = 0;
    if (made < cells) {
        TableFreeArrays(&grown);
        TableFinishEdit(context, rowFirst, false, TableUndo::Cleared);
        return kTableOpNoMemory;
    }
    // The new row's cell array was allocated up front; the others move over.
    for (std::int32_t r = 0, from = 0; r < grown.rows; ++r) {
        if (r != row + 1) TableMoveRow(&grown, r, table, from++);
    }
    grown.rowLeft[row + 1] = grown.rowLeft[row];
    grown.rowHeight[row + 1] = grown.rowHeight[row];
    for (std::int32_t c = 0; c < cells; ++c) {
        grown.cells[row + 1][c] = grown.cells[row][c];
        grown.cells[row + 1][c].parCount = 1;
    }
    grown.cells[row][cells - 1].parCount -= cells;
    TableTakeRows(table, &grown);

    const std::int32_t added = rowEnd + cells;  // the new row's paragraphs are [rowEnd, added)
    for (std::int32_t c = 0; c < cells; ++c) {
        std::int32_t cellFirst = 0;
        std::int32_t cellEnd = 0;
        TableGetCellPars(table, row, c, &cellFirst, &cellEnd);
        ParRecord* par = DocPar(document, rowEnd + c);
        ParCopyFormat(document, par, DocPar(document, cellEnd - 1));
        ParPlaceInCell(par, table, row + 1, c);
        par->tableId = DocPar(document, rowFirst)->tableId;
    }
    for (std::int32_t i = added; i < TableFirstPar(table) + table->parCount; ++i) ++DocPar(document, i)->row;
    TableFinishEdit(context, TableFirstPar(table), false, TableUndo::Cleared);
    return kTableOpDone;
}

std::int16_t TableSplitCell(CallContext* context, TableRecord* table, std::int32_t row, std::int32_t cell,
                            std::int32_t pieces) {
    if (table == nullptr || row < 0 || row >= table->rows || cell < 0 || cell >= table->cellsPerRow[row]) {
        return kTableOpSpansRows;
    }
    if (pieces < 2) return kTableOpDone;
    const std::int32_t count = table->cellsPerRow[row];
    if (count + pieces - 1 > kMaxRowCells) return kTableOpTooMany;
    const std::int32_t width = table->cells[row][cell].width;
    const std::int32_t piece = width / pieces;
    const std::int32_t rest = width - (pieces - 1) * piece;
    if (piece <= kMinCellWidth || rest <= kMinCellWidth) return kTableOpTooNarrow;
    auto* cells = new (std::nothrow) TableCell[static_cast<std::size_t>(count + pieces - 1)];
    if (cells == nullptr) return kTableOpNoMemory;
    RYXTEXT* document = context->document;
    std::int32_t cellFirst = 0;
    std::int32_t cellEnd = 0;
    TableGetCellPars(table, row, cell, &cellFirst, &cellEnd);
    table->busy = 1;
    std::int32_t made = 0;
    while (made < pieces - 1 && SplitPar(context, cellEnd - 1 + made, POS_END) == 0) ++made;
    table->busy = 0;
    if (made < pieces - 1) {
        delete[] cells;
        TableFinishEdit(context, cellFirst, false, TableUndo::Cleared);
        return kTableOpNoMemory;
    }
    for (std::int32_t i = cellFirst; i < cellEnd + made; ++i) ParFitCell(DocPar(document, i), piece);
    ParFitCell(DocPar(document, cellEnd), rest);
    TableCell* old = table->cells[row];
    std::copy(old, old + cell + 1, cells);
    for (std::int32_t k = 1; k < pieces; ++k) {
        cells[cell + k] = old[cell];
        cells[cell + k].parCount = 1;
        cells[cell + k].width = k == 1 ? rest : piece;
        ParRecord* par = DocPar(document, cellEnd + k - 1);
        par->cell = cell + k;
        par->parInCell = 0;
    }
    cells[cell].parCount -= pieces - 1;
    cells[cell].width = piece;
    std::copy(old + cell + 1, old + count, cells + cell + pieces);
    std::int32_t rowFirst = 0;
    std::int32_t rowEnd = 0;
    TableGetRowPars(table, row, &rowFirst, &rowEnd);
    for (std::int32_t i = cellEnd + made; i < rowEnd; ++i) DocPar(document, i)->cell += pieces - 1;
    delete[] old;
    table->cells[row] = cells;
    table->cellsPerRow[row] = count + pieces - 1;
    table->width = -1;
    TableFinishEdit(context, cellEnd - 1, false, TableUndo::Cleared);
    return kTableOpDone;
}
