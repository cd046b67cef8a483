// Writes the workbook file. The output depends only on the workbook's content: styles are
// numbered in the order the sheets first use them, names come sorted, cells row by row.
#include <map>
#include <vector>

#include "platform/workbook/io/vts_format.h"

namespace workbook {
namespace {

std::string Bool(bool value) {
    return value ? "true" : "false";
}

// Joins lines into a JSON array that shows one item to a line.
std::string LinesArray(const std::vector<std::string>& items) {
    // For example, the items "a" and "b" give "[\na,\nb\n]", and no items give "[]".
    if (items.empty()) return "[]";
    std::string out = "[\n";
    for (size_t i = 0; i < items.size(); ++i) out += items[i] + (i + 1 < items.size() ? ",\n" : "\n");
    return out + "]";
}

// File style numbers: 0 is the default style, the others count from 1 in order of first use.
class StyleNumbers {
  public:
    // Visits the sheets in order, with each sheet's columns before its cells, so the numbering
    // follows first use and does not depend on the style ids themselves.
    explicit StyleNumbers(const Workbook& book) {
        for (int i = 0; i < book.SheetCount(); ++i) {
            const Sheet& sheet = book.SheetAt(i);
            for (const ColumnInfo& column : sheet.columns) Use(column.style);
            sheet.cells.ForEach([&](int, int, const Cell& cell) { Use(cell.style); });
        }
    }
    // Every non-default id passed here was seen by the constructor; at throws for one that was
    // not.
    int Of(StyleId id) const { return id == 0 ? 0 : numbers_.at(id); }
    const std::vector<StyleId>& Used() const { return used_; }

  private:
    // Example: a column style 7, then cell styles 4 and 7, give 7 → 1 and 4 → 2, with used_
    // holding 7 then 4.
    void Use(StyleId id) {
        if (id == 0 || numbers_.count(id)) return;
        used_.push_back(id);
        numbers_[id] = static_cast<int>(used_.size());
    }
    std::map<StyleId, int> numbers_;
    std::vector<StyleId> used_;
};

// A text that starts like a formula or a forced text gets the forced-text mark, so that it
// reads back as the same text.
std::string TextConstant(const std::string& text) {
    // "=x" is written as "'=x" and "'a" as "''a". The reader strips one apostrophe, so both read
    // back unchanged.
    bool marked = !text.empty() && (text[0] == '=' || text[0] == '\'');
    return json::Quote(marked ? "'" + text : text);
}

std::string CellContent(const Workbook& book, const Cell& cell) {
    // A formula cell is written as its formula text with a leading '=', never as its value; the
    // reader recognises it by that sign.
    if (cell.formula) return json::Quote("=" + book.FormulaText(*cell.formula));
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The last branch covers the error alternative, which is written as an {"error": text}
            // object.
            if constexpr (std::is_same_v<T, Empty>)
                return "null";
            else if constexpr (std::is_same_v<T, double>)
                return json::Number(v);
            else if constexpr (std::is_same_v<T, std::string>)
                return TextConstant(v);
            else if constexpr (std::is_same_v<T, bool>)
                return Bool(v);
            else
                return "{\"error\":" + json::Quote(ErrorText(v)) + "}";
        },
        cell.value);
}

std::string Columns(const Sheet& sheet, const StyleNumbers& styles) {
    std::vector<std::string> lines;
    ColumnInfo plain;
    for (int col = 0; col < kMaxColumns; ++col) {
        const ColumnInfo& info = sheet.columns[static_cast<size_t>(col)];
        // Only columns that differ from a default ColumnInfo are written.
        if (info.width == plain.width && info.hidden == plain.hidden && info.style == plain.style) continue;
        // The column is written by its letters only; the reader appends row 1 to parse it.
        lines.push_back("[" + json::Quote(ColumnName(col)) + "," + std::to_string(info.width) + "," +
                        Bool(info.hidden) + "," + std::to_string(styles.Of(info.style)) + "]");
    }
    return LinesArray(lines);
}

std::string Rows(const Sheet& sheet) {
    std::vector<std::string> lines;
    // Row indices are written 1-based.
    for (const auto& [row, height] : sheet.rowHeights)
        lines.push_back("[" + std::to_string(row + 1) + "," + std::to_string(height) + "]");
    return LinesArray(lines);
}

std::string Cells(const Workbook& book, const Sheet& sheet, const StyleNumbers& styles) {
    std::vector<std::string> lines;
    sheet.cells.ForEach([&](int row, int col, const Cell& cell) {
        lines.push_back("[" + json::Quote(CellText(row, col)) + "," + CellContent(book, cell) + "," +
                        std::to_string(styles.Of(cell.style)) + "]");
    });
    return LinesArray(lines);
}

// Each chart as its block, its kind and its place; sheets without charts have no member, so
// that the files of workbooks without charts stay as they were.
std::string Charts(const Workbook& book, const Sheet& sheet) {
    if (sheet.charts.empty()) return "";
    std::vector<std::string> lines;
    // A chart with no data range is written with the broken-reference error text, which the reader
    // reads back as no range.
    for (const Chart& chart : sheet.charts)
        lines.push_back(
            "[" +
            json::Quote(chart.data ? book.AbsoluteReferenceText(*chart.data) : ErrorText(ErrorCode::Ref)) +
            "," + json::Quote(chart.kind == ChartKind::Line ? "line" : "column") + "," +
            std::to_string(chart.x) + "," + std::to_string(chart.y) + "," + std::to_string(chart.width) +
            "," + std::to_string(chart.height) + "]");
    // The leading separator lets the result attach directly to the end of the sheet object.
    return ",\n\"charts\":" + LinesArray(lines);
}

std::string SheetObject(const Workbook& book, const Sheet& sheet, const StyleNumbers& styles) {
    // These keys match what the reader looks up. The newlines before the column, row and cell
    // arrays keep one item to a line.
    return "{\"name\":" + json::Quote(sheet.name) +
           ",\"selection\":" + json::Quote(RangeText(sheet.selection)) +
           ",\"activeCell\":" + json::Quote(CellText(sheet.activeCell.row, sheet.activeCell.col)) +
           ",\"topLeft\":" + json::Quote(CellText(sheet.topLeft.row, sheet.topLeft.col)) +
           ",\n\"columns\":" + Columns(sheet, styles) + ",\n\"rows\":" + Rows(sheet) +
           ",\n\"cells\":" + Cells(book, sheet, styles) + Charts(book, sheet) + "}";
}

std::string PrintObject(const Workbook& book) {
    const PrintSettings& print = book.print;
    // The area is written as null when there is none, or when its sheet no longer exists in the
    // workbook.
    std::string area = print.printArea && book.SheetById(print.printArea->sheet)
                           ? json::Quote(book.AbsoluteReferenceText(*print.printArea))
                           : "null";
    return "{\"area\":" + area + ",\"gridLines\":" + Bool(print.gridLines) +
           ",\"landscape\":" + Bool(print.landscape) + ",\"scale\":" + std::to_string(print.scalePercent) +
           ",\"fitToPages\":" + Bool(print.fitToPages) + ",\"pagesWide\":" + std::to_string(print.pagesWide) +
           ",\"pagesHigh\":" + std::to_string(print.pagesHigh) + "}";
}

}  // namespace

std::string WriteVts(const Workbook& book) {
    StyleNumbers styles(book);
    std::vector<std::string> styleLines;
    // Style lines follow Used(), so file style n is the nth entry; the reader depends on this
    // position.
    for (StyleId id : styles.Used()) styleLines.push_back(StyleToJson(book.styles.Get(id)));
    std::vector<std::string> nameLines;
    for (int i = 0; i < book.NameCount(); ++i) {
        std::string name = book.NameAt(i);
        nameLines.push_back("[" + json::Quote(name) + "," + json::Quote(book.NameDefinition(name)) + "]");
    }
    std::vector<std::string> sheetLines;
    for (int i = 0; i < book.SheetCount(); ++i)
        sheetLines.push_back(SheetObject(book, book.SheetAt(i), styles));

    // The active sheet is written 1-based. "format" and "version" come first, so the loader's
    // header search near the start of the file finds them.
    std::string out =
        "{\"format\":" + json::Quote(kVtsFormatName) + ",\"version\":" + std::to_string(kVtsVersion) +
        ",\n\"autoRecalc\":" + Bool(book.AutoRecalc()) + ",\"protection\":" + Bool(book.protection) +
        ",\"activeSheet\":" + std::to_string(book.ActiveSheetIndex() + 1) +
        ",\n\"defaultFont\":" + FontToJson(book.defaultFont) + ",\n\"styles\":" + LinesArray(styleLines) +
        ",\n\"names\":" + LinesArray(nameLines) + ",\n\"print\":" + PrintObject(book) +
        ",\n\"sheets\":" + LinesArray(sheetLines) + "}\n";
    return out;
}

}  // namespace workbook
