#pragma once
// Edits over a block of cells, shared by the control's methods, its keys and its dialogs: styles,
// protection, clearing, inserting and deleting. Failures throw WorkbookError with the texts the
// host compares.
#include <functional>

#include "platform/workbook/model/workbook.h"

namespace workbook {

// The style a cell shows: its own, or its column's when the cell does not exist.
StyleId EffectiveStyleId(const Sheet& sheet, int row, int col);
const Style& EffectiveStyle(const Workbook& book, const Sheet& sheet, int row, int col);

// Changes the style of every cell of the block. A block of whole columns changes the columns'
// styles and their existing cells, so no empty cell is made for it.
void ChangeStyles(Workbook& book, int sheetIndex, const RangeAddress& block,
                  const std::function<void(Style&)>& change);

// With protection on, refuses with "Locked cells cannot be changed" when a cell of the block is locked.
void CheckUnlocked(const Workbook& book, int sheetIndex, const RangeAddress& block);

enum class ClearKind { Contents = 0, All = 3 };
void ClearBlock(Workbook& book, int sheetIndex, const RangeAddress& block, ClearKind kind);

// 1 cells, 3 whole rows of the block, 4 whole columns; anything else is "Invalid Argument".
void InsertByKind(Workbook& book, int sheetIndex, const RangeAddress& block, int kind);
void DeleteByKind(Workbook& book, int sheetIndex, const RangeAddress& block, int kind);

// Whole rows or columns reach past the last row or column; this keeps them on the sheet.
RangeAddress ClampToSheet(RangeAddress block);
bool IsWholeColumns(const RangeAddress& block);

}  // namespace workbook
