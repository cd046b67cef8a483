/*
 * Turns a cell's value into what the views show: the formatted text, the entry the editor starts
 * from, and the alignment a General style implies.
 */
#include "platform/workbook/view/cell_text.h"

#include "platform/workbook/format/number_format.h"

namespace workbook {

std::string ShownText(const Workbook& book, const Cell& cell) {
    return FormatValue(cell.value, book.styles.Get(cell.style).numberFormat).text;
}

std::string EditableEntry(const Workbook& book, int row, int col) {
    const Cell* cell = book.ActiveSheet().cells.Find(row, col);
    // A protected workbook keeps a formula secret when its style is marked hidden, so the editor
    // gets an empty entry rather than the formula.
    if (book.protection && cell && cell->formula && book.styles.Get(cell->style).hidden) return {};
    return book.CellEntryText(book.ActiveSheetIndex(), row, col);
}

HorizontalAlignment ShownAlignment(const Style& style, const Value& value) {
    // Only a General alignment depends on the value; any explicit setting wins.
    if (style.horizontal != HorizontalAlignment::General) return style.horizontal;
    if (std::holds_alternative<double>(value)) return HorizontalAlignment::Right;
    if (std::holds_alternative<bool>(value) || IsError(value)) return HorizontalAlignment::Centre;
    return HorizontalAlignment::Left;
}

}  // namespace workbook
