/*
 * Converts formula references into plain ranges and renders 0-based rows and columns as user text,
 * with column letters and 1-based row numbers.
 */
#include "platform/workbook/formula/reference.h"

namespace workbook {

RangeAddress RefRange(const Ref& ref, SheetId host) {
    // A sheet of 0 takes the host sheet. A Cell copies its first corner into the second, so its
    // row2 and col2 fields are ignored.
    RangeAddress r{ref.sheet ? ref.sheet : host, ref.row1, ref.col1, ref.row2, ref.col2};
    if (ref.kind == RefKind::Cell) {
        r.row2 = r.row1;
        r.col2 = r.col1;
    }
    return r;
}

std::string ColumnName(int col) {
    std::string name;
    // At most two letters: 27 gives 27/26 = 1 ('A') then 27%26 = 1 ('B'), so "AB"; 255 gives "IV".
    if (col >= 26) name += static_cast<char>('A' + col / 26 - 1);
    name += static_cast<char>('A' + col % 26);
    return name;
}

std::string ColumnText(int col, bool absolute) {
    std::string text = absolute ? "$" : "";
    return text.append(ColumnName(col));
}

std::string RowText(int row, bool absolute) {
    std::string text = absolute ? "$" : "";
    return text.append(std::to_string(row + 1));
}

std::string CellText(int row, int col, bool absRow, bool absCol) {
    return ColumnText(col, absCol).append(RowText(row, absRow));
}

std::string RangeText(const RangeAddress& r, bool absolute) {
    // All rows but not all columns prints as columns. A range covering the whole sheet falls to
    // the next test and prints as rows, "1:65536".
    if (r.row1 == 0 && r.row2 == kMaxRows - 1 && !(r.col1 == 0 && r.col2 == kMaxColumns - 1))
        return ColumnText(r.col1, absolute).append(":").append(ColumnText(r.col2, absolute));
    if (r.col1 == 0 && r.col2 == kMaxColumns - 1)
        return RowText(r.row1, absolute).append(":").append(RowText(r.row2, absolute));
    std::string text = CellText(r.row1, r.col1, absolute, absolute);
    if (!r.IsSingleCell()) text.append(":").append(CellText(r.row2, r.col2, absolute, absolute));
    return text;
}

}  // namespace workbook
