// Tables: runs of consecutive paragraphs with table marks, sharing one TableRecord that holds the
// rows, the cells and their geometry (screen pixels). The paragraphs point at the record; the
// record belongs to the table and is freed by TablesRelease alone.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct RYXTEXT;
struct ParRecord;

constexpr std::int32_t kMaxRowCells = 4096;
constexpr std::int32_t kCellInset = 8;  // a cell's text starts this far right of its edge

// Status of a table record.
constexpr std::int32_t kTableBuilt = 0;
constexpr std::int32_t kTableNoMemory = -1;
constexpr std::int32_t kTableNotFirst = -4;
constexpr std::int32_t kTableOutside = -5;

// Border flags of a table.
constexpr std::uint32_t kTableOuterBorder = 0x1;
constexpr std::uint32_t kTableInnerBorder = 0x2;

// Cell border bits of a paragraph.
constexpr std::int32_t kCellBorderTop = 0x40;
constexpr std::int32_t kCellBorderLeft = 0x80;
constexpr std::int32_t kCellBorderBottom = 0x100;
constexpr std::int32_t kCellBorderRight = 0x200;
// A row's inside horizontal and vertical borders (\trbrdrh, \trbrdrv): the table has inner borders.
constexpr std::int32_t kRowBorderInside = 0x30;

struct TableCell {
    std::int32_t parCount = 0;
    std::int32_t x = 0;
    std::int32_t width = 0;
    std::int32_t top = 0;
    std::int32_t height = 0;
};

// A table's box: left, top, width and height.
struct TableBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct TableRecord {
    std::int32_t busy = 0;  // a table operation inserts paragraphs itself
    std::int32_t left = 0;
    std::int32_t width = -1;  // cached; -1 until computed
    std::int32_t rows = 0;
    std::int32_t* cellsPerRow = nullptr;  // owned, rows entries
    std::int32_t* rowLeft = nullptr;      // owned
    std::int32_t* rowHeight = nullptr;    // owned: 0 automatic, > 0 minimum, < 0 exact
    TableCell** cells = nullptr;          // owned, each row's array owned
    RYXTEXT* document = nullptr;          // not owned
    std::int32_t firstPar = -1;
    std::int32_t parCount = 0;
    std::int32_t status = kTableBuilt;
    std::uint32_t borderFlags = 0;
};

// Building and releasing.
std::int32_t TablesBuild(RYXTEXT* document, std::int32_t start, std::int32_t count, int relayout);
std::int32_t TablesRelease(RYXTEXT* document, std::int32_t start, std::int32_t count, int relayout);
std::int16_t TableSetStatus(RYXTEXT* document, std::int32_t value);
// Constructors answer a new record (the caller owns it) or none when even that could not be
// allocated; its status tells whether it was built.
TableRecord* TableRecordFromPars(RYXTEXT* document, std::int32_t index);
void TableRecordDestroy(TableRecord* table);
// Destroys the record and frees it.
void TableRecordFree(TableRecord* table);
void TableRelink(TableRecord* table);
// Links an unlinked paragraph put back from a fragment into the table, in the cell its marks name and
// counted there (a relink numbers it); false when the table has no such cell. One put back beside
// none of its own cell's paragraphs goes into the cell it stands in, whatever its marks say.
bool TableTakeCarried(TableRecord* table, std::int32_t index);
void TableUnlinkPars(TableRecord* table);
// A linked paragraph's indents as an unlinked one keeps them, which building the table turns back:
// without the cell inset and, in a row's first cell, with the row's left edge carried and added in.
void ParLeaveCell(ParRecord* par, const TableRecord* table);
// The other way, for a paragraph linked straight into a built table.
void ParEnterCell(ParRecord* par);
// Allocates the row arrays for `rows` rows (cell arrays left empty): false when memory ran out.
bool TableAllocRows(TableRecord* table, std::int32_t rows);
// Frees every array of the record; the record itself stays.
void TableFreeArrays(TableRecord* table);
// Moves row `fromRow` of one record's arrays into row `toRow` of another's.
void TableMoveRow(TableRecord* to, std::int32_t toRow, TableRecord* from, std::int32_t fromRow);
// Gives the table the row arrays of `rows`, whose own arrays are freed; `rows` is left empty.
void TableTakeRows(TableRecord* table, TableRecord* rows);

// Layout.
std::int32_t TableLayoutRows(RYXTEXT* document, std::int32_t start, std::int32_t count);
void TableLayoutRowCells(RYXTEXT* document, std::int32_t index, std::int32_t x, std::int32_t y);
// Places one paragraph of a cell below the one before it (the first at the cell's top), as laying
// out the whole cell places it; the cell's last paragraph also gives the cell its height.
void TableLayoutCellPar(RYXTEXT* document, std::int32_t index);
std::int32_t TableRowHeight(TableRecord* table, std::int32_t row);
// Lays the document out from the paragraph and keeps the document's height.
void TableRelayout(RYXTEXT* document, std::int32_t from);

// Geometry queries.
int TableGetBounds(TableRecord* table, TableBox* box, std::int32_t rows);
int TableGetRowBox(TableRecord* table, std::int32_t row, TableCell* cell);
int TableGetCellPars(const TableRecord* table, std::int32_t row, std::int32_t cell, std::int32_t* first,
                     std::int32_t* end);
int TableGetRowPars(const TableRecord* table, std::int32_t row, std::int32_t* first, std::int32_t* end);
std::int32_t TableParCount(const TableRecord* table);
std::int32_t TableOrdinal(const TableRecord* table);

// Hit testing and frames.
std::int32_t ParAtPoint(std::int32_t x, std::int32_t y, RYXTEXT* document, std::int32_t start,
                        std::int32_t count);
std::int32_t TableRowAtPoint(std::int32_t x, std::int32_t y, TableRecord* table);
std::int32_t TableCellAtPoint(std::int32_t x, std::int32_t y, TableRecord* table, std::int32_t row);
void DrawCellFrame(win::HDC dc, TableRecord* table, std::int32_t row, std::int32_t cell, std::int32_t xOffset,
                   std::int32_t yOffset, int penStyle);
void DrawTableFrame(win::HDC dc, TableRecord* table, std::int32_t firstRow, std::int32_t lastRow,
                    std::int32_t xOffset, std::int32_t yOffset, int penStyle);

// Queries for the writer, the cursor and the paragraph formats; 0 for a paragraph in no table.
int TableRowInRange(const RYXTEXT* document, std::int32_t index, std::int32_t from, std::int32_t to);
std::int32_t TableRowCellCount(const RYXTEXT* document, std::int32_t index);
std::int32_t TableCellRight(const RYXTEXT* document, std::int32_t index, std::int32_t cell);
std::int32_t TableRowLeft(const RYXTEXT* document, std::int32_t index);
int TableCellBorder(const RYXTEXT* document, std::int32_t index, std::int32_t cell, int side);
int TableParPlace(const RYXTEXT* document, std::int32_t index);
std::int32_t TableCellIndent(const RYXTEXT* document, std::int32_t index, std::int32_t* x);
// The cell that holds a linked paragraph, or none.
TableCell* TableCellOf(const ParRecord* par);

// The table's first paragraph, checked against the document and found again when paragraphs in
// front of the table came or went; -1 when none of its paragraphs is left.
std::int32_t TableFirstPar(TableRecord* table);

// Hooks for the editing primitives.
void TableAfterParInsert(RYXTEXT* document, std::int32_t index, int flag);
// An unlinked paragraph split off in front of a linked one joins that paragraph's cell.
void TableAfterParSplit(RYXTEXT* document, std::int32_t index);
// Before paragraphs leave the document by any road: frees the tables that lie wholly inside the
// range and takes the others' paragraphs out of their cells.
void TableBeforeParsDeleted(RYXTEXT* document, std::int32_t start, std::int32_t count);
void TableAfterParsRemoved(RYXTEXT* document, std::int32_t index, std::int32_t count);
int TableClipDeleteRange(RYXTEXT* document, std::int32_t first, std::int32_t* end, std::int32_t* endOffset,
                         int flag);
void TableClipSelRange(RYXTEXT* document, std::int32_t first, int flag, std::int32_t* endPar,
                       std::int32_t* endOffset);
