// The workbook's control sheet "UserDefined" and the small sheet routines that the wizard and the
// reports share. A1 holds "WizardTableName", B1 the fill-in table's base name ("none" for no
// wizard), B2 the navigator table's base name, and from row 3 down one user-defined report a row
// (name in column A, range or defined name in column B). Columns A and B are hidden.
#pragma once

#include <string_view>

namespace workbook {
class TF1Book;
class WorkbookError;
}  // namespace workbook

namespace sheet {

inline constexpr const char* kControlSheetName = "UserDefined";
inline constexpr int kFirstReportRow = 3;

// Makes each sheet active in turn and answers the last one named "UserDefined" (without regard to
// case), or -1. The last sheet stays active: callers put back the sheet they had.
int FindUserDefinedSheet(workbook::TF1Book& spread);

// Adds the control sheet at the end with no wizard tables; the active sheet stays as it was.
void AddUserDefinedSheet(workbook::TF1Book& spread);

// Hides columns A and B of the active sheet.
void HideControlColumns(workbook::TF1Book& spread);

// Shows the active cell one row below the top and one column right of the left edge.
void ScrollSelectionHome(workbook::TF1Book& spread);

// The control's failures are told apart by their message, compared without regard to case.
bool IsControlError(const workbook::WorkbookError& error, std::string_view text);

}  // namespace sheet
