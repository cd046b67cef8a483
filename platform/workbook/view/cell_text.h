#pragma once
// The text a cell shows in the grid, in the clipboard's text and through the Text property.
#include <string>

#include "platform/workbook/model/workbook.h"

namespace workbook {

// As its number format shows the value, whatever the column width.
std::string ShownText(const Workbook& book, const Cell& cell);
// The active sheet's entry for the edit bar and the cell editor: "=formula" or the constant, or
// nothing for a formula that a protected workbook hides.
std::string EditableEntry(const Workbook& book, int row, int col);

// Numbers right, text left, booleans and errors centred, unless the style says otherwise.
HorizontalAlignment ShownAlignment(const Style& style, const Value& value);

}  // namespace workbook
