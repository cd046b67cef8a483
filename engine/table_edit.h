// Helpers shared by the table operations.
#pragma once

#include <cstdint>

struct CallContext;
struct ParRecord;
struct TableRecord;

// Gives a paragraph the width that a cell of `cellWidth` pixels leaves it.
void ParFitCell(ParRecord* par, std::int32_t cellWidth);
// Build, layout and repaint after a structure change; with `moveCursor` the cursor goes to offset 0
// of paragraph `at` and the current undo step ends there.
void TableFinishEdit(CallContext* context, std::int32_t at, bool moveCursor);
// Removes cells first..last of a row with their paragraphs: 0 or -1 (nothing changed).
std::int16_t TableRemoveCells(TableRecord* table, std::int32_t row, std::int32_t first, std::int32_t last);
// Deletes a whole table's paragraphs as one undoable step and frees its record; answers the index
// where the table stood.
std::int32_t TableDeleteWhole(CallContext* context, TableRecord* table);
// Marks a paragraph as cell (row, cell) of the table, first in its cell.
void ParPlaceInCell(ParRecord* par, TableRecord* table, std::int32_t row, std::int32_t cell);
