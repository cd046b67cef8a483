// Helpers shared by the table operations.
#pragma once

#include <cstdint>

struct CallContext;
struct ParRecord;
struct TableRecord;

// Gives a paragraph the width that a cell of `cellWidth` pixels leaves it.
void ParFitCell(ParRecord* par, std::int32_t cellWidth);
// What a table operation did to the undo stack.
enum class TableUndo {
    Kept,     // no paragraph moved: the steps stay valid
    Own,      // the operation recorded its own step, with its end
    Cleared,  // paragraphs came or went without a step: the older steps' places are void
};

// Build, layout and repaint after a structure change; with `moveCursor` the cursor goes to offset 0
// of paragraph `at`. No older undo step is ever stretched over the change: undoing one would remove
// text it never inserted, so without a step of its own the stack is emptied.
void TableFinishEdit(CallContext* context, std::int32_t at, bool moveCursor, TableUndo undo);
// Records the undo step of an operation that replaces paragraphs first..end-1 (none when equal)
// with what it makes: true when a step was recorded.
bool TableRecordUndo(CallContext* context, std::int32_t first, std::int32_t end);
// Ends the step just recorded after the paragraphs the operation left in place of the old ones.
void TableEndUndo(CallContext* context, std::int32_t first, std::int32_t count);
// Removes cells first..last of a row with their paragraphs: 0 or -1 (nothing changed).
std::int16_t TableRemoveCells(TableRecord* table, std::int32_t row, std::int32_t first, std::int32_t last);
// Deletes a whole table's paragraphs as one undoable step and frees its record; answers the index
// where the table stood.
std::int32_t TableDeleteWhole(CallContext* context, TableRecord* table);
// Marks a paragraph as cell (row, cell) of the table, first in its cell.
void ParPlaceInCell(ParRecord* par, TableRecord* table, std::int32_t row, std::int32_t cell);
