/*
 * Keeps the workbook's ordered sheets, defined names and cell entries, working through Sheet,
 * NameTable and the formula parser and printer. Sheets are owned pointers addressed by index and
 * by an id that only ever counts up, and active_ is re-aimed on every insert and delete so it
 * stays a valid index. Cell writers check the address through CheckedSheet, store the value or
 * parsed formula, then call CellChanged. Deleting sheets first strips references to them
 * everywhere and then calls StructureChanged.
 */
#include "platform/workbook/model/workbook.h"

#include <cmath>
#include <functional>
#include <utility>

#include "platform/workbook/formula/parser.h"
#include "platform/workbook/formula/printer.h"
#include "platform/workbook/formula/reference_adjust.h"
#include "platform/workbook/io/utf8.h"
#include "platform/workbook/model/entry.h"
#include "platform/workbook/model/text_case.h"
#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

// The limit counts UTF-8 characters, not bytes.
constexpr size_t kMaxSheetNameCharacters = 31;

// Why a name cannot be a sheet's, in words the user can act on; empty when it can.
std::string SheetNameFault(std::string_view name) {
    if (name.empty()) return "a sheet needs a name";
    if (const size_t count = Utf8CharacterCount(name); count > kMaxSheetNameCharacters)
        return "the name has " + std::to_string(count) + " characters; a sheet name has at most " +
               std::to_string(kMaxSheetNameCharacters);
    // Any one of these characters anywhere in the name refuses it.
    if (name.find_first_of(":\\/?*[]") != std::string_view::npos)
        return "a sheet name cannot hold any of : \\ / ? * [ ]";
    return {};
}

// Name definitions live outside any sheet, so their references are bound to a sheet when defined.
void BindSheet(Expr& e, SheetId sheet) {
    // Only references whose sheet is 0 are bound; those that name a sheet keep it. Arguments are
    // walked recursively so nested references are bound too.
    if (e.kind == ExprKind::Reference && e.ref.sheet == 0) e.ref.sheet = sheet;
    for (auto& arg : e.args) BindSheet(*arg, sheet);
}

}  // namespace

Workbook::Workbook() {
    InsertSheets(0, 1);
}

Workbook::~Workbook() = default;

Sheet& Workbook::SheetAt(int index) {
    if (index < 0 || index >= SheetCount()) ThrowInvalidArgument();
    return *sheets_[index];
}

const Sheet& Workbook::SheetAt(int index) const {
    if (index < 0 || index >= SheetCount()) ThrowInvalidArgument();
    return *sheets_[index];
}

Sheet* Workbook::SheetById(SheetId id) {
    // The non-const overload reuses the const lookup rather than repeating it.
    return const_cast<Sheet*>(std::as_const(*this).SheetById(id));
}

const Sheet* Workbook::SheetById(SheetId id) const {
    int index = SheetIndex(id);
    return index < 0 ? nullptr : sheets_[index].get();
}

int Workbook::SheetIndex(SheetId id) const {
    for (int i = 0; i < SheetCount(); ++i)
        if (sheets_[i]->Id() == id) return i;
    return -1;
}

void Workbook::SetActiveSheet(int index) {
    if (index < 0 || index >= SheetCount()) ThrowInvalidArgument();
    active_ = index;
}

std::string Workbook::FreeSheetName() const {
    // With n sheets some k up to n + 1 is always free, so the loop ends; FindSheet ignores case,
    // so a sheet named "sheet2" also blocks Sheet2.
    for (int k = 1;; ++k) {
        std::string name = "Sheet" + std::to_string(k);
        if (!FindSheet(name)) return name;
    }
}

void Workbook::InsertSheets(int index, int count) {
    // Everything is checked before any sheet is added, and the id test keeps nextSheetId_ + count
    // from passing kMaxSheetId without overflowing.
    if (index < 0 || index > SheetCount() || count < 1 || SheetCount() + count > kMaxSheets ||
        nextSheetId_ > kMaxSheetId - static_cast<SheetId>(count))
        ThrowInvalidArgument();
    for (int i = 0; i < count; ++i)
        sheets_.insert(sheets_.begin() + index + i, std::make_unique<Sheet>(nextSheetId_++, FreeSheetName()));
    active_ = index;
}

void Workbook::DeleteSheets(int index, int count) {
    // count >= SheetCount() refuses deleting every sheet.
    if (index < 0 || count < 1 || index + count > SheetCount() || count >= SheetCount())
        ThrowInvalidArgument();
    // References are dropped while every sheet still exists.
    for (int i = index; i < index + count; ++i) ForgetSheet(sheets_[i]->Id());
    // Erasing first makes SheetCount() below the new count. With five sheets, deleting two at
    // index 1 moves active 3 to 1, and active 2 becomes min(1, 2) = 1.
    sheets_.erase(sheets_.begin() + index, sheets_.begin() + index + count);
    // The active sheet stays active when it survives; otherwise the sheet that took the place of
    // the first deleted one, or the new last sheet.
    if (active_ >= index + count)
        active_ -= count;
    else if (active_ >= index)
        active_ = std::min(index, SheetCount() - 1);
    StructureChanged();
}

void Workbook::ForgetSheet(SheetId id) {
    for (const auto& sheet : sheets_)
        if (sheet->Id() != id)
            sheet->cells.ForEach([&](int, int, Cell& cell) {
                // The deleted sheet's own formulas are skipped since they go with it; each formula
                // is passed the id of the sheet holding it.
                if (cell.formula) DropSheetReferences(*cell.formula, id, sheet->Id());
            });
    names_.ForEach([&](DefinedName& name) { DropSheetReferences(*name.definition, id, 0); });
    // A print area on the deleted sheet is dropped rather than left pointing nowhere.
    if (print.printArea && print.printArea->sheet == id) print.printArea.reset();
}

void Workbook::RenameSheet(int index, std::string_view name) {
    // A bad index throws Invalid Argument before the name is looked at.
    Sheet& sheet = SheetAt(index);
    auto other = FindSheet(name);
    std::string fault = SheetNameFault(name);
    // The clash is only looked for when the name is otherwise valid, and a match with the sheet
    // itself is allowed, so Sheet1 may be renamed "SHEET1".
    if (fault.empty() && other && *other != sheet.Id())
        fault = "another sheet is already named \"" + SheetAt(SheetIndex(*other)).name + "\"";
    // The text reads, for example, "Invalid Sheet Name: a sheet needs a name."
    if (!fault.empty()) throw WorkbookError(std::string(kInvalidSheetName) + ": " + fault + ".");
    sheet.name = std::string(name);
}

void Workbook::SetSheetCount(int count) {
    if (count < 1 || count > kMaxSheets) ThrowInvalidArgument();
    // At most one of these two runs; sheets are added and removed only at the end.
    if (count > SheetCount()) InsertSheets(SheetCount(), count - SheetCount());
    if (count < SheetCount()) DeleteSheets(count, SheetCount() - count);
}

std::optional<SheetId> Workbook::FindSheet(std::string_view name) const {
    for (const auto& sheet : sheets_)
        if (EqualNoCase(sheet->name, name)) return sheet->Id();
    return std::nullopt;
}

std::string Workbook::SheetName(SheetId id) const {
    const Sheet* sheet = SheetById(id);
    // An unknown id gives an empty name.
    return sheet ? sheet->name : std::string();
}

void Workbook::DefineName(std::string_view name, std::string_view definition) {
    // The name is checked before parsing; a parse failure throws and leaves the table unchanged.
    if (!IsValidName(name)) throw WorkbookError(kInvalidName);
    ExprPtr expr = ParseFormula(definition, *this);
    // Unqualified references take the sheet active at the moment of definition, not when the name
    // is used.
    BindSheet(*expr, ActiveSheet().Id());
    names_.Define(name, std::move(expr));
    NameChanged(name);
}

std::string Workbook::NameDefinition(std::string_view name) const {
    const DefinedName* found = names_.Find(name);
    if (!found) throw WorkbookError(kNotFound);
    return FormulaText(*found->definition);
}

void Workbook::DeleteName(std::string_view name) {
    if (!names_.Remove(name)) throw WorkbookError(kNotFound);
    NameChanged(name);
}

std::string Workbook::NameAt(int index) const {
    // Negative indexes are caught before the cast, which would wrap them to a huge index.
    const DefinedName* found = index < 0 ? nullptr : names_.At(static_cast<size_t>(index));
    if (!found) ThrowInvalidArgument();
    return found->name;
}

Sheet& Workbook::CheckedSheet(int sheetIndex, int row, int col) {
    return const_cast<Sheet&>(std::as_const(*this).CheckedSheet(sheetIndex, row, col));
}

const Sheet& Workbook::CheckedSheet(int sheetIndex, int row, int col) const {
    // Row and column are checked before the sheet index; either failure is Invalid Argument.
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxColumns) ThrowInvalidArgument();
    return SheetAt(sheetIndex);
}

void Workbook::ApplyNumberFormat(Cell& cell, const std::string& format) {
    Style style = styles.Get(cell.style);
    // Only a General format is replaced, so a format the user chose survives a new entry.
    if (style.numberFormat != "General") return;
    style.numberFormat = format;
    cell.style = styles.Intern(style);
}

void Workbook::SetEntry(int sheetIndex, int row, int col, std::string_view text) {
    // Over-long text is refused before it is classified.
    if (text.size() > kMaxCellText) ThrowInvalidArgument();
    Entry entry = ClassifyEntry(text);
    switch (entry.kind) {
        case Entry::Kind::Blank:
            ClearCell(sheetIndex, row, col);
            return;
        case Entry::Kind::Formula:
            SetCellFormula(sheetIndex, row, col, entry.formula);
            return;
        case Entry::Kind::Constant:
            break;
    }
    SetCellValue(sheetIndex, row, col, std::move(entry.value));
    if (!entry.numberFormat.empty())
        ApplyNumberFormat(CheckedSheet(sheetIndex, row, col).cells.Get(row, col), entry.numberFormat);
}

void Workbook::SetCellValue(int sheetIndex, int row, int col, Value value) {
    Sheet& sheet = CheckedSheet(sheetIndex, row, col);
    // Text length is checked here too because callers may come here without SetEntry.
    if (auto* text = std::get_if<std::string>(&value); text && text->size() > kMaxCellText)
        ThrowInvalidArgument();
    // No cell holds NaN or infinity, whoever puts it: it reads as the error a formula would give.
    if (auto* number = std::get_if<double>(&value); number && !std::isfinite(*number)) value = ErrorCode::Num;
    Cell& cell = sheet.cells.Get(row, col);
    // Dropping the formula makes the cell a plain constant.
    cell.formula.reset();
    cell.value = std::move(value);
    sheet.cells.Compact(row, col);
    CellChanged(sheet.Id(), row, col);
}

void Workbook::SetCellFormula(int sheetIndex, int row, int col, std::string_view formula) {
    Sheet& sheet = CheckedSheet(sheetIndex, row, col);
    // Parsing comes before the cell is touched, so a syntax error leaves the cell as it was.
    ExprPtr expr = ParseFormula(formula, *this);
    Cell& cell = sheet.cells.Get(row, col);
    cell.formula = std::move(expr);
    CellChanged(sheet.Id(), row, col);
}

void Workbook::ClearCell(int sheetIndex, int row, int col) {
    // Storing Empty also drops any formula, through SetCellValue.
    SetCellValue(sheetIndex, row, col, Empty{});
}

std::string Workbook::CellEntryText(int sheetIndex, int row, int col) const {
    // Find, unlike Get, adds no cell; an absent cell shows as empty text.
    const Cell* cell = CheckedSheet(sheetIndex, row, col).cells.Find(row, col);
    if (!cell) return {};
    if (cell->formula) return std::string("=").append(FormulaText(*cell->formula));
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Empty>)
                return {};
            else if constexpr (std::is_same_v<T, double>)
                return ExactNumberText(v);
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "TRUE" : "FALSE";
            else
                return ErrorText(v);
        },
        cell->value);
}

Value Workbook::CellValue(int sheetIndex, int row, int col) const {
    const Cell* cell = CheckedSheet(sheetIndex, row, col).cells.Find(row, col);
    // An absent cell reads as Empty.
    return cell ? cell->value : Value{};
}

std::string Workbook::FormulaText(const Expr& formula) const {
    return PrintFormula(formula, *this);
}

RangeAddress Workbook::ParseReference(std::string_view text) const {
    ExprPtr expr = ParseFormula(text, *this);
    const Expr* e = expr.get();
    // A name may stand for another name; a few steps are followed, a loop is not.
    for (int hops = 0; e->kind == ExprKind::Name && hops < 16; ++hops) {
        const DefinedName* name = names_.Find(e->text);
        if (!name) throw WorkbookError(kInvalidCellReference);
        e = name->definition.get();
    }
    // A reference without a sheet is placed on the active sheet.
    if (e->kind == ExprKind::Reference) return RefRange(e->ref, ActiveSheet().Id());
    // An error, or a name still unresolved after 16 hops, as in a loop, is Invalid Cell Reference;
    // any other expression, such as "A1+1", is Invalid Formula Syntax.
    if (e->kind == ExprKind::Error || e->kind == ExprKind::Name) throw WorkbookError(kInvalidCellReference);
    throw WorkbookError(kInvalidFormulaSyntax);
}

std::string Workbook::AbsoluteReferenceText(const RangeAddress& range) const {
    return QuoteSheetName(SheetName(range.sheet)) + "!" + RangeText(range, true);
}

}  // namespace workbook
