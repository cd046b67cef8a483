// libFuzzer target: any text either parses, prints and parses again to the same text and
// evaluates in a cell, or fails with one of the parser's two errors. Seed corpus:
// tests/data/formula_corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/workbook/formula/parser.h"
#include "platform/workbook/model/workbook.h"
#include "platform/workbook/model/workbook_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static workbook::Workbook* book = [] {
        auto* b = new workbook::Workbook;  // lives for the whole run
        b->InsertSheets(1, 1);
        b->RenameSheet(1, "Cash Flow");
        return b;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        std::string printed = book->FormulaText(*workbook::ParseFormula(text, *book));
        if (book->FormulaText(*workbook::ParseFormula(printed, *book)) != printed) std::abort();
        book->SetCellFormula(0, 5, 5, printed);
    } catch (const workbook::WorkbookError&) {
    }
    return 0;
}
