#pragma once
// Formulas as binary workbooks store them: tokens in reverse Polish order, references to other
// sheets through the EXTERNSHEET table, defined names by their record number, and functions by
// number (add-in and unknown functions by an external name, so that their text survives).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/formula/expr.h"
#include "platform/workbook/model/workbook.h"

namespace workbook::xls {

// What formulas being written refer to: sheets by index (their EXTERNSHEET entry has the same
// number), defined names by record order, and the external names this file collects.
class WriteLinks {
  public:
    WriteLinks(const Workbook& book, std::vector<std::string> definedNames);
    // 1-based NAME record number; 0 when the name is not defined.
    uint16_t NameIndex(std::string_view name) const;
    // 1-based number of an external name, added on first use.
    uint16_t ExternName(std::string_view name);
    const std::vector<std::string>& ExternNames() const { return externNames_; }
    // The EXTERNSHEET entry of the add-in book that holds the external names.
    uint16_t AddInXti() const { return static_cast<uint16_t>(book.SheetCount()); }

    const Workbook& book;

  private:
    std::vector<std::string> definedNames_;
    std::vector<std::string> externNames_;
};

// The token bytes of a formula. Throws WorkbookError with "Invalid Argument" when the formula does
// not fit the file format (a text over 255 characters, more than 127 arguments, more tokens than
// a record holds).
std::string EncodeFormula(const Expr& expr, WriteLinks& links);

// What formulas being read refer to.
struct ReadLinks {
    const Workbook* book = nullptr;
    // Per EXTERNSHEET entry: the sheet index, or -1 where it is not a single sheet of this book.
    std::vector<int> xtiSheet;
    // Per EXTERNSHEET entry: the SUPBOOK it points at.
    std::vector<int> xtiSupBook;
    // Per SUPBOOK: its external names; the internal book's entry stays empty.
    std::vector<std::vector<std::string>> externNames;
    // Per NAME record: the name, empty where the name was dropped.
    std::vector<std::string> names;
};

// The expression of a formula's tokens; nullopt where the tokens use what this workbook cannot
// hold (arrays, unions, references into other books). Shared formulas pass the cell they are
// used in, for the offsets of their relative references. Throws "Unsupported file format" for
// tokens that run past their data.
std::optional<ExprPtr> DecodeFormula(std::string_view tokens, const ReadLinks& links, CellAddress host = {});

}  // namespace workbook::xls
