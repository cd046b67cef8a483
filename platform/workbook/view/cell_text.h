#pragma once
// The text a cell shows in the grid, in the clipboard's text and through the Text property.
#include <string>

#include "platform/workbook/model/workbook.h"

namespace workbook {

// As its number format shows the value, whatever the column width.
std::string ShownText(const Workbook& book, const Cell& cell);
// Numbers right, text left, booleans and errors centred, unless the style says otherwise.
HorizontalAlignment ShownAlignment(const Style& style, const Value& value);

}  // namespace workbook
