/*
 * Reads and writes the tab-separated text form of a workbook. WriteText walks the active sheet's
 * used range row by row, turns each cell into its shown text and quotes it where needed. ReadText
 * decodes the bytes, and TextParser splits them into fields, flagging the last field of each
 * record. PutField enters each non-empty field into sheet 0 of a fresh workbook at the running row
 * and column, falling back to plain text when the field is not a valid formula.
 */
#include "platform/workbook/io/text_file.h"

#include "platform/workbook/format/number_format.h"
#include "platform/workbook/io/utf8.h"
#include "platform/workbook/model/text_case.h"
#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

// Text without a tab, line break or quote is written bare. Otherwise it is wrapped in quotes with
// each quote doubled, so a"b becomes "a""b".
std::string QuotedField(const std::string& text) {
    if (text.find_first_of("\t\r\n\"") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string FieldText(const Workbook& book, const Sheet& sheet, int col, const Cell& cell) {
    // A cell without its own style takes its column's style.
    StyleId styleId = cell.style != 0 ? cell.style : sheet.columns[static_cast<size_t>(col)].style;
    const std::string& format = book.styles.Get(styleId).numberFormat;
    // Numbers in General, or with no format, bypass formatting so that they keep their full
    // digits.
    if (const double* number = std::get_if<double>(&cell.value);
        number && (format.empty() || EqualNoCase(format, "General")))
        return NumberToText(*number);
    return FormatValue(cell.value, format).text;
}

// Splits the text into records of fields; quoted fields may hold tabs, line breaks and "".
class TextParser {
  public:
    explicit TextParser(std::string_view text) : text_(text) {}

    // The next field; sets endOfRecord when it ends its line. False at the end of the text.
    bool NextField(std::string& field, bool& endOfRecord) {
        if (at_ >= text_.size()) return false;
        field.clear();
        // A quoted field runs to the next lone quote, and a doubled quote stands for one quote.
        // Without a closing quote the field takes the rest of the text.
        if (text_[at_] == '"') {
            ++at_;
            while (at_ < text_.size()) {
                char c = text_[at_++];
                if (c != '"') {
                    field += c;
                } else if (at_ < text_.size() && text_[at_] == '"') {
                    field += '"';
                    ++at_;
                } else {
                    break;
                }
            }
        }
        // Text after a closing quote, or an unquoted field, runs to the next tab or line end.
        while (at_ < text_.size() && text_[at_] != '\t' && text_[at_] != '\r' && text_[at_] != '\n')
            field += text_[at_++];
        // Only a following tab continues the record. A line end or the end of the text closes it,
        // so "a\tb\r\nc" gives a, then b and c each ending a record.
        endOfRecord = at_ >= text_.size() || text_[at_] != '\t';
        if (at_ < text_.size() && text_[at_] == '\t')
            ++at_;
        else if (at_ < text_.size()) {
            // CR LF counts as one line end, while a lone CR or LF also ends the line.
            if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
            ++at_;
        }
        return true;
    }

  private:
    std::string_view text_;
    size_t at_ = 0;
};

void PutField(Workbook& book, int row, int col, const std::string& field) {
    // Empty fields leave their cell empty but still take up a column position.
    if (field.empty()) return;
    if (row >= kMaxRows || col >= kMaxColumns)
        throw WorkbookError("The text has more rows or columns than a sheet");
    try {
        book.SetEntry(0, row, col, field);
    } catch (const WorkbookError& error) {
        // A field that starts like a formula but is none stays as the text it is.
        if (std::string_view(error.what()) != kInvalidFormulaSyntax) throw;
        book.SetCellValue(0, row, col, field);
    }
}

}  // namespace

std::string WriteText(const Workbook& book) {
    const Sheet& sheet = book.ActiveSheet();
    std::optional<RangeAddress> used = sheet.cells.UsedRange();
    if (!used) return {};
    std::string out;
    // Rows and columns start at 0 rather than at the used range's first cell, so blank leading
    // rows and columns are written as empty lines and empty fields, and positions survive a round
    // trip.
    for (int row = 0; row <= used->row2; ++row) {
        std::vector<std::string> fields;
        RangeAddress line{0, row, 0, row, used->col2};
        sheet.cells.ForEachIn(line, [&](int, int col, const Cell& cell) {
            // Columns with no cell before the visited one stay empty strings, so each field keeps
            // its column position.
            fields.resize(static_cast<size_t>(col) + 1);
            fields[static_cast<size_t>(col)] = QuotedField(FieldText(book, sheet, col, cell));
        });
        while (!fields.empty() && fields.back().empty()) fields.pop_back();
        for (size_t i = 0; i < fields.size(); ++i) out += (i ? "\t" : "") + fields[i];
        out += "\r\n";
    }
    return out;
}

std::unique_ptr<Workbook> ReadText(std::string_view content) {
    // A leading UTF-8 byte order mark is dropped and does not become part of the first field.
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    std::string text = IsValidUtf8(content) ? std::string(content) : Windows1252ToUtf8(content);
    auto book = std::make_unique<Workbook>();
    // Automatic recalculation is off while the fields are put and is turned back on once all of
    // them are in.
    book->SetAutoRecalc(false);
    TextParser parser(text);
    std::string field;
    bool endOfRecord = false;
    int row = 0, col = 0;
    while (parser.NextField(field, endOfRecord)) {
        PutField(*book, row, col, field);
        if (endOfRecord) {
            ++row;
            col = 0;
        } else {
            ++col;
        }
    }
    book->SetAutoRecalc(true);
    return book;
}

}  // namespace workbook
