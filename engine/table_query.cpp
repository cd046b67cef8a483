// Hit testing inside tables, the table frames, and the small table queries of the writer, the
// cursor movement and the paragraph formats.
#include <algorithm>

#include "engine/document.h"
#include "engine/gdi_safe.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"
#include "platform/win/gdi.h"
#include "render/border_draw.h"

namespace {

// The paragraphs a unit covers, inclusive at both ends, and its pixel rows, also inclusive.
struct Span {
    std::int32_t first;
    std::int32_t last;
    std::int32_t top;
    std::int32_t bottom;
};

// The paragraphs and pixel rows that the unit at `index` takes: a plain paragraph or a whole table.
Span UnitAt(RYXTEXT* document, std::int32_t index) {
    ParRecord* par = DocPar(document, index);
    TableBox box;
    // A table paragraph whose bounds are known stands for its whole table, from TableFirstPar over
    // parCount paragraphs; its bottom reaches three pixels past the box, the same margin
    // TableRowAtPoint accepts. Any other paragraph, or a table without bounds, is a unit on its
    // own.
    if (par->table != nullptr && TableGetBounds(par->table, &box, -1) == 0) {
        const std::int32_t first = TableFirstPar(par->table);
        return {first, first + par->table->parCount - 1, box.top, box.top + box.height + 3};
    }
    return {index, index, par->top, par->top + par->height - 1};
}

// Turns a point in a unit into a paragraph index: a plain paragraph is itself the answer; in a
// table the offset from TableRowAtPoint is added to the first paragraph, and a negative answer
// (point outside the box) falls back to that first paragraph.
std::int32_t IntoUnit(RYXTEXT* document, std::int32_t x, std::int32_t y, const Span& unit) {
    ParRecord* par = DocPar(document, unit.first);
    if (par->table == nullptr) return unit.first;
    const std::int32_t hit = TableRowAtPoint(x, y, par->table);
    return hit < 0 ? unit.first : unit.first + hit;
}

// A linked paragraph's table, the paragraph itself and its row, gathered once for the queries
// below.
struct CellSpot {
    TableRecord* table;
    const ParRecord* par;
    std::int32_t row;
};

// False for an index outside the document or for a paragraph in no cell; each query then answers
// 0.
bool SpotOf(const RYXTEXT* document, std::int32_t index, CellSpot* spot) {
    if (index < 0 || index >= document->parCount) return false;
    const ParRecord* par = DocPar(document, index);
    if (TableCellOf(par) == nullptr) return false;
    *spot = {par->table, par, par->row};
    return true;
}

template <typename Draw>
void WithPen(win::HDC dc, int penStyle, Draw draw) {
    // The old object goes back into the device context before the pen is deleted, so the pen is
    // never deleted while it is selected.
    win::HPEN pen = win::CreatePen(penStyle, 1, win::RGB(0, 0, 0));
    win::HGDIOBJ old = SelectObjectSafe(dc, pen);
    draw();
    SelectObjectSafe(dc, old);
    DeleteObjectSafe(pen);
}

}  // namespace

std::int32_t ParAtPoint(std::int32_t x, std::int32_t y, RYXTEXT* document, std::int32_t start,
                        std::int32_t count) {
    // An empty document answers 0; otherwise start is pulled into the document and a negative or
    // too large count runs to the end, so the search range never is empty.
    if (document->parCount == 0) return 0;
    start = std::clamp(start, 0, document->parCount - 1);
    if (count < 0 || count > document->parCount - start) count = document->parCount - start;
    std::int32_t low = start;
    std::int32_t high = start + std::max(count, 1) - 1;
    while (low <= high) {
        // Binary search by y: a miss above or below jumps past the whole unit, so a table's
        // paragraphs are skipped together rather than one at a time.
        const Span unit = UnitAt(document, low + (high - low) / 2);
        if (y < unit.top) {
            high = unit.first - 1;
        } else if (y > unit.bottom) {
            low = unit.last + 1;
        } else {
            return IntoUnit(document, x, y, unit);
        }
    }
    // Between two units, or beyond the range: the unit above takes the point.
    const std::int32_t candidate = high >= start ? high : start;
    // Example: paragraphs at tops 0, 20 and 40, each 10 high, and y = 15; paragraph 1 lies below
    // (high becomes 0), paragraph 0 lies above (low becomes 1), so the loop ends with high 0 and
    // paragraph 0 answers.
    return IntoUnit(document, x, y, UnitAt(document, std::min(candidate, document->parCount - 1)));
}

std::int32_t TableRowAtPoint(std::int32_t x, std::int32_t y, TableRecord* table) {
    TableBox box;
    // -5 when the bounds are unknown or y lies outside the box and its three-pixel bottom margin.
    if (TableGetBounds(table, &box, -1) != 0 || y < box.top || y > box.top + box.height + 3) return -5;
    if (table->parCount == 1) return 0;
    std::int32_t low = 0;
    std::int32_t high = table->rows - 1;
    // Finds the last row whose first cell starts at or above y; the midpoint rounds up so that low
    // = mid always makes progress, and a y above row 0 stays in row 0.
    while (low < high) {
        const std::int32_t mid = low + (high - low + 1) / 2;
        if (table->cells[mid][0].top > y) {
            high = mid - 1;
        } else {
            low = mid;
        }
    }
    // The answer is a paragraph offset from the table's first paragraph, not a row number;
    // IntoUnit adds it to that paragraph.
    return TableCellAtPoint(x, y, table, low);
}

std::int32_t TableCellAtPoint(std::int32_t x, std::int32_t y, TableRecord* table, std::int32_t row) {
    const TableCell* cells = table->cells[row];
    // The first cell reaches from 0 and the last to the far right.
    std::int32_t low = 0;
    // The same search across the row: the last cell whose x is at or left of x.
    std::int32_t high = table->cellsPerRow[row] - 1;
    while (low < high) {
        const std::int32_t mid = low + (high - low + 1) / 2;
        if (cells[mid].x > x) {
            high = mid - 1;
        } else {
            low = mid;
        }
    }
    std::int32_t first = 0;
    std::int32_t end = 0;
    // A failed lookup or an empty cell answers offset 0, the table's first paragraph.
    if (TableGetCellPars(table, row, low, &first, &end) != 0 || first >= end) return 0;
    std::int32_t hit = first;
    // Keeps the last paragraph whose top, less its space before, is at or above y; a y above all
    // of them leaves the cell's first. Example: a table starting at paragraph 10 whose cell holds
    // 14 to 16, with y inside 15, answers 5.
    for (std::int32_t i = first; i < end; ++i) {
        const ParRecord* par = DocPar(table->document, i);
        if (par->top - par->spaceBefore <= y) hit = i;
    }
    return hit - TableFirstPar(table);
}

void DrawCellFrame(win::HDC dc, TableRecord* table, std::int32_t row, std::int32_t cell, std::int32_t xOffset,
                   std::int32_t yOffset, int penStyle) {
    // A missing table, or a row or cell outside the table, draws nothing.
    if (table == nullptr || row < 0 || row >= table->rows || cell < 0 || cell >= table->cellsPerRow[row])
        return;
    const TableCell& box = table->cells[row][cell];
    // Table coordinates become window coordinates by subtracting the scroll offsets; the frame
    // runs from two pixels above the cell's top to one pixel past its height.
    const std::int32_t left = box.x + 6 - xOffset;
    const std::int32_t right = left + box.width;
    const std::int32_t top = box.top - yOffset - 2;
    const std::int32_t bottom = box.top - yOffset + box.height + 1;
    const win::COLORREF black = win::RGB(0, 0, 0);
    // The dots keep their places in the table, whatever the scroll position or band they are drawn
    // in: down from the table's top, as text above it that grows or shrinks moves the table's
    // pixels by any number of rows, and across from the document's left.
    const std::int32_t tableTop = table->cellsPerRow[0] > 0 ? table->cells[0][0].top : box.top;
    DrawHLine(dc, left, right, top, 1, penStyle, black, -xOffset);
    DrawHLine(dc, left, right, bottom, 1, penStyle, black, -xOffset);
    DrawVLine(dc, top, bottom, left, 1, penStyle, black, tableTop - yOffset);
    DrawVLine(dc, top, bottom, right, 1, penStyle, black, tableTop - yOffset);
}

void DrawTableFrame(win::HDC dc, TableRecord* table, std::int32_t firstRow, std::int32_t lastRow,
                    std::int32_t xOffset, std::int32_t yOffset, int penStyle) {
    // Nothing is drawn for a bad row range, a first row without cells, or rows through lastRow
    // whose bounds are unknown; box then gives the frame's bottom.
    TableBox box;
    if (table == nullptr || firstRow < 0 || lastRow < firstRow || lastRow >= table->rows ||
        table->cellsPerRow[firstRow] == 0 || TableGetBounds(table, &box, lastRow + 1) != 0) {
        return;
    }
    TableBox whole;
    // The whole table's width sets the right edge, so a frame around some rows still spans the
    // full table.
    TableGetBounds(table, &whole, -1);
    const bool inner = (table->borderFlags & kTableInnerBorder) != 0;
    const TableCell& first = table->cells[firstRow][0];
    // With inner borders each side of the frame stands one pixel further out than without.
    const std::int32_t left = first.x - xOffset + (inner ? 5 : 6);
    const std::int32_t right = table->left + whole.width - xOffset + (inner ? 7 : 6);
    const std::int32_t top = first.top - yOffset - (inner ? 3 : 2);
    const std::int32_t bottom = box.top + box.height - yOffset + (inner ? 2 : 1);
    // Five points, the last repeating the first, close the rectangle.
    const win::POINT points[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    WithPen(dc, penStyle, [&] { win::Polyline(dc, points, 5); });
}

// Answers 2 for the first paragraph of its row, 1 for any other paragraph of that row, and 0 for a
// paragraph in no cell or a row whose paragraphs are not all within from up to, but not including,
// to.
int TableRowInRange(const RYXTEXT* document, std::int32_t index, std::int32_t from, std::int32_t to) {
    CellSpot spot;
    if (!SpotOf(document, index, &spot)) return 0;
    // A range that holds the whole table holds every row: the writer asks this of every paragraph,
    // and counting the cells in front of a row's paragraph would make saving a long table quadratic.
    const std::int32_t tableFirst = TableFirstPar(spot.table);
    // tableFirst >= 0 keeps a table with no paragraphs left (TableFirstPar -1) off this shortcut;
    // here a row's first paragraph is the one in cell 0 with parInCell 0.
    if (tableFirst >= from && tableFirst >= 0 && tableFirst + spot.table->parCount <= to)
        return spot.par->cell == 0 && spot.par->parInCell == 0 ? 2 : 1;
    std::int32_t first = 0;
    std::int32_t end = 0;
    if (TableGetRowPars(spot.table, spot.row, &first, &end) != 0) return 0;
    if (first < from || end > to) return 0;
    return index == first ? 2 : 1;
}

std::int32_t TableRowCellCount(const RYXTEXT* document, std::int32_t index) {
    CellSpot spot;
    return SpotOf(document, index, &spot) ? spot.table->cellsPerRow[spot.row] : 0;
}

std::int32_t TableCellRight(const RYXTEXT* document, std::int32_t index, std::int32_t cell) {
    CellSpot spot;
    // A cell outside the paragraph's row answers 0, as a paragraph in no table does.
    if (!SpotOf(document, index, &spot) || cell < 0 || cell >= spot.table->cellsPerRow[spot.row]) return 0;
    const TableCell& box = spot.table->cells[spot.row][cell];
    return box.x + box.width;
}

std::int32_t TableRowLeft(const RYXTEXT* document, std::int32_t index) {
    CellSpot spot;
    return SpotOf(document, index, &spot) ? spot.table->cells[spot.row][0].x : 0;
}

// Sides 0 to 3 are top, left, bottom and right, by the outer-edge tests below. On an outer edge of
// a table with outer borders the whole flag word answers; any other side gets 1 with inner
// borders, else 0. Example: flags 3 give 3 on row 0's top and 1 between cells; flags 1 give 0
// between cells.
int TableCellBorder(const RYXTEXT* document, std::int32_t index, std::int32_t cell, int side) {
    CellSpot spot;
    if (!SpotOf(document, index, &spot)) return 0;
    const TableRecord* table = spot.table;
    int result = 0;
    if (table->borderFlags & kTableOuterBorder) {
        const bool outer = (side == 0 && spot.row == 0) || (side == 1 && cell == 0) ||
                           (side == 2 && spot.row == table->rows - 1) ||
                           (side == 3 && cell == table->cellsPerRow[spot.row] - 1);
        if (outer) result = static_cast<int>(table->borderFlags);
    }
    if (result == 0 && (table->borderFlags & kTableInnerBorder)) result = 1;
    return result;
}

int TableParPlace(const RYXTEXT* document, std::int32_t index) {
    CellSpot spot;
    if (!SpotOf(document, index, &spot)) return 0;
    const TableRecord* table = spot.table;
    const ParRecord* par = spot.par;
    // 0 unless the paragraph is its cell's last; then 1 for a cell before the row's last, 2 at a
    // row's end, 3 at the end of the last row.
    if (par->parInCell != table->cells[par->row][par->cell].parCount - 1) return 0;
    if (par->cell != table->cellsPerRow[par->row] - 1) return 1;
    return par->row == table->rows - 1 ? 3 : 2;
}

std::int32_t TableCellIndent(const RYXTEXT* document, std::int32_t index, std::int32_t* x) {
    CellSpot spot;
    if (!SpotOf(document, index, &spot)) return 0;
    const TableCell* cells = spot.table->cells[spot.row];
    const std::int32_t cell = spot.par->cell;
    // The cell's left edge: the row's first x for cell 0, otherwise the right edge of the cell
    // before it.
    const std::int32_t edge = cell == 0 ? cells[0].x : cells[cell - 1].x + cells[cell - 1].width;
    *x -= edge + kCellInset;
    return spot.par->rightPadding;
}
