// Building table records from the marked paragraphs, re-linking them after edits, and releasing them.
#include <algorithm>
#include <memory>
#include <new>

#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"

namespace {

// A run of marked paragraphs goes row by row and, within a row, cell by cell: the next paragraph
// stays in its cell, opens the next cell, or opens the next row at cell 0. Marks read from a file
// that break this order end the table there.
bool FollowsInOrder(const ParRecord* previous, const ParRecord* par) {
    // Example: after row 1 cell 2, a paragraph at row 1 cell 2 or 3, or at row 2 cell 0, follows
    // in order; row 1 cell 4 or row 2 cell 1 does not.
    if (par->row == previous->row) return par->cell == previous->cell || par->cell == previous->cell + 1;
    return par->row == previous->row + 1 && par->cell == 0;
}

// Returns one past the last paragraph of the run that starts at start, so the run is never empty.
// It stops at the first paragraph whose tableId or table link differs from the first one's, that
// breaks the order, or whose cell reaches kMaxRowCells, which keeps every cell of the run usable
// as an index into a kMaxRowCells array.
std::int32_t RunEnd(const RYXTEXT* document, std::int32_t start) {
    const ParRecord* first = DocPar(document, start);
    std::int32_t end = start + 1;
    while (end < document->parCount) {
        const ParRecord* par = DocPar(document, end);
        if (par->tableId != first->tableId || par->table != first->table) break;
        if (!FollowsInOrder(DocPar(document, end - 1), par) || par->cell >= kMaxRowCells) break;
        ++end;
    }
    return end;
}

// Undoes the links CountCells set when building fails, so no paragraph keeps pointing at a record
// that TablesBuild then deletes; paragraphs linked to any other record are left as they are.
void ClearLinks(RYXTEXT* document, const TableRecord* table, std::int32_t start, std::int32_t end) {
    for (std::int32_t i = start; i < end; ++i) {
        ParRecord* par = DocPar(document, i);
        if (par->table == table) par->table = nullptr;
    }
}

// First walk: row lefts, cell counts and the paragraphs' links and numbers.
bool CountCells(RYXTEXT* document, TableRecord* table, std::int32_t start, std::int32_t end) {
    // counters[c] counts the paragraphs of cell c in the open row; RunEnd keeps every cell below
    // kMaxRowCells, so the index stays in range.
    std::unique_ptr<std::int32_t[]> counters(new (std::nothrow) std::int32_t[kMaxRowCells]());
    if (!counters) return false;
    // row -1 means no row is open yet, so the first call of finishRow does nothing.
    std::int32_t row = -1;
    std::int32_t lastCell = 0;
    // Closes the open row. Its cell count is the last paragraph's cell plus one, since cells only
    // grow within a row: cells 0, 0, 1 give cellsPerRow 2 with parCount 2 and 1. The counters used
    // are zeroed for the next row, and cell arrays allocated before a later failure stay on the
    // record for TableFreeArrays.
    auto finishRow = [&]() {
        if (row < 0) return true;
        table->cellsPerRow[row] = lastCell + 1;
        table->cells[row] = new (std::nothrow) TableCell[static_cast<std::size_t>(lastCell) + 1];
        if (table->cells[row] == nullptr) return false;
        for (std::int32_t c = 0; c <= lastCell; ++c) table->cells[row][c].parCount = counters[c];
        std::fill_n(counters.get(), lastCell + 1, 0);
        return true;
    };
    for (std::int32_t i = start; i < end; ++i) {
        ParRecord* par = DocPar(document, i);
        if (par->row != row) {
            if (!finishRow()) return false;
            row = par->row;
            // Rows run 0, 1, 2 without gaps, so row stays below the count TableAllocRows got from
            // the last paragraph's row; the row's left comes from its first paragraph.
            table->rowLeft[row] = par->carriedRowLeft;
            table->rowHeight[row] = 0;
        }
        lastCell = par->cell;
        par->table = table;
        // parInCell numbers the paragraphs of each cell from 0 in document order.
        par->parInCell = counters[par->cell]++;
    }
    // The last row has no following row change to close it.
    return finishRow();
}

// Reads cells[].parCount, parInCell, rows and cellsPerRow, so it runs only after CountCells. The
// first test catches sides lying on the table's edge, the second sides inside it and
// kRowBorderInside; flags only accumulate over the table's paragraphs, and one paragraph can set
// both.
void NoteBorders(TableRecord* table, const ParRecord* par) {
    const TableCell& cell = table->cells[par->row][par->cell];
    const bool firstRow = par->row == 0;
    const bool lastRow = par->row == table->rows - 1;
    const bool firstCell = par->cell == 0;
    const bool lastCell = par->cell == table->cellsPerRow[par->row] - 1;
    const bool firstInCell = par->parInCell == 0;
    const bool lastInCell = par->parInCell == cell.parCount - 1;
    const std::int32_t bits = par->cellBorders;
    if (((bits & kCellBorderTop) && firstInCell && firstRow) || ((bits & kCellBorderLeft) && firstCell) ||
        ((bits & kCellBorderBottom) && lastInCell && lastRow) || ((bits & kCellBorderRight) && lastCell)) {
        table->borderFlags |= kTableOuterBorder;
    }
    if (((bits & kCellBorderTop) && !firstInCell && !firstRow) || ((bits & kCellBorderLeft) && !firstCell) ||
        ((bits & kCellBorderBottom) && !lastRow) || ((bits & kCellBorderRight) && !lastCell) ||
        (bits & kRowBorderInside) != 0) {
        table->borderFlags |= kTableInnerBorder;
    }
}

// Second walk: row heights, indents relative to the cell with the cell inset, border flags.
bool SettleGeometry(RYXTEXT* document, TableRecord* table, std::int32_t start, std::int32_t end) {
    bool raggedLeft = false;
    // table->left starts at row 0's left and ends at the smallest row left; raggedLeft turns true
    // once any row's left differs from row 0's, since left only changes after such a difference.
    table->left = table->rowLeft[0];
    for (std::int32_t i = start; i < end; ++i) {
        ParRecord* par = DocPar(document, i);
        // A nonzero carried height on any paragraph of the row sets that row's height, a later one
        // overriding an earlier one; it is zeroed so that TableRelink does not apply it again.
        if (par->carriedRowHeight != 0) {
            table->rowHeight[par->row] = par->carriedRowHeight;
            par->carriedRowHeight = 0;
        }
        if (par->cell == 0) {
            const std::int32_t rowLeft = table->rowLeft[par->row];
            // Cell 0 indents were absolute and become relative to the row's left, which
            // ParLeaveCell adds back when the paragraph leaves the table.
            par->cellLeftIndent -= rowLeft;
            if (rowLeft != table->left) raggedLeft = true;
            table->left = std::min(table->left, rowLeft);
        }
        // An indent below kMinLeftIndent is raised to it; then every indent gains kCellInset while
        // the width loses the same amount.
        par->cellLeftIndent = std::max(par->cellLeftIndent, kMinLeftIndent) + kCellInset;
        par->width -= kCellInset;
        // A negative right padding is folded into the width: width 480 with padding -20 becomes
        // width 460 with padding 0.
        if (par->rightPadding < 0) {
            par->width += par->rightPadding;
            par->rightPadding = 0;
        }
        NoteBorders(table, par);
    }
    return raggedLeft;
}

// A ragged table, whose rows start or end at different x, has no outer border.
bool RaggedRight(RYXTEXT* document, const TableRecord* table, std::int32_t start, std::int32_t end) {
    bool seen = false;
    std::int32_t right = 0;
    for (std::int32_t i = start; i < end; ++i) {
        const ParRecord* par = DocPar(document, i);
        // Only paragraphs of each row's last cell are compared, every one of them, not one per
        // row. Example: edges 600, 600, 610 return true at the third.
        if (par->cell != table->cellsPerRow[par->row] - 1) continue;
        const std::int32_t edge = par->left + par->width + par->rightPadding;
        if (seen && edge != right) return true;
        right = edge;
        seen = true;
    }
    return false;
}

}  // namespace

// Expects a record with no arrays. Slots are zeroed, so unset cell pointers are null when freed,
// and at least one slot is allocated even for zero rows. On any failure everything is freed and
// rows ends at 0.
bool TableAllocRows(TableRecord* table, std::int32_t rows) {
    const auto n = static_cast<std::size_t>(std::max(rows, 1));
    table->cellsPerRow = new (std::nothrow) std::int32_t[n]();
    table->rowLeft = new (std::nothrow) std::int32_t[n]();
    table->rowHeight = new (std::nothrow) std::int32_t[n]();
    table->cells = new (std::nothrow) TableCell*[n]();
    if (!table->cellsPerRow || !table->rowLeft || !table->rowHeight || !table->cells) {
        TableFreeArrays(table);
        return false;
    }
    table->rows = rows;
    return true;
}

// Frees each row's cell array below rows before the arrays themselves, then nulls them and zeroes
// rows, so a second call does nothing.
void TableFreeArrays(TableRecord* table) {
    if (table->cells != nullptr) {
        for (std::int32_t r = 0; r < table->rows; ++r) delete[] table->cells[r];
    }
    delete[] table->cells;
    delete[] table->cellsPerRow;
    delete[] table->rowLeft;
    delete[] table->rowHeight;
    table->cells = nullptr;
    table->cellsPerRow = nullptr;
    table->rowLeft = nullptr;
    table->rowHeight = nullptr;
    table->rows = 0;
}

// The cell array's ownership passes to the target; the source slot is nulled so freeing the source
// record does not free it.
void TableMoveRow(TableRecord* to, std::int32_t toRow, TableRecord* from, std::int32_t fromRow) {
    to->cellsPerRow[toRow] = from->cellsPerRow[fromRow];
    to->rowLeft[toRow] = from->rowLeft[fromRow];
    to->rowHeight[toRow] = from->rowHeight[fromRow];
    to->cells[toRow] = from->cells[fromRow];
    from->cells[fromRow] = nullptr;
}

// The table's own arrays are freed first, together with the row cell arrays not moved out by
// TableMoveRow; rows is then reset to an empty record, so the taken arrays belong to table alone.
void TableTakeRows(TableRecord* table, TableRecord* rows) {
    TableFreeArrays(table);
    table->rows = rows->rows;
    table->cellsPerRow = rows->cellsPerRow;
    table->rowLeft = rows->rowLeft;
    table->rowHeight = rows->rowHeight;
    table->cells = rows->cells;
    *rows = TableRecord{};
}

// Returns nullptr only when the record cannot be allocated. Each refusal returns a record whose
// status names it, or one with no rows when the first paragraph is already linked; otherwise the
// run from index is linked, counted and settled.
TableRecord* TableRecordFromPars(RYXTEXT* document, std::int32_t index) {
    auto* table = new (std::nothrow) TableRecord{};
    if (table == nullptr) return nullptr;
    table->document = document;
    if (index < 0 || index >= document->parCount) {
        table->status = kTableOutside;
        return table;
    }
    const ParRecord* first = DocPar(document, index);
    if (first->tableId == -1 || first->row != 0 || first->cell != 0) {
        table->status = kTableNotFirst;
        return table;
    }
    if (first->table != nullptr) return table;
    const std::int32_t end = RunEnd(document, index);
    // Rows are counted from the last paragraph's row, as they start at 0 without gaps. CountCells
    // runs only after allocation succeeds, and either failure leaves no paragraph linked and no
    // arrays.
    if (!TableAllocRows(table, DocPar(document, end - 1)->row + 1) ||
        !CountCells(document, table, index, end)) {
        ClearLinks(document, table, index, end);
        TableFreeArrays(table);
        table->status = kTableNoMemory;
        return table;
    }
    table->firstPar = index;
    table->parCount = end - index;
    // Geometry needs the counts from CountCells; raggedLeft is taken before layout, while
    // RaggedRight reads left and width as TableLayoutRows leaves them.
    const bool raggedLeft = SettleGeometry(document, table, index, end);
    TableLayoutRows(document, index, end - index);
    if (raggedLeft || RaggedRight(document, table, index, end)) table->borderFlags &= ~kTableOuterBorder;
    return table;
}

// Walks forward from the table's first paragraph only while paragraphs link to it, giving each its
// unlinked geometry back; nothing happens when none links to it.
void TableUnlinkPars(TableRecord* table) {
    const std::int32_t first = TableFirstPar(table);
    if (first < 0) return;
    RYXTEXT* document = table->document;
    for (std::int32_t i = first; i < document->parCount; ++i) {
        ParRecord* par = DocPar(document, i);
        if (par->table != table) break;
        ParLeaveCell(par, table);
        par->table = nullptr;
    }
}

// Removes the cell inset and, for cell 0, makes the relative indent absolute again. Example: with
// row left 100 and indent 30 + kCellInset, leaving gives indent 130 and carriedRowLeft 100;
// ParEnterCell then gives 130 + kCellInset - 100, the same indent again.
void ParLeaveCell(ParRecord* par, const TableRecord* table) {
    par->left -= kCellInset;
    par->cellLeftIndent -= kCellInset;
    par->width += kCellInset;
    if (par->cell == 0 && par->row >= 0 && par->row < table->rows) {
        par->carriedRowLeft = table->rowLeft[par->row];
        par->cellLeftIndent += par->carriedRowLeft;
    }
}

void ParEnterCell(ParRecord* par) {
    par->cellLeftIndent += kCellInset - par->carriedRowLeft;
    par->carriedRowLeft = 0;
}

// Unlinks paragraphs only for a built table that has some, then frees the arrays; the record
// itself stays for the caller.
void TableRecordDestroy(TableRecord* table) {
    if (table->status == kTableBuilt && table->parCount > 0) TableUnlinkPars(table);
    TableFreeArrays(table);
}

// Accepts nullptr and does nothing for it.
void TableRecordFree(TableRecord* table) {
    if (table == nullptr) return;
    TableRecordDestroy(table);
    delete table;
}

// The cached index is trusted only when that paragraph links to this table and its predecessor
// does not, or it is paragraph 0. Otherwise, as after paragraphs were inserted in front, a scan
// from 0 finds and caches the first linked paragraph; -1 when none links.
std::int32_t TableFirstPar(TableRecord* table) {
    const RYXTEXT* document = table->document;
    const std::int32_t known = table->firstPar;
    if (known >= 0 && known < document->parCount && DocPar(document, known)->table == table &&
        (known == 0 || DocPar(document, known - 1)->table != table)) {
        return known;
    }
    for (std::int32_t i = 0; i < document->parCount; ++i) {
        if (DocPar(document, i)->table == table) return table->firstPar = i;
    }
    return -1;
}

namespace {

// An unlinked paragraph that carries the marks of a linked one: a paragraph of that cell put back
// by undo or unfolding.
bool SameCell(const ParRecord* loose, const ParRecord* linked) {
    return loose->table == nullptr && loose->tableId == linked->tableId && loose->row == linked->row &&
           loose->cell == linked->cell;
}

// Links an unlinked paragraph into the cell of a linked one, with that cell's geometry.
void LinkAs(TableRecord* table, ParRecord* loose, const ParRecord* linked) {
    loose->table = table;
    loose->width = linked->width;
    loose->rightPadding = linked->rightPadding;
    loose->cellBorders = linked->cellBorders;
    ParEnterCell(loose);
    // ParEnterCell runs first because it changes the loose indent. Example: a linked left of 150
    // with indent 40 puts the cell edge at 110, so a loose indent of 25 gives left 135.
    loose->left = linked->left - linked->cellLeftIndent + loose->cellLeftIndent;  // the cell's edge
}

// Counts the paragraph into the linked paragraph's cell and into the table; parInCell is left for
// the caller to set or renumber.
void Adopt(TableRecord* table, ParRecord* loose, const ParRecord* linked) {
    LinkAs(table, loose, linked);
    ++TableCellOf(linked)->parCount;
    ++table->parCount;
}

}  // namespace

void TableAfterParSplit(RYXTEXT* document, std::int32_t index) {
    // Acts only when the paragraph at index is neither linked nor marked and the next one sits in
    // a cell; the split-off paragraph then takes the next one's place in that cell.
    if (index < 0 || index + 1 >= document->parCount) return;
    ParRecord* par = DocPar(document, index);
    const ParRecord* next = DocPar(document, index + 1);
    if (par->table != nullptr || par->tableId >= 0 || next->table == nullptr || TableCellOf(next) == nullptr)
        return;
    par->tableId = next->tableId;
    par->row = next->row;
    par->cell = next->cell;
    par->parInCell = next->parInCell;
    Adopt(next->table, par, next);
    // The paragraphs behind it in the same cell move down one place: parInCell 0, 1 become 1, 2,
    // with the new paragraph at 0.
    for (std::int32_t i = index + 1; i < document->parCount; ++i) {
        ParRecord* member = DocPar(document, i);
        if (member->table != par->table || member->row != par->row || member->cell != par->cell) break;
        ++member->parInCell;
    }
}

namespace {

// Unlinked paragraphs among the table's own or behind it go back into the cell whose marks they
// carry when that cell's paragraphs stand in front of them. Behind a table whose last cell is its
// first, the marks cannot tell that cell from the first cell of a new table: those are left to be
// built as they stand.
void AdoptOwnMarks(TableRecord* table) {
    RYXTEXT* document = table->document;
    const std::int32_t first = TableFirstPar(table);
    if (first < 0) return;
    // Each paragraph not linked to the table starts a run of unlinked marked paragraphs, which may
    // be empty.
    for (std::int32_t i = first + 1; i < document->parCount; ++i) {
        if (DocPar(document, i)->table == table) continue;
        std::int32_t next = i;
        while (next < document->parCount && DocPar(document, next)->table == nullptr &&
               DocPar(document, next)->tableId >= 0) {
            ++next;
        }
        // The run does not lead back into this table, so it lies behind it: only paragraphs
        // matching the cell of the paragraph before the run are adopted, and the scan ends. An
        // empty run, at an unmarked paragraph or one of another table, also ends it.
        if (next == document->parCount || DocPar(document, next)->table != table) {
            const ParRecord* last = DocPar(document, i - 1);
            if (last->table != table || (last->row == 0 && last->cell == 0)) break;
            for (; i < next && SameCell(DocPar(document, i), last); ++i)
                Adopt(table, DocPar(document, i), last);
            break;
        }
        // Inside the table a loose paragraph joins only when the one before it, possibly adopted
        // just before, is linked and has its marks, so a chain of them joins one after another;
        // TableRelink renumbers parInCell afterwards.
        for (; i < next; ++i) {
            ParRecord* loose = DocPar(document, i);
            const ParRecord* before = DocPar(document, i - 1);
            if (before->table == table && SameCell(loose, before)) Adopt(table, loose, before);
        }
    }
}

}  // namespace

// Links the unlinked marked paragraph at index and returns true; returns false when index is out
// of range, or the paragraph is linked, unmarked, or marked with a row or cell outside the table.
bool TableTakeCarried(TableRecord* table, std::int32_t index) {
    RYXTEXT* document = table->document;
    if (index < 0 || index >= document->parCount) return false;
    ParRecord* par = DocPar(document, index);
    if (par->table != nullptr || par->tableId < 0) return false;
    if (par->row < 0 || par->row >= table->rows || par->cell < 0 || par->cell >= table->cellsPerRow[par->row])
        return false;
    // Put back beside none of its own cell's paragraphs (its fold's mark was moved into another cell),
    // it goes into the cell it stands in: that of the paragraph behind it, whose start held the mark.
    const ParRecord* before = index > 0 ? DocPar(document, index - 1) : nullptr;
    const ParRecord* after = index + 1 < document->parCount ? DocPar(document, index + 1) : nullptr;
    const auto inOwnCell = [&](const ParRecord* other) {
        return other != nullptr && other->table == table && other->row == par->row &&
               other->cell == par->cell;
    };
    // The following neighbour is preferred as host, then the preceding one.
    const ParRecord* host = after != nullptr && after->table == table     ? after
                            : before != nullptr && before->table == table ? before
                                                                          : nullptr;
    if (host != nullptr && !inOwnCell(before) && !inOwnCell(after)) {
        par->tableId = host->tableId;
        par->row = host->row;
        par->cell = host->cell;
        Adopt(table, par, host);
        return true;
    }
    // Otherwise the paragraph joins the cell its marks name; parInCell is not set here.
    par->table = table;
    // A fragment keeps the indents as an unlinked paragraph has them; linking gives the inset back.
    par->left += kCellInset;
    ParEnterCell(par);
    par->width -= kCellInset;
    ++table->cells[par->row][par->cell].parCount;
    ++table->parCount;
    return true;
}

void TableRelink(TableRecord* table) {
    RYXTEXT* document = table->document;
    // Runs first, so paragraphs carrying their own cell's marks are counted into that cell before
    // the counts are walked.
    AdoptOwnMarks(table);
    std::int32_t index = TableFirstPar(table);
    if (index < 0) return;
    for (std::int32_t r = 0; r < table->rows; ++r) {
        for (std::int32_t c = 0; c < table->cellsPerRow[r]; ++c) {
            TableCell& cell = table->cells[r][c];
            // Each cell is expected to hold its parCount consecutive paragraphs starting at index.
            std::int32_t end = std::min(index + cell.parCount, document->parCount);
            for (std::int32_t i = index; i < end; ++i) {
                ParRecord* par = DocPar(document, i);
                if (par->table == nullptr) {
                    // A run of unlinked paragraphs inside the span joins the current cell with the
                    // marks of the linked paragraph after it. Example: a cell of 2 at paragraph
                    // 10, with 11 unlinked and 12 linked, gets parCount 3 and ends at 13.
                    std::int32_t next = i;
                    while (next < document->parCount && DocPar(document, next)->table == nullptr) ++next;
                    if (next == document->parCount || DocPar(document, next)->table != table) {
                        end = i;  // they belong to no cell of this table
                        break;
                    }
                    const ParRecord* mark = DocPar(document, next);
                    const std::int32_t joined = next - i;
                    cell.parCount += joined;
                    table->parCount += joined;
                    end = std::min(end + joined, document->parCount);
                    for (std::int32_t j = i; j < next; ++j) {
                        ParRecord* loose = DocPar(document, j);
                        loose->tableId = mark->tableId;
                        loose->row = mark->row;
                        loose->cell = mark->cell;
                        LinkAs(table, loose, mark);
                    }
                }
                if (par->carriedRowHeight != 0) {
                    table->rowHeight[r] = par->carriedRowHeight;
                    par->carriedRowHeight = 0;
                }
            }
            // Renumbers parInCell from 0 over the cell's span, giving adopted and joined
            // paragraphs their places.
            for (std::int32_t i = index; i < end; ++i) DocPar(document, i)->parInCell = i - index;
            index = end;
        }
    }
}

std::int32_t TablesBuild(RYXTEXT* document, std::int32_t start, std::int32_t count, int relayout) {
    if (start < 0) start = 0;
    if (start >= document->parCount) return start;
    // A negative or too large count means through the last paragraph.
    if (count < 0 || count > document->parCount - start) count = document->parCount - start;
    // While tableStatus is 0 no table is built.
    if (document->tableStatus == 0) return start;
    // Only a pass over the whole document may clear tablesPresent; the first marked paragraph sets
    // it again.
    if (start == 0 && count == document->parCount) document->tablesPresent = 0;
    const std::int32_t end = start + count;
    // Paragraphs put back inside a table belong to it: the table is relinked from its start.
    std::int32_t from = start;
    if (from > 0 && DocPar(document, from - 1)->table != nullptr)
        from = std::max(TableFirstPar(DocPar(document, from - 1)->table), 0);
    for (std::int32_t i = from; i < end;) {
        ParRecord* par = DocPar(document, i);
        if (par->tableId < 0) {
            ++i;
            continue;
        }
        document->tablesPresent = 1;
        TableRecord* table = par->table;
        if (table != nullptr) {
            TableRelink(table);
        } else {
            table = TableRecordFromPars(document, i);
            // rows 0 also catches the record returned for an already linked first paragraph.
            if (table == nullptr || table->status != kTableBuilt || table->rows == 0) {
                delete table;  // refused before anything was allocated or linked
                ++i;
                continue;
            }
        }
        // Resumes past the table: a table at 4 with 6 paragraphs resumes at 10; i + 1 keeps the
        // walk moving when no paragraph links to it.
        i = std::max(i + 1, TableFirstPar(table) + table->parCount);
    }
    // Layout covers the range asked for, not the widened one.
    if (relayout) TableLayoutRows(document, start, count);
    return start;
}

std::int32_t TablesRelease(RYXTEXT* document, std::int32_t start, std::int32_t count, int relayout) {
    if (start < 0) start = 0;
    if (count < 0 || count > document->parCount - start) count = std::max(document->parCount - start, 0);
    const std::int32_t end = start + count;
    for (std::int32_t i = start; i < end;) {
        TableRecord* table = DocPar(document, i)->table;
        // Only tables whose first paragraph lies in the range are freed.
        if (table == nullptr || TableFirstPar(table) != i) {
            ++i;
            continue;
        }
        const std::int32_t tableEnd = i + table->parCount;
        // A table that runs past the range ends the walk, leaving it and any later ones linked.
        if (tableEnd > end) break;
        TableRecordFree(table);
        i = tableEnd;
    }
    // Recomputed over the whole document, since tables outside the range may remain.
    document->tablesPresent = 0;
    for (std::int32_t i = 0; i < document->parCount; ++i) {
        if (DocPar(document, i)->table != nullptr) {
            document->tablesPresent = 1;
            break;
        }
    }
    return relayout ? TableLayoutRows(document, start, count) : 0;
}

std::int16_t TableSetStatus(RYXTEXT* document, std::int32_t value) {
    const auto previous = static_cast<std::int16_t>(document->tableStatus);
    // A negative value only reports the current status.
    if (value < 0) return previous;
    // The status is stored first because TablesBuild does nothing while it is 0.
    document->tableStatus = value;
    if (value != 0) {
        TablesBuild(document, 0, -1, 0);
    } else {
        TablesRelease(document, 0, -1, 0);
    }
    return previous;
}
