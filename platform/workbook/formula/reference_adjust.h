#pragma once
// Keeping references pointed at the same cells when rows, columns, cells or sheets move, and
// moving the relative parts of references when a formula is pasted elsewhere.
#include <optional>

#include "platform/workbook/formula/expr.h"

namespace workbook {

enum class Axis { Rows, Columns };

// count > 0 inserts count rows (or columns) before `at`; count < 0 deletes -count of them from
// `at` on. With a band (inserting or deleting cells), only what lies wholly within the band's
// columns (or rows) moves.
struct Shift {
    SheetId sheet = 0;
    Axis axis = Axis::Rows;
    int at = 0;
    int count = 0;
    int bandFirst = 0;
    int bandLast = kMaxColumns - 1;
    // The lines that come or go hold no cells (inserted ones never do): a range that only gains or
    // loses them keeps the cells it had, in their order.
    bool emptyLines = false;
};

// The range after the shift: grown or shrunk as its rows or columns move; nullopt when all of it
// was deleted.
std::optional<RangeAddress> ShiftRange(const RangeAddress& range, const Shift& shift);
// References on the shifted sheet follow their cells; wholly deleted ones become #REF!.
// host: the sheet of references without a sheet prefix; ownMove: the rows (or columns) the
// formula's own cell moves by. True when the formula may now give another value: a reference
// became #REF!, a range grew or shrank, cells moved inside a range that stayed, or a range of
// several cells moved apart from the formula (which changes the cell its row or column meets).
// A range handed straight to a function that skips empty cells and does not count positions
// (sums and counts, a lookup's table along its own direction) changes nothing by gaining or losing
// empty lines, nor by moving apart from the formula.
bool ShiftReferences(Expr& formula, const Shift& shift, SheetId host, int ownMove = 0);
// References to a deleted sheet become #REF!.
void DropSheetReferences(Expr& formula, SheetId deleted, SheetId host);
// A copy of the formula for a cell dRow rows and dCol columns away: relative rows and columns move,
// absolute ones stay; references pushed off the sheet become #REF!.
ExprPtr MoveRelative(const Expr& formula, int dRow, int dCol);

}  // namespace workbook
