// A control's document with plain paragraphs and tables marked as a file would mark them, for the
// table tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"
#include "engine/tests/edit_fixture.h"
#include "engine/tests/test_document.h"

class TableTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        DocDeletePars(Doc(), 0, Doc()->parCount);
    }

    // A plain paragraph 20 pixels high.
    void AddPlain(const char* text = "plain") {
        Add(text, -1, 0, 0, 96);
        Last()->cellLeftIndent = kMinLeftIndent;
    }

    // A table as read from a file: cells[r] lists the paragraph count of each cell of row r; every
    // paragraph is 20 pixels high and `width` pixels wide, which makes its cell width + 4 wide.
    void AddTable(const std::vector<std::vector<int>>& cells, std::int32_t width = 96,
                  std::int32_t rowLeft = 0, std::int32_t id = 0) {
        for (std::size_t r = 0; r < cells.size(); ++r) {
            for (std::size_t c = 0; c < cells[r].size(); ++c) {
                for (int p = 0; p < cells[r][c]; ++p) {
                    const std::string text =
                        "r" + std::to_string(r) + "c" + std::to_string(c) + "p" + std::to_string(p);
                    Add(text.c_str(), id, static_cast<int>(r), static_cast<int>(c), width);
                    Last()->carriedRowLeft = rowLeft;
                    if (c == 0) Last()->cellLeftIndent = rowLeft;  // later cells count from their own edge
                }
            }
        }
    }

    // Builds and lays out the tables of the whole document.
    void Build() { TableRelayout(Doc(), 0); }

    ParRecord* Last() { return Par(Doc()->parCount - 1); }
    TableRecord* TableAt(int index) { return Par(index)->table; }

    std::vector<std::int32_t> CellCounts(const TableRecord* table) {
        std::vector<std::int32_t> counts;
        for (std::int32_t r = 0; r < table->rows; ++r) counts.push_back(table->cellsPerRow[r]);
        return counts;
    }
    std::vector<std::int32_t> RowWidths(const TableRecord* table, std::int32_t row) {
        std::vector<std::int32_t> widths;
        for (std::int32_t c = 0; c < table->cellsPerRow[row]; ++c)
            widths.push_back(table->cells[row][c].width);
        return widths;
    }

  private:
    void Add(const char* text, int id, int row, int cell, std::int32_t width) {
        ParRecord par = MakePar(Doc(), text);
        par.tableId = id;
        par.row = row;
        par.cell = cell;
        par.height = 20;
        par.spaceBefore = 1;
        par.spaceAfter = 0;
        par.border = 0;
        par.width = width;
        par.cellLeftIndent = 0;
        ASSERT_EQ(DocInsertPar(Doc(), -1, &par), 0);
        ParFree(&par);
    }
};
