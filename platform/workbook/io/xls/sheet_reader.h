#pragma once
// One worksheet's substream of a binary workbook: cells, formulas, columns, rows, view and print
// set-up.
#include <string>
#include <vector>

#include "platform/workbook/io/xls/biff_records.h"
#include "platform/workbook/io/xls/formula_tokens.h"
#include "platform/workbook/model/workbook.h"

namespace workbook::xls {

struct SheetContext {
    Workbook* book;                        // not owned
    const std::vector<StyleId>* xfStyles;  // by XF number; not owned
    const std::vector<std::string>* sst;   // shared strings; not owned
    const ReadLinks* links;                // not owned
    bool dates1904;                        // dates count from 1904 (older Macintosh files)
};

// What a sheet says of settings that the workbook holds once.
struct SheetSettings {
    PrintSettings print;
    bool protect = false;
    bool manualRecalc = false;
};

// Reads the substream whose BOF is records[bof] into the sheet with the given index.
SheetSettings ReadSheet(const std::vector<Record>& records, size_t bof, int sheetIndex,
                        const SheetContext& context);

}  // namespace workbook::xls
