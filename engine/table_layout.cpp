// Vertical layout of paragraph ranges in which tables stand as blocks of rows, and table geometry.
#include <algorithm>

#include "engine/border.h"
#include "engine/document.h"
#include "engine/par_stack.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"

namespace {

// Vertical space between two rows of a table.
constexpr std::int32_t kRowGap = 3;
// Vertical space above a table's first row and below its last row.
constexpr std::int32_t kTableGap = 4;

// The space above a paragraph in a cell: it is stored plus one, and a stored 0 counts as none.
std::int32_t SpaceAbove(const ParRecord* par) {
    return std::max(par->spaceBefore, 1) - 1;
}

// Summed in 64 bits so that large tops and heights cannot overflow before the result is clamped.
std::int64_t BottomOf(const ParRecord* par) {
    return std::int64_t{par->top} + par->height + par->spaceAfter;
}

// A paragraph of a cell at x goes below the one before it, whose bottom is given (the cell's top
// for the first).
void PlaceInCell(ParRecord* par, std::int32_t x, ParRecord* previous, std::int64_t bottom) {
    // The paragraph sits at the cell's x plus its own indent. Its top is the bottom given, plus
    // its space above, plus the spacing its borders need against the paragraph before it.
    par->left = x + par->cellLeftIndent;
    par->top = ClampDocY(bottom + SpaceAbove(par) + BorderJoinSpacing(previous, par));
}

// The height of a cell whose last paragraph, if any, ends at the bottom given.
std::int32_t CellHeight(const TableCell* cell, ParRecord* last, std::int64_t bottom) {
    // Adds the spacing the last paragraph's border needs below it and measures from the cell's
    // top; an empty cell gets no border spacing.
    return ClampDocY(bottom + (last != nullptr ? BorderJoinSpacing(last, nullptr) : 0) - cell->top);
}

// Lays out the rows of a table from `row` on; answers the y below the table.
std::int64_t LayoutTableFrom(RYXTEXT* document, TableRecord* table, std::int32_t first, std::int32_t row,
                             std::int64_t y) {
    // Resuming inside a table adds only a row gap. Starting at row 0 adds the table gap, and when
    // the paragraph before the table has a border join, that spacing plus 2 more.
    if (row > 0) {
        y += kRowGap;
    } else {
        y += kTableGap;
        if (first > 0) {
            const std::int32_t join = BorderJoinSpacing(DocPar(document, first - 1), nullptr);
            if (join != 0) y += join + 2;
        }
    }
    // The cells' paragraphs follow one another: counted once from the first row laid out, not from
    // the table's start for every cell, which made a long table cost the square of its rows.
    std::int32_t cellFirst = first;
    // A negative first paragraph means the table's paragraphs cannot be found, so its cells get
    // geometry without any paragraphs being placed.
    const bool placed = first >= 0;
    for (std::int32_t r = 0; r < row; ++r) {
        for (std::int32_t c = 0; c < table->cellsPerRow[r]; ++c) cellFirst += table->cells[r][c].parCount;
    }
    for (std::int32_t r = row; r < table->rows; ++r) {
        std::int32_t x = table->rowLeft[r];
        for (std::int32_t c = 0; c < table->cellsPerRow[r]; ++c) {
            TableCell& cell = table->cells[r][c];
            const std::int32_t cellEnd = cellFirst + cell.parCount;
            // A cell is laid out from its paragraphs only when it has some and they all lie in the
            // document. Otherwise its record is rebuilt from the current position.
            if (placed && cellFirst < cellEnd && cellEnd <= document->parCount) {
                TableLayoutRowCells(document, cellFirst, x, ClampDocY(y));
            } else {
                cell = TableCell{cell.parCount, x, cell.width, ClampDocY(y), 0};
            }
            cellFirst = cellEnd;
            // The next cell's x follows this cell's width, which TableLayoutRowCells has just set
            // from its paragraphs' widths.
            x += cell.width;
        }
        // For example, with rows of height 20 and 30 starting at y, the first row's cells sit at
        // y+4, the second row's at y+27, and the table ends at y+61.
        y += TableRowHeight(table, r) + (r == table->rows - 1 ? kTableGap : kRowGap);
    }
    return y;
}

}  // namespace

// Null when the paragraph has no table or its row or cell lies outside the table's arrays. Callers
// use this as the test that a paragraph really sits in a cell.
TableCell* TableCellOf(const ParRecord* par) {
    const TableRecord* table = par->table;
    if (table == nullptr || par->row < 0 || par->row >= table->rows || par->cell < 0 ||
        par->cell >= table->cellsPerRow[par->row]) {
        return nullptr;
    }
    return &table->cells[par->row][par->cell];
}

// A negative count, or one too large, means the rest of the document. A start past the end answers
// the stored document height unchanged.
std::int32_t TableLayoutRows(RYXTEXT* document, std::int32_t start, std::int32_t count) {
    if (start < 0) start = 0;
    if (start >= document->parCount) return document->docHeight;
    if (count < 0 || count > document->parCount - start) count = document->parCount - start;
    std::int32_t end = start + count;
    // A start inside a table moves back to its row's first paragraph. When it already is that
    // paragraph, it moves back to the row above.
    if (const ParRecord* par = DocPar(document, start); par->table != nullptr) {
        std::int32_t rowFirst = start;
        std::int32_t rowEnd = start;
        TableGetRowPars(par->table, par->row, &rowFirst, &rowEnd);
        if (rowFirst == start && par->row > 0) TableGetRowPars(par->table, par->row - 1, &rowFirst, &rowEnd);
        start = std::max(rowFirst, 0);
    }
    // A range that ends inside a table is stretched to the table's end. A table said to run past
    // the document answers the stored height with nothing laid out.
    if (TableRecord* last = DocPar(document, end - 1)->table; last != nullptr) {
        end = TableFirstPar(last) + last->parCount;
        if (end > document->parCount) return document->docHeight;
    }
    ParStack stack = ParStackBefore(document, start);
    std::int64_t bottom = stack.bottom;
    for (std::int32_t i = start; i < end;) {
        ParRecord* par = DocPar(document, i);
        // A table is laid out as one block from the row of the paragraph reached. The walk jumps
        // past the table (at least one paragraph), and the stack is rebuilt there with its bottom
        // set to the table's bottom.
        if (TableRecord* table = par->table; table != nullptr && TableCellOf(par) != nullptr) {
            const std::int32_t first = TableFirstPar(table);
            const std::int64_t y = LayoutTableFrom(document, table, first, par->row, stack.bottom);
            i = std::max(i + 1, first + table->parCount);
            stack = ParStackBefore(document, i);
            stack.bottom = y;
            bottom = std::max(bottom, y);
        } else {
            ParStackPlace(document, &stack, i);
            bottom = std::max(bottom, stack.bottom);
            ++i;
        }
    }
    return ClampDocY(bottom);
}

// Lays out one cell starting at paragraph `index`: it sets the cell's top and x, stacks its
// paragraphs and sets the cell's width to the widest paragraph's indent, width and padding.
void TableLayoutRowCells(RYXTEXT* document, std::int32_t index, std::int32_t x, std::int32_t y) {
    TableCell* cell = TableCellOf(DocPar(document, index));
    if (cell == nullptr) return;
    cell->top = y;
    cell->x = x;
    std::int32_t width = 0;
    ParRecord* previous = nullptr;
    std::int64_t bottom = y;
    const std::int32_t end = std::min(index + cell->parCount, document->parCount);
    for (std::int32_t i = index; i < end; ++i) {
        ParRecord* par = DocPar(document, i);
        PlaceInCell(par, x, previous, bottom);
        bottom = BottomOf(par);
        width = std::max(width, par->cellLeftIndent + par->width + par->rightPadding);
        previous = par;
    }
    cell->width = width;
    cell->height = CellHeight(cell, previous, bottom);
}

// Places one paragraph below the paragraph before it in its cell, or at the cell's top. Later
// paragraphs are not moved, and only the cell's last paragraph updates the cell's height.
void TableLayoutCellPar(RYXTEXT* document, std::int32_t index) {
    ParRecord* par = DocPar(document, index);
    TableCell* cell = TableCellOf(par);
    if (cell == nullptr) return;
    ParRecord* previous = par->parInCell > 0 && index > 0 ? DocPar(document, index - 1) : nullptr;
    PlaceInCell(par, cell->x, previous, previous != nullptr ? BottomOf(previous) : cell->top);
    if (par->parInCell == cell->parCount - 1) cell->height = CellHeight(cell, par, BottomOf(par));
}

// Also writes the height into every cell of the row, so later bounds read equal heights across the
// row.
std::int32_t TableRowHeight(TableRecord* table, std::int32_t row) {
    TableCell* cells = table->cells[row];
    std::int32_t height = 0;
    for (std::int32_t c = 0; c < table->cellsPerRow[row]; ++c) height = std::max(height, cells[c].height);
    const std::int32_t fixed = table->rowHeight[row];
    // A negative fixed height is exact and a positive one is a minimum. For example, cells of 12
    // and 18 give 18 with fixed 15, and 10 with fixed -10.
    if (fixed < 0) height = -fixed;
    if (fixed > 0) height = std::max(height, fixed);
    for (std::int32_t c = 0; c < table->cellsPerRow[row]; ++c) cells[c].height = height;
    return height;
}

// Rebuilds tables from paragraph `from` on, then lays out the whole document and stores its
// height.
void TableRelayout(RYXTEXT* document, std::int32_t from) {
    TablesBuild(document, from, -1, 0);
    document->docHeight = TableLayoutRows(document, 0, -1);
}

// Answers -4 when there is no table or its first row has no cells. A row count that is out of
// range means all rows, and 0 means the first row.
int TableGetBounds(TableRecord* table, TableBox* box, std::int32_t rows) {
    if (table == nullptr || table->rows == 0 || table->cellsPerRow[0] == 0) return -4;
    if (rows < 0 || rows > table->rows) rows = table->rows;
    if (rows == 0) rows = 1;
    const TableCell& topCell = table->cells[0][0];
    const TableCell& lastRow = table->cells[rows - 1][0];
    box->left = table->left;
    box->top = topCell.top;
    // The height runs from the top of the first row to the bottom of the first cell of the last
    // row counted.
    box->height = lastRow.top + lastRow.height - topCell.top;
    // A width of -1 is unknown. Any other stored width is answered for every row count.
    if (table->width != -1) {
        box->width = table->width;
        return 0;
    }
    std::int32_t width = 0;
    for (std::int32_t r = 0; r < rows; ++r) {
        const std::int32_t n = table->cellsPerRow[r];
        if (n == 0) continue;
        const TableCell& last = table->cells[r][n - 1];
        width = std::max(width, last.x + last.width - table->left);
    }
    box->width = width;
    // Only a width measured over every row is stored for later calls.
    if (rows == table->rows) table->width = width;
    return 0;
}

// Copies the row's first cell and widens the copy to reach the right edge of the row's last cell;
// an unknown table gives -4 and a bad or empty row gives -5.
int TableGetRowBox(TableRecord* table, std::int32_t row, TableCell* cell) {
    if (table == nullptr) return -4;
    if (row < 0 || row >= table->rows || table->cellsPerRow[row] == 0) return -5;
    const TableCell* cells = table->cells[row];
    const TableCell& last = cells[table->cellsPerRow[row] - 1];
    *cell = cells[0];
    cell->width = last.x + last.width - cells[0].x;
    return 0;
}

// On failure the range is 0 to -1, which is empty. For example, with a base of 5 and rows of cell
// counts [1,2] and [1,1], row 1 cell 1 gives 9 to 10.
int TableGetCellPars(const TableRecord* table, std::int32_t row, std::int32_t cell, std::int32_t* first,
                     std::int32_t* end) {
    *first = 0;
    *end = -1;
    if (table == nullptr || row < 0 || row >= table->rows || cell < 0 || cell >= table->cellsPerRow[row])
        return -1;
    const std::int32_t base = TableFirstPar(const_cast<TableRecord*>(table));
    if (base < 0) return -1;
    std::int32_t index = base;
    for (std::int32_t r = 0; r <= row; ++r) {
        const std::int32_t cells = r == row ? cell : table->cellsPerRow[r];
        for (std::int32_t c = 0; c < cells; ++c) index += table->cells[r][c].parCount;
    }
    *first = index;
    *end = index + table->cells[row][cell].parCount;
    return 0;
}

// The first paragraph comes from cell 0 and the end from the last cell; the last cell's first
// paragraph is not used.
int TableGetRowPars(const TableRecord* table, std::int32_t row, std::int32_t* first, std::int32_t* end) {
    std::int32_t lastFirst = 0;
    if (table == nullptr || row < 0 || row >= table->rows || table->cellsPerRow[row] == 0 ||
        TableGetCellPars(table, row, 0, first, end) != 0 ||
        TableGetCellPars(table, row, table->cellsPerRow[row] - 1, &lastFirst, end) != 0) {
        *first = 0;
        *end = -1;
        return -1;
    }
    return 0;
}

// Counts paragraphs from the cell records rather than from the table's stored parCount.
std::int32_t TableParCount(const TableRecord* table) {
    std::int32_t count = 0;
    for (std::int32_t r = 0; r < table->rows; ++r) {
        for (std::int32_t c = 0; c < table->cellsPerRow[r]; ++c) count += table->cells[r][c].parCount;
    }
    return count;
}

// Numbers tables in document order. A linked table is skipped by its paragraph count, and a run of
// unlinked paragraphs with the same tableId counts as one table. The answer is -1 when the table
// is not found.
std::int32_t TableOrdinal(const TableRecord* table) {
    const RYXTEXT* document = table->document;
    std::int32_t ordinal = 0;
    for (std::int32_t i = 0; i < document->parCount;) {
        const ParRecord* par = DocPar(document, i);
        if (par->tableId < 0) {
            ++i;
            continue;
        }
        if (par->table == table) return ordinal;
        ++ordinal;
        if (par->table != nullptr) {
            i += std::max(par->table->parCount, 1);
            continue;
        }
        const std::int32_t id = par->tableId;
        while (i < document->parCount && DocPar(document, i)->table == nullptr &&
               DocPar(document, i)->tableId == id)
            ++i;
    }
    return -1;
}
