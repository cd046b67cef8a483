// Operations that create tables and change their structure, and the selection queries they rest on.
// Every operation answers a signed 16-bit result: 0 done, or one of the codes below.
#pragma once

#include <cstdint>

struct CallContext;
struct RYXTEXT;
struct TableRecord;
struct ParRecord;

constexpr std::int16_t kTableOpDone = 0;
constexpr std::int16_t kTableOpNotFound = 1;
constexpr std::int16_t kTableOpNoMemory = -1;
constexpr std::int16_t kTableOpNoTable = -4;      // also: insertion over several paragraphs, bad conversion
constexpr std::int16_t kTableOpSpansRows = -5;    // also: a row, cell or range outside the table or document
constexpr std::int16_t kTableOpRowsDiffer = -6;   // TableLocateCell
constexpr std::int16_t kTableOpCellsDiffer = -8;  // TableLocateCell
constexpr std::int16_t kTableOpTooMany = -10;     // too many cells, or a boundary move beyond the last row
constexpr std::int16_t kTableOpTooNarrow = -12;
constexpr std::int16_t kTableOpNoRowMoved = -20;

constexpr std::int32_t kCellTextIndent = 12;  // left indent of the paragraphs that the operations make
constexpr std::int32_t kMinCellWidth = 12;    // a cell must stay wider than this

// Selection queries.
TableRecord* TableOfSel(RYXTEXT* document);
std::int32_t TableSelRow(RYXTEXT* document);
std::int32_t TableSelCol(RYXTEXT* document);
std::int32_t TableSelCellPar(RYXTEXT* document);
// The selection's table, and its row and cell for the outputs given (none: not asked, not checked).
std::int16_t TableLocateCell(RYXTEXT* document, TableRecord** table, std::int32_t* row, std::int32_t* cell);
std::int32_t TableGetBorder(RYXTEXT* document);
std::int16_t TableFindNth(RYXTEXT* document, std::int16_t n, int toEnd, std::int32_t* par,
                          std::int32_t* offset);

// Structure operations.
std::int16_t TableInsert(CallContext* context, std::int16_t rows, std::int16_t cells);
std::int16_t TableConvertSel(CallContext* context);
// Constructors: a new record that the caller owns (none when not even it could be allocated).
TableRecord* TableRecordFromText(CallContext* context, std::int32_t first, std::int32_t count);
TableRecord* TableRecordCreate(std::int32_t rows, std::int32_t cells, std::int32_t left,
                               const ParRecord* pattern, RYXTEXT* document, std::int32_t index);
std::int16_t TableInsertRow(CallContext* context, TableRecord* table, std::int32_t row);
std::int16_t TableSplitCell(CallContext* context, TableRecord* table, std::int32_t row, std::int32_t cell,
                            std::int32_t pieces);
std::int16_t TableMergeCells(CallContext* context, std::int32_t lastRow);
std::int16_t TableDeleteRows(CallContext* context);
std::int16_t TableDeleteCells(CallContext* context);
std::int16_t TableDeleteCols(CallContext* context, std::int32_t lastRow);
std::int16_t TableRemoveRows(TableRecord* table, std::int32_t firstRow, std::int32_t lastRow);
std::int32_t TableSetBorder(CallContext* context, std::int32_t flags);
std::int16_t TableChangeBound(CallContext* context, TableRecord* table, std::int32_t cell,
                              std::int32_t firstRow, std::int32_t rowCount, std::int32_t delta);
