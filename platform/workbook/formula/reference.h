#pragma once
// Cell and range addresses. Rows and columns are 0-based inside the component; texts show them
// 1-based with column letters, as users know them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace workbook {

using SheetId = uint32_t;  // stable for a sheet's life; 0 is "the sheet the formula lives on"

inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;
inline constexpr int kMaxSheets = 256;
inline constexpr size_t kMaxCellText = 32767;

struct CellAddress {
    int row = 0;
    int col = 0;
    bool operator==(const CellAddress&) const = default;
};

// An inclusive block of cells on one sheet.
struct RangeAddress {
    SheetId sheet = 0;
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool Contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool IsSingleCell() const { return row1 == row2 && col1 == col2; }
    bool operator==(const RangeAddress&) const = default;
};

// The form a reference was written in: A1 or A1:C5, A:C, 3:5.
enum class RefKind { Cell, Area, Columns, Rows };

// A reference as a formula holds it: corners with their $ flags. Columns and Rows keep whole
// columns or rows whatever rows or columns are inserted.
struct Ref {
    RefKind kind = RefKind::Cell;
    SheetId sheet = 0;
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool absRow1 = false, absCol1 = false, absRow2 = false, absCol2 = false;
    bool operator==(const Ref&) const = default;
};

// The block a reference covers, with the host's sheet where the reference names none.
RangeAddress RefRange(const Ref& ref, SheetId host);

std::string ColumnName(int col);  // 0 -> "A", 255 -> "IV"
// "$C" or "C"; "$3" or "3".
std::string ColumnText(int col, bool absolute);
std::string RowText(int row, bool absolute);
// "B3", "$B$3"
std::string CellText(int row, int col, bool absRow = false, bool absCol = false);
// "B3" or "B3:D10"; whole columns "A:C" and whole rows "3:5".
std::string RangeText(const RangeAddress& range, bool absolute = false);

}  // namespace workbook
