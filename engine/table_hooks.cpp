// Table bookkeeping for the editing primitives: paragraphs inserted, split off or removed inside a
// table, and ranges that must stop at table boundaries.
#include <algorithm>

#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"
#include "engine/text_pos.h"

namespace {

// Renumbers the paragraphs of the cell that holds `index`, moving carried row heights into the table.
void RenumberCell(RYXTEXT* document, std::int32_t index) {
    // Finds the cell's first paragraph by walking back while the paragraph before has the same
    // table, row and cell, since the shown paragraph may lie anywhere in its cell.
    const ParRecord* par = DocPar(document, index);
    TableRecord* table = par->table;
    std::int32_t first = index;
    while (first > 0) {
        const ParRecord* before = DocPar(document, first - 1);
        if (before->table != table || before->row != par->row || before->cell != par->cell) break;
        --first;
    }
    const TableCell* cell = TableCellOf(par);
    // The cell's stored count decides how many paragraphs are renumbered, clipped to the
    // document's end so a count that runs past it reads no paragraph that does not exist.
    const std::int32_t end = std::min(first + cell->parCount, document->parCount);
    for (std::int32_t i = first; i < end; ++i) {
        ParRecord* member = DocPar(document, i);
        member->parInCell = i - first;
        // A height a paragraph carries is handed to its row once and then cleared, so later
        // renumbering does not apply it again.
        if (member->carriedRowHeight != 0) {
            table->rowHeight[par->row] = member->carriedRowHeight;
            member->carriedRowHeight = 0;
        }
    }
}

// One past the table's last paragraph, from its first paragraph and its paragraph count.
std::int32_t EndOf(TableRecord* table) {
    return TableFirstPar(table) + table->parCount;
}

// With flag 0 the answers are turned round: a change yields 0 and no change yields 1; with any
// other flag a change yields 1.
int Changed(int flag) {
    return flag == 0 ? 0 : 1;
}
int Unchanged(int flag) {
    return flag == 0 ? 1 : 0;
}

// Walks [first, end]: stops the range at a table that it enters without covering it, and releases
// tables that lie wholly inside so that their paragraphs are handled as plain ones. True when the
// range was cut; the cut goes to (table's first paragraph, 0).
bool CutAtTables(RYXTEXT* document, std::int32_t first, std::int32_t* end, std::int32_t* tableStart) {
    // The bound is inclusive, so a table that starts at paragraph *end itself is still seen and
    // can cut the range.
    for (std::int32_t i = first; i <= *end && i < document->parCount;) {
        TableRecord* table = DocPar(document, i)->table;
        if (table == nullptr) {
            ++i;
            continue;
        }
        const std::int32_t start = TableFirstPar(table);
        const std::int32_t tableEnd = start + table->parCount;
        // The table lies within [first, *end]: it is released and the walk jumps past it rather
        // than cutting there.
        if (start >= first && tableEnd <= *end) {
            TablesRelease(document, start, table->parCount, 0);
            i = tableEnd;
            continue;
        }
        // The range began inside this table, so the walk skips past it instead of cutting at its
        // start.
        if (start < first) {
            i = tableEnd;
            continue;
        }
        *tableStart = start;
        return true;
    }
    return false;
}

}  // namespace

// Called once a paragraph has been inserted at `index`; an index outside the document or a
// paragraph not in a valid cell is left alone.
void TableAfterParInsert(RYXTEXT* document, std::int32_t index, int flag) {
    if (index < 0 || index >= document->parCount) return;
    ParRecord* par = DocPar(document, index);
    TableRecord* table = par->table;
    if (table == nullptr || TableCellOf(par) == nullptr) return;
    // The new paragraph opens the table when it is row 0, cell 0, first in its cell and the
    // paragraph before it is not in this table.
    const bool opensTable = par->row == 0 && par->cell == 0 && par->parInCell == 0 &&
                            (index == 0 || DocPar(document, index - 1)->table != table);
    const bool afterTableOrNothing = index == 0 || DocPar(document, index - 1)->tableId >= 0;
    // A paragraph inserted at the very front of a table, while the table is not busy and flag is
    // 0, becomes a plain full-width paragraph. The table then starts one paragraph later.
    if (table->busy == 0 && opensTable && flag == 0 && afterTableOrNothing) {
        par->table = nullptr;
        par->tableId = -1;
        par->width = document->docWidth;
        par->cellLeftIndent = kMinLeftIndent;
        table->firstPar = index + 1;
        return;
    }
    // Otherwise the paragraph is counted into its table and cell. An opening paragraph also moves
    // the table's first paragraph back to it.
    ++table->parCount;
    ++TableCellOf(par)->parCount;
    if (opensTable) table->firstPar = index;
    RenumberCell(document, index);
}

// The paragraphs are still in the document when this runs, so the cell can be read through the
// first of them.
void TableAfterParsRemoved(RYXTEXT* document, std::int32_t index, std::int32_t count) {
    if (index < 0 || index >= document->parCount || count <= 0) return;
    const ParRecord* par = DocPar(document, index);
    TableCell* cell = TableCellOf(par);
    if (cell == nullptr) return;
    // One past the cell's last paragraph: the cell's first index plus its count. For example,
    // index 10 with parInCell 1 and a cell of 3 gives 12, so a count of 5 is cut to 2.
    const std::int32_t cellEnd = std::min(index - par->parInCell + cell->parCount, document->parCount);
    count = std::min(count, cellEnd - index);
    // Paragraphs of the cell after the removed ones move down in their numbering by the number
    // removed.
    for (std::int32_t i = index + count; i < cellEnd; ++i) DocPar(document, i)->parInCell -= count;
    cell->parCount -= count;
    par->table->parCount -= count;
}

// Narrows a delete range so that it does not cut into tables; the answer goes through Changed or
// Unchanged, so its meaning depends on `flag`.
int TableClipDeleteRange(RYXTEXT* document, std::int32_t first, std::int32_t* end, std::int32_t* endOffset,
                         int flag) {
    if (first < 0 || first >= document->parCount) return Unchanged(flag);
    *end = std::min(*end, document->parCount);
    const ParRecord* par = DocPar(document, first);
    if (TableRecord* table = par->table; table != nullptr && TableCellOf(par) != nullptr) {
        // Whole means the range starts at the table's first paragraph and reaches at least its
        // end.
        const bool whole = TableFirstPar(table) == first && *end >= EndOf(table);
        std::int32_t cellFirst = 0;
        std::int32_t cellEnd = 0;
        TableGetCellPars(table, par->row, par->cell, &cellFirst, &cellEnd);
        // A range that begins in a cell and runs past that cell's end is cut back to the cell.
        // When it starts at the cell's first paragraph and flag is set, it ends at the end of the
        // cell's last paragraph; otherwise it ends at offset 0 of the paragraph after the cell.
        if (!whole && *end >= cellEnd) {
            if (first == cellFirst && flag != 0) {
                *end = cellEnd - 1;
                *endOffset = POS_END;
            } else {
                *end = cellEnd;
                *endOffset = 0;
            }
            return Changed(flag);
        }
        // A range that stays inside one cell needs no cut.
        if (!whole) return Unchanged(flag);
    }
    std::int32_t tableStart = 0;
    if (CutAtTables(document, first, end, &tableStart)) {
        *end = tableStart;
        *endOffset = 0;
        return Changed(flag);
    }
    // A range that ends in a table paragraph keeps that paragraph's text out of the delete by
    // ending at its offset 0.
    if (*end < document->parCount && DocPar(document, *end)->table != nullptr) {
        *endOffset = 0;
        return Changed(flag);
    }
    return Unchanged(flag);
}

// Works like the delete clip, but only changes the range. Inside a cell either a cell-start range
// or a set flag selects to the end of the cell's last paragraph.
void TableClipSelRange(RYXTEXT* document, std::int32_t first, int flag, std::int32_t* endPar,
                       std::int32_t* endOffset) {
    if (first < 0 || first >= document->parCount) return;
    *endPar = std::min(*endPar, document->parCount);
    const ParRecord* par = DocPar(document, first);
    if (TableRecord* table = par->table; table != nullptr && TableCellOf(par) != nullptr) {
        const bool whole = TableFirstPar(table) == first && *endPar >= EndOf(table);
        std::int32_t cellFirst = 0;
        std::int32_t cellEnd = 0;
        TableGetCellPars(table, par->row, par->cell, &cellFirst, &cellEnd);
        if (!whole) {
            if (*endPar >= cellEnd) {
                if (first == cellFirst || flag != 0) {
                    *endPar = cellEnd - 1;
                    *endOffset = DocPar(document, cellEnd - 1)->length;
                } else {
                    *endPar = cellEnd;
                    *endOffset = 0;
                }
            }
            // A partial range that begins in a table never reaches the cut at later tables.
            return;
        }
    }
    std::int32_t tableStart = 0;
    if (!CutAtTables(document, first, endPar, &tableStart)) return;
    // With flag set, the selection stops at the end of the paragraph before the table. A table at
    // paragraph 0 has no such paragraph, so offset 0 of the table is used.
    if (flag == 0 || tableStart == 0) {
        *endPar = tableStart;
        *endOffset = 0;
    } else {
        *endPar = tableStart - 1;
        *endOffset = DocPar(document, tableStart - 1)->length;
    }
}

// Does nothing when the document holds no tables or the range is empty or starts before paragraph
// 0.
void TableBeforeParsDeleted(RYXTEXT* document, std::int32_t start, std::int32_t count) {
    if (start < 0 || count <= 0 || document->tablesPresent == 0) return;
    const std::int32_t end = std::min(start + count, document->parCount);
    TablesRelease(document, start, end - start, 0);
    // Runs of paragraphs that share a cell are handed to TableAfterParsRemoved one run at a time,
    // so each cell's count falls once by the run's length.
    for (std::int32_t i = start; i < end;) {
        const ParRecord* par = DocPar(document, i);
        if (TableCellOf(par) == nullptr) {
            ++i;
            continue;
        }
        std::int32_t next = i + 1;
        while (next < end && DocPar(document, next)->table == par->table &&
               DocPar(document, next)->row == par->row && DocPar(document, next)->cell == par->cell) {
            ++next;
        }
        TableAfterParsRemoved(document, i, next - i);
        i = next;
    }
}
