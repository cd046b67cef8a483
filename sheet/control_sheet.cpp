/*
 * Keeps the workbook's control sheet. It finds or appends the sheet, writes the first row of a new
 * one and hides its control columns. It also scrolls the active cell into view and matches the
 * control's errors by their message.
 */
#include "sheet/control_sheet.h"

#include "platform/win/codepage.h"
#include "platform/workbook/view/tf1book.h"

namespace sheet {

int FindUserDefinedSheet(workbook::TF1Book& spread) {
    int found = -1;
    for (int sheet = 1; sheet <= spread.NumSheets(); ++sheet) {
        spread.SetSheetNumber(sheet);
        // No early return, so a later sheet of the same name replaces an earlier match.
        if (win::CompareNoCase(spread.SheetName(sheet), kControlSheetName) == 0) found = sheet;
    }
    return found;
}

void AddUserDefinedSheet(workbook::TF1Book& spread) {
    const int remembered = spread.SheetNumber();
    spread.SetNumSheets(spread.NumSheets() + 1);
    const int added = spread.NumSheets();
    spread.SetSheetName(added, kControlSheetName);
    // The cell texts and the hidden columns act on the active sheet, so the new sheet is made
    // active first.
    spread.SetSheetNumber(added);
    spread.SetCellText(1, 1, "WizardTableName");
    spread.SetCellText(1, 2, "none");
    HideControlColumns(spread);
    spread.SetSheetNumber(remembered);
}

void HideControlColumns(workbook::TF1Book& spread) {
    spread.HideColumns(1, 2, true);
}

void ScrollSelectionHome(workbook::TF1Book& spread) {
    // Row 10 puts row 9 on top, while row 1 stays at 1, so the top row never drops to 0.
    spread.SetTopRow(spread.Row() == 1 ? 1 : spread.Row() - 1);
    spread.SetLeftCol(spread.Col() == 1 ? 1 : spread.Col() - 1);
}

bool IsControlError(const workbook::WorkbookError& error, std::string_view text) {
    return win::CompareNoCase(error.what(), text) == 0;
}

}  // namespace sheet
