// The table functions of the C interface: each resolves the control, opens a call context on it, runs
// one table operation or caret move of the engine and converts between pixels and twips.
#include <cstdint>

#include "control/ctrl_from_dispatch.h"
#include "engine/export.h"
#include "engine/font_record.h"
#include "engine/table_api.h"
#include "engine/table_ops.h"
#include "engine/table_record.h"
#include "engine/units.h"

namespace {

using i16 = std::int16_t;
using i32 = std::int32_t;

// Every export here answers this when ref does not resolve to a control.
constexpr i16 kNoControl = -1;
// The answer for an argument out of range, checked before the engine is called.
constexpr i16 kBadArgument = -2;
// The row count used by RYX_CHANGETABLEBOUND's modes -1 and -2.
constexpr i32 kAllRows = 32000;

// Wraps WithCtrlContext so that every table export shares the same fallback answer.
template <typename Body>
i16 TableCall(CtrlRef ref, Body body) {
    return WithCtrlContext<i16>(ref, kNoControl, body);
}

// Narrows to 16 bits. A null output pointer is skipped, so callers may leave out any output.
void Put16(i16* out, i32 value) {
    if (out != nullptr) *out = static_cast<i16>(value);
}
void Put32(i32* out, i32 value) {
    if (out != nullptr) *out = value;
}

// A row count applied from the selection's row when one table holds the selection.
template <typename Operation>
i16 OverRows(CtrlRef ref, i16 rows, Operation operation) {
    // When the selection lies in no table, the operation is never called. Otherwise rows is turned
    // into a last row index by TableRowsToLastRow before the operation sees it.
    return TableCall(ref, [rows, operation](CallContext* context) -> i16 {
        if (TableOfSel(context->document) == nullptr) return kTableOpNoTable;
        return operation(context, TableRowsToLastRow(context->document, rows));
    });
}

// The queries that answer two numbers and a horizontal span (pixels here, twips to the host); the outs
// are written only when the query succeeds.
using CountsAndSpanQuery = i16 (*)(RYXTEXT* document, i32* a, i32* b, i32* x1, i32* x2);
// The two counts are narrowed to 16 bits and the span is converted from pixels to twips. No output
// is touched unless the query answers kTableOpDone.
i16 CountsAndSpan(CtrlRef ref, CountsAndSpanQuery query, i16* a, i16* b, i32* x1, i32* x2) {
    return TableCall(ref, [=](CallContext* context) {
        i32 first = 0, second = 0, from = 0, to = 0;
        const i16 result = query(context->document, &first, &second, &from, &to);
        if (result != kTableOpDone) return result;
        Put16(a, first);
        Put16(b, second);
        Put32(x1, PxToTwipsX(from));
        Put32(x2, PxToTwipsX(to));
        return result;
    });
}

}  // namespace

RYX_EXPORT i16 RYX_TABLESTATUS(CtrlRef ref, i16 status) {
    return TableCall(ref,
                     [status](CallContext* context) { return TableSetStatus(context->document, status); });
}

RYX_EXPORT i16 RYX_TABLEPARAGRAPHS(CtrlRef ref, i16* row, i16* cell, i16* par) {
    // The values start as VALUE_MIXED and are written even when the call fails or the control is
    // missing. In that case the caller gets VALUE_MIXED narrowed to 16 bits.
    i32 selRow = VALUE_MIXED, selCell = VALUE_MIXED, selPar = VALUE_MIXED;
    const i16 result = TableCall(ref, [&](CallContext* context) {
        return static_cast<i16>(TableSelParagraphs(context->document, &selRow, &selCell, &selPar));
    });
    Put16(row, selRow);
    Put16(cell, selCell);
    Put16(par, selPar);
    return result;
}

RYX_EXPORT i16 RYX_TABLEROWS(CtrlRef ref) {
    return TableCall(
        ref, [](CallContext* context) { return static_cast<i16>(TableSelRowCount(context->document)); });
}

RYX_EXPORT i16 RYX_INSERTTABLE(CtrlRef ref, i16 rows, i16 cells) {
    return TableCall(ref, [rows, cells](CallContext* context) -> i16 {
        // A zero or negative size inserts nothing but still reports success; the test expects 0
        // for 0 rows.
        if (rows < 1 || cells < 1) return kTableOpDone;
        return TableInsert(context, rows, cells);
    });
}

RYX_EXPORT i16 RYX_CONVERTTOTABLE(CtrlRef ref) {
    return TableCall(ref, [](CallContext* context) { return TableConvertSel(context); });
}

RYX_EXPORT i16 RYX_TABLEBORDER(CtrlRef ref, i16 flags) {
    return TableCall(ref, [flags](CallContext* context) -> i16 {
        // With no table at the selection the answer is VALUE_MIXED. A negative flags value only
        // reads the border, and any other value sets it.
        if (TableOfSel(context->document) == nullptr) return VALUE_MIXED;
        if (flags < 0) return static_cast<i16>(TableGetBorder(context->document));
        return static_cast<i16>(TableSetBorder(context, flags));
    });
}

RYX_EXPORT i16 RYX_DELETETABLEROW(CtrlRef ref) {
    return TableCall(ref, [](CallContext* context) { return TableDeleteRows(context); });
}

RYX_EXPORT i16 RYX_DELETETABLECELL(CtrlRef ref) {
    return TableCall(ref, [](CallContext* context) { return TableDeleteCells(context); });
}

RYX_EXPORT i16 RYX_DELETETABLECOL(CtrlRef ref, i16 rows) {
    return OverRows(ref, rows,
                    [](CallContext* context, i32 lastRow) { return TableDeleteCols(context, lastRow); });
}

RYX_EXPORT i16 RYX_MERGETABLECELL(CtrlRef ref, i16 rows) {
    return OverRows(ref, rows,
                    [](CallContext* context, i32 lastRow) { return TableMergeCells(context, lastRow); });
}

RYX_EXPORT i16 RYX_SPLITTABLECELL(CtrlRef ref, i16 pieces) {
    return TableCall(ref, [pieces](CallContext* context) -> i16 {
        // A cell can only be split into two or more pieces, so 1 or less answers kBadArgument (-2
        // in the test).
        if (pieces < 2) return kBadArgument;
        TableRecord* table = nullptr;
        i32 row = 0, cell = 0;
        // Finds the table, row and cell of the selection. Any answer other than kTableOpDone is
        // passed back unchanged, for example -4 in plain text.
        const i16 located = TableLocateCell(context->document, &table, &row, &cell);
        if (located != kTableOpDone) return located;
        return TableSplitCell(context, table, row, cell, pieces);
    });
}

RYX_EXPORT i16 RYX_INSERTTABLEROW(CtrlRef ref) {
    return TableCall(ref, [](CallContext* context) -> i16 {
        TableRecord* table = nullptr;
        i32 row = 0;
        // The cell output is null because a new row needs only the row.
        const i16 located = TableLocateCell(context->document, &table, &row, nullptr);
        if (located != kTableOpDone) return located;
        return TableInsertRow(context, table, row);
    });
}

RYX_EXPORT i16 RYX_CHANGETABLEBOUND(CtrlRef ref, i16 cell, i16 rows, i32 delta) {
    return TableCall(ref, [cell, rows, delta](CallContext* context) -> i16 {
        if (cell < 0) return kBadArgument;
        TableRecord* table = nullptr;
        i32 row = 0;
        const i16 located = TableLocateCell(context->document, &table, &row, nullptr);
        if (located != kTableOpDone) return located;
        // A positive rows value counts from the caret's row. -1 means from the caret's row on, and
        // -2 means from row 0. 0 or anything below -2 is rejected.
        i32 first = row, count = rows;
        if (rows == -1) {
            count = kAllRows;
        } else if (rows == -2) {
            first = 0;
            count = kAllRows;
        } else if (rows < 1) {
            return kBadArgument;
        }
        // delta arrives in twips. When it converts to 0 pixels, success is reported without
        // calling the engine.
        const i32 pixels = TwipsToPxX(delta);
        if (pixels == 0) return kTableOpDone;
        return TableChangeBound(context, table, cell, first, count, pixels);
    });
}

RYX_EXPORT i16 RYX_GETCURCELLINFO(CtrlRef ref, i16* row, i16* cell, i32* pars, i32* x, i32* width) {
    // The outputs are written only on kTableOpDone. The horizontal position and the width are
    // converted from pixels to twips.
    return TableCall(ref, [=](CallContext* context) {
        i32 r = 0, c = 0, n = 0, at = 0, w = 0;
        const i16 result = TableCurCellInfo(context->document, &r, &c, &n, &at, &w);
        if (result != kTableOpDone) return result;
        Put16(row, r);
        Put16(cell, c);
        Put32(pars, n);
        Put32(x, PxToTwipsX(at));
        Put32(width, PxToTwipsX(w));
        return result;
    });
}

RYX_EXPORT i16 RYX_GETSELCELLSBOUNDS(CtrlRef ref, i16* firstCell, i16* endCell, i32* left, i32* right) {
    return CountsAndSpan(ref, TableSelCellsBounds, firstCell, endCell, left, right);
}

RYX_EXPORT i16 RYX_GETCURROWINFO(CtrlRef ref, i16* row, i16* cells, i32* left, i32* width) {
    return CountsAndSpan(ref, TableCurRowInfo, row, cells, left, width);
}

RYX_EXPORT i16 RYX_GETCURTABLEINFO(CtrlRef ref, i16* number, i16* rows, i32* left, i32* width) {
    return CountsAndSpan(ref, TableCurTableInfo, number, rows, left, width);
}

RYX_EXPORT i16 RYX_SETCURTABLE(CtrlRef ref, i16 number, i16 toEnd, i16 extend) {
    return TableCall(ref,
                     [=](CallContext* context) { return TableSetCurTable(context, number, toEnd, extend); });
}

RYX_EXPORT i16 RYX_SETCURTABLEROW(CtrlRef ref, i16 row, i16 mode, i16 extend) {
    return TableCall(ref, [=](CallContext* context) { return TableSetCurRow(context, row, mode, extend); });
}

RYX_EXPORT i16 RYX_SETCURTABLEROWCELL(CtrlRef ref, i16 cell, i16 toEnd, i16 extend) {
    return TableCall(ref,
                     [=](CallContext* context) { return TableSetCurRowCell(context, cell, toEnd, extend); });
}

RYX_EXPORT i16 RYX_SETCURROWH(CtrlRef ref, i16 rows, i32 height) {
    // The height is converted from twips to pixels before the engine sees it.
    return TableCall(
        ref, [=](CallContext* context) { return TableSetRowHeights(context, rows, TwipsToPxY(height)); });
}

RYX_EXPORT i16 RYX_GETCURROWH(CtrlRef ref, i32* height) {
    return TableCall(ref, [height](CallContext* context) {
        i32 pixels = 0;
        const i16 result = TableGetRowHeight(context->document, &pixels);
        // The output is written only on success, in twips.
        if (result == kTableOpDone) Put32(height, PxToTwipsY(pixels));
        return result;
    });
}
