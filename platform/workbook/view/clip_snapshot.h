#pragma once
// What Copy took from the sheet: the block's cells as they were, so that a Cut, which clears them,
// still pastes them, and formulas paste with their relative references moved.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/workbook/model/workbook.h"

namespace workbook {

struct ClipItem {
    int row = 0, col = 0;  // from the block's top-left corner
    Value value;
    ExprPtr formula;  // owned copy
    StyleId style = 0;
};

struct ClipSnapshot {
    uint64_t token = 0;  // 0: nothing copied; matches the token our clipboard data carries
    CellAddress origin;
    int rows = 0, cols = 0;
    std::vector<ClipItem> items;
};

// Takes the block's cells; the token must be new for every copy.
ClipSnapshot TakeSnapshot(const Workbook& book, int sheetIndex, const RangeAddress& block, uint64_t token);
// The block as a .VTS workbook of one sheet, for other programs of ours: its cells at their own
// addresses, the block as the print area. Formulas that refer to other sheets travel as values.
std::string SnapshotFragment(const Workbook& book, int sheetIndex, const RangeAddress& block);
// A fragment read back, with its styles added to `into`. Throws WorkbookError for damaged content.
ClipSnapshot SnapshotFromFragment(Workbook& into, std::string_view fragment);

// Tab-separated shown values, rows ended by CR LF, as other programs paste them.
std::string SnapshotText(const Workbook& book, int sheetIndex, const RangeAddress& block);
// Writes the snapshot with its top-left corner at `at`; a single-cell snapshot fills the whole
// target block. Cells pushed off the sheet are dropped.
void PasteSnapshot(Workbook& book, int sheetIndex, const ClipSnapshot& clip, const RangeAddress& target);
// Pastes tab-separated text as entries from `at`.
void PasteText(Workbook& book, int sheetIndex, std::string_view text, CellAddress at);
// The block that tab-separated text fills from `at`.
RangeAddress TextBlock(std::string_view text, CellAddress at);
// The block that a paste at target fills.
RangeAddress PasteBlock(const ClipSnapshot& clip, const RangeAddress& target);

}  // namespace workbook
