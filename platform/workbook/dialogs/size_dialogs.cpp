// Column width (with hide) and row height of the selection.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <cmath>

#include "platform/workbook/dialogs/dialog_form.h"
#include "platform/workbook/dialogs/dialogs.h"
#include "platform/workbook/view/range_edit.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {

// The dialog is seeded from the first column of the clamped selection, and the values are applied
// to every column from col1 to col2.
bool RunColumnWidthDialog(TF1Book& book) {
    const RangeAddress block = ClampToSheet(book.SelectionBlock());
    const ColumnInfo& first = book.Book().ActiveSheet().columns[block.col1];
    DialogForm form(&book, "Column Width", "columnWidthDialog");
    auto* width = form.Add("&Column width:", new QDoubleSpinBox, "width");
    width->setRange(0, 255);
    width->setDecimals(2);
    // Widths are stored in 1/256 units: a stored 2158 shows as 8.43, and entering 8.43 stores
    // lround(2158.08) = 2158.
    width->setValue(first.width / 256.0);
    auto* hide = form.Add(QString(), new QCheckBox("&Hide"), "hide");
    hide->setChecked(first.hidden);
    if (form.exec() != QDialog::Accepted) return false;
    // Hiding always works, protected or not; a width of 0 hides as well.
    book.UserEdit([&] {
        Sheet& sheet = book.Book().ActiveSheet();
        for (int col = block.col1; col <= block.col2; ++col) {
            sheet.columns[col].width = static_cast<int>(std::lround(width->value() * 256));
            // The width is stored even when the column ends up hidden, so unhiding restores the
            // entered width.
            sheet.columns[col].hidden = hide->isChecked() || width->value() == 0;
        }
    });
    return true;
}

// Heights are kept in twips, which is points × 20: 15 points becomes 300. The dialog is seeded
// from the first row of the selection.
bool RunRowHeightDialog(TF1Book& book) {
    const RangeAddress block = ClampToSheet(book.SelectionBlock());
    DialogForm form(&book, "Row Height", "rowHeightDialog");
    auto* height = form.Add("&Row height (points):", new QDoubleSpinBox, "height");
    height->setRange(0, 409);
    height->setDecimals(2);
    height->setValue(book.Book().ActiveSheet().RowHeight(block.row1) / 20.0);
    if (form.exec() != QDialog::Accepted) return false;
    book.UserEdit([&] {
        Sheet& sheet = book.Book().ActiveSheet();
        const int twips = static_cast<int>(std::lround(height->value() * 20));
        for (int row = block.row1; row <= block.row2; ++row) {
            // A row set to the default height is removed from rowHeights rather than stored. The
            // map therefore holds an entry only for rows set to another height here.
            if (twips == kDefaultRowHeight)
                sheet.rowHeights.erase(row);
            else
                sheet.rowHeights[row] = twips;
        }
    });
    return true;
}

}  // namespace workbook
