// What the exported table functions ask of the engine: where the selection stands in its table, the
// caret moved to a table, row or cell, and row heights. Geometry is in pixels here; the exported
// functions convert to and from twips.
#pragma once

#include <cstdint>

struct CallContext;
struct RYXTEXT;
struct TextPos;

// 1 with the selection's common row, cell and paragraph in the cell (VALUE_MIXED where they differ)
// when one table holds the selection; else 0 with all three VALUE_MIXED.
int TableSelParagraphs(RYXTEXT* document, std::int32_t* row, std::int32_t* cell, std::int32_t* par);
// Rows of the selection's table, 0 without one.
std::int32_t TableSelRowCount(RYXTEXT* document);
// The last row that a row count names: n rows from the selection's row, -1 to the table's last row,
// -2 every row from row 0 (the operations take -2 as it is).
std::int32_t TableRowsToLastRow(RYXTEXT* document, std::int16_t rows);

// The cursor moves to the position: extend nonzero extends the selection from its anchor, 0
// collapses it there; the window is repainted.
void CursorMoveTo(CallContext* context, TextPos to, int extend);
// Caret moves: extend nonzero extends the selection from its anchor, 0 collapses it there.
std::int16_t TableSetCurTable(CallContext* context, std::int16_t number, int toEnd, int extend);
std::int16_t TableSetCurRow(CallContext* context, std::int16_t row, int mode, int extend);
std::int16_t TableSetCurRowCell(CallContext* context, std::int16_t cell, int toEnd, int extend);

// Row heights: 0 automatic, a positive minimum, a negative exact height.
std::int16_t TableSetRowHeights(CallContext* context, std::int16_t rows, std::int32_t height);
std::int16_t TableGetRowHeight(RYXTEXT* document, std::int32_t* height);

// The selection's cells in its row: the start's cell and x, one past the end's cell and its right edge.
std::int16_t TableSelCellsBounds(RYXTEXT* document, std::int32_t* firstCell, std::int32_t* endCell,
                                 std::int32_t* left, std::int32_t* right);
std::int16_t TableCurCellInfo(RYXTEXT* document, std::int32_t* row, std::int32_t* cell, std::int32_t* pars,
                              std::int32_t* x, std::int32_t* width);
std::int16_t TableCurRowInfo(RYXTEXT* document, std::int32_t* row, std::int32_t* cells, std::int32_t* left,
                             std::int32_t* width);
std::int16_t TableCurTableInfo(RYXTEXT* document, std::int32_t* number, std::int32_t* rows,
                               std::int32_t* left, std::int32_t* width);
