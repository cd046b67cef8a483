#pragma once
// The workbook: its sheets, defined names, styles and settings. Sheets are addressed by index
// (0-based here; the control adds one) or by their stable id.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/formula/sheet_names.h"
#include "platform/workbook/model/dependency_graph.h"
#include "platform/workbook/model/name_table.h"
#include "platform/workbook/model/sheet.h"
#include "platform/workbook/model/style.h"

namespace workbook {

struct Shift;

// What the workbook file keeps; readers of other formats clamp to them.
inline constexpr int kMinPrintScale = 10, kMaxPrintScale = 400, kMaxPrintPages = 255;

struct PrintSettings {
    std::optional<RangeAddress> printArea;
    bool gridLines = false;
    bool landscape = false;
    int scalePercent = 100;
    bool fitToPages = false;
    int pagesWide = 1;
    int pagesHigh = 1;
};

class Workbook : public SheetNames {
  public:
    Workbook();  // one empty sheet, "Sheet1"
    ~Workbook() override;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Sheets.
    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    Sheet& SheetAt(int index);
    const Sheet& SheetAt(int index) const;
    // Null when no sheet has the id; the workbook keeps ownership.
    Sheet* SheetById(SheetId id);
    const Sheet* SheetById(SheetId id) const;
    int SheetIndex(SheetId id) const;  // -1 when no sheet has the id
    int ActiveSheetIndex() const { return active_; }
    Sheet& ActiveSheet() { return *sheets_[active_]; }
    const Sheet& ActiveSheet() const { return *sheets_[active_]; }
    void SetActiveSheet(int index);
    // New sheets named Sheet<k> (smallest free k) before index; the first of them becomes active.
    void InsertSheets(int index, int count);
    // Refused with "Invalid Argument" when no sheet would be left.
    void DeleteSheets(int index, int count);
    void RenameSheet(int index, std::string_view name);
    // Adds or removes sheets at the end.
    void SetSheetCount(int count);
    std::string FreeSheetName() const;

    std::optional<SheetId> FindSheet(std::string_view name) const override;
    std::string SheetName(SheetId id) const override;

    // Defined names. Definitions are read and written without the leading "=".
    void DefineName(std::string_view name, std::string_view definition);
    std::string NameDefinition(std::string_view name) const;
    void DeleteName(std::string_view name);
    int NameCount() const { return static_cast<int>(names_.Count()); }
    std::string NameAt(int index) const;  // 0-based, sorted
    const NameTable& Names() const { return names_; }

    // Cells.
    // Applies the entry rules: formula, forced text, booleans, numbers, dates, text.
    void SetEntry(int sheetIndex, int row, int col, std::string_view text);
    void SetCellValue(int sheetIndex, int row, int col, Value value);
    void SetCellFormula(int sheetIndex, int row, int col, std::string_view formula);
    void ClearCell(int sheetIndex, int row, int col);
    // What the edit bar shows: "=formula" or the constant.
    std::string CellEntryText(int sheetIndex, int row, int col) const;
    Value CellValue(int sheetIndex, int row, int col) const;
    std::string FormulaText(const Expr& formula) const;

    // Rows, columns and cells. Every reference and name follows the cells it points at; a range
    // partly deleted shrinks, one wholly deleted becomes #REF!. Inserting is refused with
    // "Invalid Argument" when it would push cells off the sheet.
    void InsertRows(int sheetIndex, int row, int count);
    void DeleteRows(int sheetIndex, int row, int count);
    void InsertColumns(int sheetIndex, int col, int count);
    void DeleteColumns(int sheetIndex, int col, int count);
    // The block's cells and those below it move down by the block's height, within its columns.
    void InsertCells(int sheetIndex, const RangeAddress& block);
    // The block's cells go; those below move up, within its columns.
    void DeleteCells(int sheetIndex, const RangeAddress& block);

    // A reference text as Selection, PrintArea and goto take it: a cell, range, whole rows or
    // columns, with or without $ and sheet prefix, or a defined name. The sheet is the active
    // one where the text names none.
    RangeAddress ParseReference(std::string_view text) const;
    // "Sheet1!$A$1:$C$5"
    std::string AbsoluteReferenceText(const RangeAddress& range) const;

    // Recalculation. With AutoRecalc on, every change evaluates what depends on it, in dependency
    // order; with it off, changes only mark the workbook for Recalculate, which evaluates everything.
    bool AutoRecalc() const { return autoRecalc_; }
    void SetAutoRecalc(bool on);
    void Recalculate();

    StyleTable styles;
    PrintSettings print;
    FontSpec defaultFont;
    bool protection = false;

  private:
    void CellChanged(SheetId sheet, int row, int col);
    void NameChanged(std::string_view name);
    void Propagate(const std::vector<Node>& starts);
    void EvaluateInOrder(const std::vector<Node>& starts);
    void EvaluateNode(Node node, bool cyclic);
    Precedents PrecedentsOf(const Expr& formula, SheetId host);
    void RebuildDependencies();
    // After sheets went: every formula may have changed.
    void StructureChanged();
    void ApplyShift(const Shift& shift);
    void ShiftWholeRows(int sheetIndex, int row, int count);
    void ShiftWholeColumns(int sheetIndex, int col, int count);
    void ShiftCellsDown(int sheetIndex, const RangeAddress& block, int direction);
    // References to the sheet, in formulas, names and the print area, before it goes.
    void ForgetSheet(SheetId id);

    Sheet& CheckedSheet(int sheetIndex, int row, int col);
    const Sheet& CheckedSheet(int sheetIndex, int row, int col) const;
    void ApplyNumberFormat(Cell& cell, const std::string& format);

    std::vector<std::unique_ptr<Sheet>> sheets_;
    int active_ = 0;
    SheetId nextSheetId_ = 1;
    NameTable names_;
    DependencyGraph graph_;
    bool autoRecalc_ = true;
    bool recalcPending_ = false;
};

}  // namespace workbook
