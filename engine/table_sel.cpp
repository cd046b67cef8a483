// What the selection says about tables: its table, row, cell and paragraph in the cell.
#include <algorithm>

#include "engine/document.h"
#include "engine/font_record.h"
#include "engine/paragraph.h"
#include "engine/table_ops.h"
#include "engine/table_record.h"

namespace {

// The paragraphs from the selection start's to the selection end's, the end clamped to the document.
bool SelPars(const RYXTEXT* document, std::int32_t* first, std::int32_t* last) {
    if (document->parCount == 0) return false;
    *first = std::clamp(document->selStart.par, 0, document->parCount - 1);
    *last = std::clamp(document->selEnd.par, *first, document->parCount - 1);
    return true;
}

// The value a ParRecord field has in every selected paragraph, or VALUE_MIXED for an empty
// document, a selected paragraph in no table, or two values that differ. It does not check that
// the paragraphs share one table; TableLocateCell checks that first through TableOfSel.
template <typename Field>
std::int32_t CommonValue(RYXTEXT* document, Field field) {
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (!SelPars(document, &first, &last)) return VALUE_MIXED;
    const std::int32_t value = DocPar(document, first)->*field;
    for (std::int32_t i = first; i <= last; ++i) {
        const ParRecord* par = DocPar(document, i);
        if (par->table == nullptr || par->*field != value) return VALUE_MIXED;
    }
    return value;
}

}  // namespace

TableRecord* TableOfSel(RYXTEXT* document) {
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (!SelPars(document, &first, &last)) return nullptr;
    // Null when the first paragraph is in no table, and then the loop does not run; any selected
    // paragraph of another table or of none also gives null.
    TableRecord* table = DocPar(document, first)->table;
    for (std::int32_t i = first; i <= last && table != nullptr; ++i) {
        if (DocPar(document, i)->table != table) return nullptr;
    }
    return table;
}

std::int32_t TableSelRow(RYXTEXT* document) {
    return CommonValue(document, &ParRecord::row);
}

std::int32_t TableSelCol(RYXTEXT* document) {
    return CommonValue(document, &ParRecord::cell);
}

std::int32_t TableSelCellPar(RYXTEXT* document) {
    return CommonValue(document, &ParRecord::parInCell);
}

// Checks run table, row, cell in that order and the first failure returns; a mixed row or cell is
// still written out as VALUE_MIXED, and the cell output stays untouched when the row fails.
std::int16_t TableLocateCell(RYXTEXT* document, TableRecord** table, std::int32_t* row, std::int32_t* cell) {
    *table = TableOfSel(document);
    if (*table == nullptr) return kTableOpNoTable;
    if (row != nullptr) {
        *row = TableSelRow(document);
        if (*row == VALUE_MIXED) return kTableOpRowsDiffer;
    }
    if (cell != nullptr) {
        *cell = TableSelCol(document);
        if (*cell == VALUE_MIXED) return kTableOpCellsDiffer;
    }
    return kTableOpDone;
}

std::int32_t TableGetBorder(RYXTEXT* document) {
    const TableRecord* table = TableOfSel(document);
    // VALUE_MIXED when the selection lies in no single table.
    return table != nullptr ? static_cast<std::int32_t>(table->borderFlags) : VALUE_MIXED;
}

// Counts tables from the document's start, n from 0; a table begins at a paragraph with tableId >=
// 0. A built table spans its parCount paragraphs (at least one), an unbuilt one the run of
// unlinked paragraphs sharing its tableId. Example: tableIds -1, 5, 5, -1, 7 without records put n
// = 1 at paragraph 4. A negative n or one past the last table answers kTableOpNotFound.
std::int16_t TableFindNth(RYXTEXT* document, std::int16_t n, int toEnd, std::int32_t* par,
                          std::int32_t* offset) {
    std::int32_t ordinal = 0;
    for (std::int32_t i = 0; i < document->parCount;) {
        const ParRecord* first = DocPar(document, i);
        if (first->tableId < 0) {
            ++i;
            continue;
        }
        std::int32_t end = i + 1;
        if (first->table != nullptr) {
            end = i + std::max(first->table->parCount, 1);
        } else {
            while (end < document->parCount && DocPar(document, end)->table == nullptr &&
                   DocPar(document, end)->tableId == first->tableId) {
                ++end;
            }
        }
        end = std::min(end, document->parCount);
        // With toEnd the position is the end of the table's last paragraph, otherwise the start of
        // its first.
        if (ordinal == n) {
            *par = toEnd ? end - 1 : i;
            *offset = toEnd ? DocPar(document, end - 1)->length : 0;
            return kTableOpDone;
        }
        ++ordinal;
        i = end;
    }
    return kTableOpNotFound;
}
