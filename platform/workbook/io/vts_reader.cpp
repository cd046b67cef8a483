// Reads the workbook file into a new workbook. Sheets come first, so that formulas and names
// may refer to any of them; the cells are then put with recalculation held back, and the whole
// workbook is evaluated once at the end. Unknown keys are passed over.
#include <vector>

#include "platform/workbook/io/vts_format.h"
#include "platform/workbook/io/vts_values.h"
#include "platform/workbook/model/text_case.h"
#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

// Parses a reference by the workbook's own rules and turns any WorkbookError it throws into the
// damaged-file error, so every malformed address in the file is reported the same way.
RangeAddress RangeOf(const Workbook& book, const std::string& text) {
    try {
        return book.ParseReference(text);
    } catch (const WorkbookError&) {
        vts::Damaged();
    }
}

RangeAddress RangeOf(const Workbook& book, const json::Value& value) {
    return RangeOf(book, vts::StringOf(value));
}

// A cell address is a reference that must cover exactly one cell. A range such as "A1:B2" makes
// the file damaged, and the result keeps only the top-left row and column.
CellAddress CellOf(const Workbook& book, const std::string& text) {
    RangeAddress range = RangeOf(book, text);
    if (!range.IsSingleCell()) vts::Damaged();
    return {range.row1, range.col1};
}

CellAddress CellOf(const Workbook& book, const json::Value& value) {
    return CellOf(book, vts::StringOf(value));
}

class VtsReader {
  public:
    explicit VtsReader(const json::Value& root) : root_(root) {}

    // The order matters. Styles are read before sheets so that columns and cells can map style
    // numbers. Every sheet is created and named before names and cells are read, so any reference
    // to any sheet resolves. Recalculation waits until every cell is in place.
    std::unique_ptr<Workbook> Read() {
        CheckHeader();
        book_ = std::make_unique<Workbook>();
        // With automatic recalculation off, each formula is stored without being evaluated against
        // cells that have not been read yet.
        book_->SetAutoRecalc(false);
        if (const auto* font = root_.Member("defaultFont")) book_->defaultFont = FontFromJson(*font);
        ReadStyles();
        const json::Array& sheets = SheetList();
        MakeSheets(sheets);
        ReadNames();
        for (size_t i = 0; i < sheets.size(); ++i) ReadSheet(static_cast<int>(i), sheets[i]);
        ReadPrint();
        vts::ReadBool(root_, "protection", book_->protection);
        const auto* active = root_.Member("activeSheet");
        // The file counts sheets from 1 and the workbook from 0. In a three-sheet file,
        // "activeSheet": 2 selects index 1, and 4 makes the file damaged. Without the key the
        // first sheet is active.
        book_->SetActiveSheet(active ? vts::IntIn(*active, 1, book_->SheetCount()) - 1 : 0);
        bool autoRecalc = true;
        vts::ReadBool(root_, "autoRecalc", autoRecalc);
        // The file's autoRecalc setting, true when the key is absent, is applied only after the
        // single full recalculation. A workbook saved with manual recalculation therefore still
        // opens with computed results.
        book_->Recalculate();
        book_->SetAutoRecalc(autoRecalc);
        return std::move(book_);
    }

  private:
    void CheckHeader() {
        const json::Value* format = root_.Member("format");
        if (!format || !format->AsString() || *format->AsString() != kVtsFormatName) vts::Damaged();
        const json::Value* version = root_.Member("version");
        if (!version) vts::Damaged();
        // The version must be a number from 1 to 1e9 and need not be whole. Version 2 is reported
        // as unsupported rather than damaged, while 0, a string or a missing key makes the file
        // damaged.
        if (vts::NumberIn(*version, 1, 1e9) > kVtsVersion) throw WorkbookError(kUnsupportedFileFormat);
    }

    // Style i+1 of the file maps to styleIds_[i], which holds the id that the workbook's style
    // table returns when the style is interned.
    void ReadStyles() {
        const json::Value* styles = root_.Member("styles");
        if (!styles) return;
        for (const json::Value& style : vts::ArrayOf(*styles))
            styleIds_.push_back(book_->styles.Intern(StyleFromJson(style)));
    }

    // File style number 0 means the default style. For example, number 3 maps to styleIds_[2], and
    // a number above the count of file styles makes the file damaged.
    StyleId StyleOf(const json::Value& value) const {
        int number = vts::IntIn(value, 0, static_cast<int>(styleIds_.size()));
        return number == 0 ? 0 : styleIds_[static_cast<size_t>(number - 1)];
    }

    const json::Array& SheetList() {
        const json::Value* sheets = root_.Member("sheets");
        if (!sheets) vts::Damaged();
        const json::Array& list = vts::ArrayOf(*sheets);
        // A workbook needs at least one sheet, and the number of sheets is capped at kMaxSheets.
        if (list.empty() || list.size() > static_cast<size_t>(kMaxSheets)) vts::Damaged();
        return list;
    }

    // The new sheets' own names (Sheet1, Sheet2, ...) may be names the file gives to other
    // sheets, so every sheet first takes a name that the file does not use.
    void MakeSheets(const json::Array& sheets) {
        // All names are collected first, so a sheet entry without a string name fails before the
        // workbook's sheets are changed.
        std::vector<std::string> names;
        for (const json::Value& sheet : sheets) {
            const json::Value* name = sheet.Member("name");
            if (!name) vts::Damaged();
            names.push_back(vts::StringOf(*name));
        }
        // Inserts count-1 sheets after the one at index 0, giving one sheet for each file entry.
        if (sheets.size() > 1) book_->InsertSheets(1, static_cast<int>(sheets.size()) - 1);
        std::string interim = "Reading";
        // Every interim name begins with the prefix, so a file name that does not begin with it,
        // compared case-insensitively, can never equal one. For file names "Reading list" and
        // "reading_x", "Reading" clashes with the first and "Reading_" with the second, so
        // "Reading__" is used.
        auto clashes = [&] {
            for (const std::string& name : names)
                if (EqualNoCase(name.substr(0, interim.size()), interim)) return true;
            return false;
        };
        while (clashes()) interim += "_";
        // The first pass frees every default name. If the file names its first sheet "Sheet2",
        // renaming it directly would meet the second sheet, which is still called Sheet2.
        for (size_t i = 0; i < names.size(); ++i)
            book_->RenameSheet(static_cast<int>(i), interim + std::to_string(i));
        for (size_t i = 0; i < names.size(); ++i) book_->RenameSheet(static_cast<int>(i), names[i]);
    }

    // Runs after MakeSheets, so definitions can name any sheet by its final name. Each entry must
    // be a two-item array of strings: the name, then its definition.
    void ReadNames() {
        const json::Value* names = root_.Member("names");
        if (!names) return;
        for (const json::Value& entry : vts::ArrayOf(*names)) {
            const json::Array& pair = vts::ArrayOf(entry, 2);
            book_->DefineName(vts::StringOf(pair[0]), vts::StringOf(pair[1]));
        }
    }

    void ReadSheet(int index, const json::Value& sheetValue) {
        book_->SetActiveSheet(index);  // plain references in the sheet's own texts mean this sheet
        Sheet& sheet = book_->SheetAt(index);
        if (const auto* columns = sheetValue.Member("columns"))
            for (const json::Value& column : vts::ArrayOf(*columns)) ReadColumn(sheet, column);
        if (const auto* rows = sheetValue.Member("rows"))
            for (const json::Value& row : vts::ArrayOf(*rows)) {
                const json::Array& pair = vts::ArrayOf(row, 2);
                // Rows are 1-based in the file and stored 0-based, and the height ranges from 0 to
                // kMaxRowHeight. When a row is listed twice, the later height wins.
                sheet.rowHeights[vts::IntIn(pair[0], 1, kMaxRows) - 1] =
                    vts::IntIn(pair[1], 0, kMaxRowHeight);
            }
        if (const auto* cells = sheetValue.Member("cells"))
            for (const json::Value& cell : vts::ArrayOf(*cells)) ReadCell(index, cell);
        if (const auto* selection = sheetValue.Member("selection")) {
            // The selection's sheet is then set to this sheet, whatever the text named, so a
            // selection always belongs to the sheet it is stored with.
            sheet.selection = RangeOf(*book_, *selection);
            sheet.selection.sheet = sheet.Id();
        }
        if (const auto* active = sheetValue.Member("activeCell")) sheet.activeCell = CellOf(*book_, *active);
        if (const auto* topLeft = sheetValue.Member("topLeft")) sheet.topLeft = CellOf(*book_, *topLeft);
        if (const auto* charts = sheetValue.Member("charts"))
            for (const json::Value& chart : vts::ArrayOf(*charts)) sheet.charts.push_back(ChartOf(chart));
    }

    Chart ChartOf(const json::Value& value) const {
        // Each chart is exactly six items: data reference, kind, x, y, width and height. The
        // position may be 0, but width and height must be at least 1.
        const json::Array& parts = vts::ArrayOf(value, 6);
        Chart chart;
        // The broken-reference error text stands for a chart whose data range was lost. chart.data
        // then stays empty, which matches what the writer produces for such a chart.
        if (vts::StringOf(parts[0]) != ErrorText(ErrorCode::Ref)) chart.data = RangeOf(*book_, parts[0]);
        const std::string& kind = vts::StringOf(parts[1]);
        if (kind != "column" && kind != "line") vts::Damaged();
        chart.kind = kind == "line" ? ChartKind::Line : ChartKind::Column;
        chart.x = vts::IntIn(parts[2], 0, kMaxChartPlace);
        chart.y = vts::IntIn(parts[3], 0, kMaxChartPlace);
        chart.width = vts::IntIn(parts[4], 1, kMaxChartPlace);
        chart.height = vts::IntIn(parts[5], 1, kMaxChartPlace);
        return chart;
    }

    void ReadColumn(Sheet& sheet, const json::Value& value) {
        const json::Array& parts = vts::ArrayOf(value, 4);
        // The file stores only column letters. Appending row 1 lets the ordinary cell parser check
        // them, so "C" becomes C1 and column index 2.
        CellAddress column = CellOf(*book_, vts::StringOf(parts[0]) + "1");
        ColumnInfo& info = sheet.columns[static_cast<size_t>(column.col)];
        info.width = vts::IntIn(parts[1], 0, kMaxColumnWidth);
        info.hidden = vts::BoolOf(parts[2]);
        info.style = StyleOf(parts[3]);
    }

    void ReadCell(int sheetIndex, const json::Value& value) {
        // Each cell is exactly three items: address, content and file style number.
        const json::Array& parts = vts::ArrayOf(value, 3);
        CellAddress at = CellOf(*book_, parts[0]);
        PutContent(sheetIndex, at, parts[1]);
        StyleId style = StyleOf(parts[2]);
        // Style 0 is skipped, so a style is set on the cell only when it differs from the default.
        if (style != 0) book_->SheetAt(sheetIndex).cells.Get(at.row, at.col).style = style;
    }

    void PutContent(int sheetIndex, CellAddress at, const json::Value& content) {
        // Null content leaves the cell's content unset; ReadCell may still give it a style.
        if (content.IsNull()) return;
        if (const double* number = content.AsNumber())
            return book_->SetCellValue(sheetIndex, at.row, at.col, *number);
        if (const bool* flag = content.AsBool())
            return book_->SetCellValue(sheetIndex, at.row, at.col, *flag);
        // Text starting with '=' is a formula, stored without the '='. A leading apostrophe marks
        // forced text and is dropped once, so "'=1" becomes the text "=1" and "''a" becomes "'a".
        if (const std::string* text = content.AsString()) {
            if (!text->empty() && (*text)[0] == '=')
                return book_->SetCellFormula(sheetIndex, at.row, at.col, std::string_view(*text).substr(1));
            bool marked = !text->empty() && (*text)[0] == '\'';
            return book_->SetCellValue(sheetIndex, at.row, at.col, marked ? text->substr(1) : *text);
        }
        // Any other content must be an object {"error": text} whose whole text MatchErrorLiteral
        // accepts. Trailing characters, an unmatched text, a missing key or an array make the file
        // damaged.
        const json::Value* error = content.Member("error");
        auto literal = error ? MatchErrorLiteral(vts::StringOf(*error)) : std::nullopt;
        if (!literal || literal->second != vts::StringOf(*error).size()) vts::Damaged();
        book_->SetCellValue(sheetIndex, at.row, at.col, literal->first);
    }

    void ReadPrint() {
        const json::Value* print = root_.Member("print");
        if (!print) return;
        // The print member must be an object. Each setting inside it is optional, and an area of
        // null leaves no print area.
        vts::ObjectOf(*print);
        PrintSettings& settings = book_->print;
        if (const auto* area = print->Member("area"); area && !area->IsNull())
            settings.printArea = RangeOf(*book_, *area);
        vts::ReadBool(*print, "gridLines", settings.gridLines);
        vts::ReadBool(*print, "landscape", settings.landscape);
        // The scale and the page counts must be whole numbers within their ranges.
        if (const auto* scale = print->Member("scale"))
            settings.scalePercent = vts::IntIn(*scale, kMinPrintScale, kMaxPrintScale);
        vts::ReadBool(*print, "fitToPages", settings.fitToPages);
        if (const auto* wide = print->Member("pagesWide"))
            settings.pagesWide = vts::IntIn(*wide, 1, kMaxPrintPages);
        if (const auto* high = print->Member("pagesHigh"))
            settings.pagesHigh = vts::IntIn(*high, 1, kMaxPrintPages);
    }

    const json::Value& root_;
    std::unique_ptr<Workbook> book_;
    std::vector<StyleId> styleIds_;
};

}  // namespace

// The parsed tree lives in this frame and VtsReader keeps only a reference to it, so Read finishes
// before the tree goes away. Text that is not JSON, or JSON whose top level is not an object,
// makes the file damaged.
std::unique_ptr<Workbook> ReadVts(std::string_view content) {
    // A byte-order mark is allowed before the text.
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    std::optional<json::Value> root = json::Parse(content);
    if (!root || !root->AsObject()) vts::Damaged();
    return VtsReader(*root).Read();
}

}  // namespace workbook
