/*
 * Helpers shared by the table edits: refitting a paragraph to its cell, marking one as a cell's
 * first paragraph, removing a run of cells from one row, deleting a whole table with an undo
 * record, and finishing an edit. Edits change the record and the paragraph marks first and delete
 * paragraphs last, then call TableFinishEdit to relayout, place the cursor, clear undo when asked
 * and repaint the window.
 */
#include "engine/table_edit.h"

#include <algorithm>
#include <new>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/gdi_safe.h"
#include "engine/par_split.h"
#include "engine/paragraph.h"
#include "engine/table_ops.h"
#include "engine/table_record.h"
#include "engine/text_pos.h"
#include "engine/undo.h"

void ParFitCell(ParRecord* par, std::int32_t cellWidth) {
    // Example: a cell 80 wide with indent 90 leaves no room, so the indent falls back to
    // kCellTextIndent.
    if (cellWidth - par->cellLeftIndent <= 0) par->cellLeftIndent = kCellTextIndent;
    par->width = cellWidth - par->cellLeftIndent;
}

void ParPlaceInCell(ParRecord* par, TableRecord* table, std::int32_t row, std::int32_t cell) {
    par->table = table;
    par->tableId = 0;
    par->row = row;
    par->cell = cell;
    par->parInCell = 0;
}

void TableFinishEdit(CallContext* context, std::int32_t at, bool moveCursor, TableUndo undo) {
    RYXTEXT* document = context->document;
    // at is clamped into the document, to 0 when it is empty; the cursor then collapses onto the
    // start of that paragraph.
    at = std::clamp(at, 0, std::max(document->parCount - 1, 0));
    TableRelayout(document, at);
    if (moveCursor) {
        const TextPos place{at, 0, 0};
        document->cursor = document->selStart = document->selEnd = document->selAnchor = place;
    }
    if (undo == TableUndo::Cleared) UndoClear(document);
    InvalidateRectSafe(context->window, nullptr, 1);
}

bool TableRecordUndo(CallContext* context, std::int32_t first, std::int32_t end) {
    RYXTEXT* document = context->document;
    // No record is made while an undo is being replayed; the result tells the caller whether the
    // top record is theirs to patch.
    if (document->undoInProgress != 0) return false;
    UndoRecordSpan(context, first, end, 0, 0);
    return true;
}

void TableEndUndo(CallContext* context, std::int32_t first, std::int32_t count) {
    RYXTEXT* document = context->document;
    // The top record's end becomes the start of paragraph first + count.
    if (document->undoCount > 0) UndoTop(document)->end = TextPos{first + count, 0, 0};
}

std::int16_t TableRemoveCells(TableRecord* table, std::int32_t row, std::int32_t first, std::int32_t last) {
    const std::int32_t count = table->cellsPerRow[row];
    last = std::min(last, count - 1);
    if (first < 0 || first > last) return kTableOpDone;
    const std::int32_t removed = last - first + 1;
    // At least one slot is allocated even when the whole row goes.
    auto* cells = new (std::nothrow) TableCell[static_cast<std::size_t>(std::max(count - removed, 1))];
    if (cells == nullptr) return kTableOpNoMemory;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t lastEnd = 0;
    TableGetCellPars(table, row, first, &start, &end);
    // As in MergeRow, the second call replaces end, so [start, lastEnd) covers cells first..last;
    // paragraphs of later cells drop removed from their cell numbers.
    TableGetCellPars(table, row, last, &end, &lastEnd);
    std::int32_t rowFirst = 0;
    std::int32_t rowEnd = 0;
    TableGetRowPars(table, row, &rowFirst, &rowEnd);
    RYXTEXT* document = table->document;
    for (std::int32_t i = lastEnd; i < rowEnd; ++i) DocPar(document, i)->cell -= removed;
    for (std::int32_t i = start; i < lastEnd; ++i) DocPar(document, i)->table = nullptr;
    std::copy(table->cells[row], table->cells[row] + first, cells);
    std::copy(table->cells[row] + last + 1, table->cells[row] + count, cells + first);
    delete[] table->cells[row];
    table->cells[row] = cells;
    table->cellsPerRow[row] = count - removed;
    table->parCount -= lastEnd - start;
    table->width = -1;
    DocDeletePars(document, start, lastEnd - start);
    return kTableOpDone;
}

std::int32_t TableDeleteWhole(CallContext* context, TableRecord* table) {
    RYXTEXT* document = context->document;
    const std::int32_t first = TableFirstPar(table);
    const std::int32_t count = table->parCount;
    TablesRelease(document, first, count, 0);
    // A paragraph stays behind the table, so that the document keeps one and undo has a place to
    // put the table back.
    const bool lastPars = first + count >= document->parCount;
    if (lastPars) SplitPar(context, document->parCount, 0);
    // The undo record spans the table's paragraphs; once they are deleted its end is set back to
    // first.
    const bool recorded = TableRecordUndo(context, first, first + count);
    DocDeletePars(document, first, count);
    if (recorded) {
        TableEndUndo(context, first, 0);
        if (lastPars) UndoTop(document)->addedLast = 1;
    }
    // Returns first, where the paragraph that followed the table now stands.
    return first;
}
