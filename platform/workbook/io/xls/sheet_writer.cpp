/*
 * Turns one sheet of a Workbook into the records of a worksheet substream and returns them from
 * BOF to EOF. SheetWriter keeps references to the workbook, the sheet, the link tables that
 * formula encoding uses, and the shared-string table. Write emits its record groups in a fixed
 * order: print set-up, columns, dimensions, rows, one record per cell, then the window and
 * selection. Protection, calculation mode and print settings come from the workbook, so every
 * sheet writes the same values. String cells store only an index into SharedStrings, which
 * collects the text across all sheets written with it.
 */
#include "platform/workbook/io/xls/sheet_writer.h"

#include "platform/workbook/io/xls/biff_records.h"
#include "platform/workbook/io/xls/error_codes.h"

namespace workbook::xls {
namespace {

constexpr int kDefaultColumnChars = 9;
constexpr uint16_t kWsBoolDefaults = 0x04C1;
constexpr uint16_t kCustomHeight = 0x0140;
constexpr uint16_t kRecalcOnLoad = 0x0002;
constexpr uint16_t kWindow2Flags = 0x00B6, kActiveSheetFlags = 0x0600;
constexpr double kSideMargin = 0.75, kEndMargin = 1.0;

class SheetWriter {
  public:
    SheetWriter(const Workbook& book, int index, WriteLinks& links, SharedStrings& strings)
        : book_(book), index_(index), sheet_(book.SheetAt(index)), links_(links), strings_(strings) {}

    // The order of these calls is the order of records in the substream: dimensions and rows come
    // before the first cell record, and the window records come after the last one.
    std::string Write() {
        ByteWriter bof;
        WriteBof(bof, kWorksheetType);
        out_.Add(rec::kBof, bof);
        PrintSetup();
        // The protection flag belongs to the workbook, so when it is set, each sheet gets a
        // PROTECT record.
        if (book_.protection) Short(rec::kProtect, 1);
        // This must stay in step with the standard ColumnInfo in Columns, because columns equal to
        // that standard get no COLINFO record.
        Short(rec::kDefColWidth, kDefaultColumnChars);
        Columns();
        Dimensions();
        Rows();
        // Only stored cells are visited. Each one yields one record, or two when it is a formula
        // whose result is non-empty text.
        sheet_.cells.ForEach([this](int row, int col, const workbook::Cell& cell) { Cell(row, col, cell); });
        View();
        out_.Add(rec::kEof, "");
        return out_.Take();
    }

  private:
    // A record whose whole body is one 16-bit value.
    void Short(uint16_t id, uint32_t value) {
        ByteWriter w;
        w.U16(value);
        out_.Add(id, w);
    }

    // A record whose whole body is one 8-byte double; the margins use it.
    void Double(uint16_t id, double value) {
        ByteWriter w;
        w.F64(value);
        out_.Add(id, w);
    }

    // These records hold the workbook's own settings. A reader has to pick one sheet to take them
    // back from.
    void PrintSetup() {
        const PrintSettings& print = book_.print;
        Short(rec::kCalcMode, book_.AutoRecalc() ? 1 : 0);
        Short(rec::kPrintGridLines, print.gridLines ? 1 : 0);
        // DEFAULTROWHEIGHT holds a zero option word followed by the height.
        ByteWriter height;
        height.U16(0);
        height.U16(kDefaultRowHeight);
        out_.Add(rec::kDefaultRowHeight, height);
        // The fit-to-page bit is ORed into fixed defaults only when print.fitToPages is set.
        Short(rec::kWsBool, kWsBoolDefaults | (print.fitToPages ? kFitToPage : 0));
        Short(rec::kHCenter, 0);
        Short(rec::kVCenter, 0);
        // The margins do not come from the workbook: 0.75 on each side and 1.0 at the top and
        // bottom.
        Double(rec::kLeftMargin, kSideMargin);
        Double(rec::kRightMargin, kSideMargin);
        Double(rec::kTopMargin, kEndMargin);
        Double(rec::kBottomMargin, kEndMargin);
        ByteWriter setup;
        setup.U16(9);  // A4
        setup.U16(print.scalePercent);
        setup.U16(1);
        setup.U16(print.pagesWide);
        setup.U16(print.pagesHigh);
        // Landscape is written as 0; portrait sets the kPortrait flag.
        setup.U16(print.landscape ? 0 : kPortrait);
        setup.U16(600);
        setup.U16(600);
        setup.F64(0.5);
        setup.F64(0.5);
        setup.U16(1);
        out_.Add(rec::kSetup, setup);
    }

    // Runs of equal columns that differ from the default.
    void Columns() {
        // Widths are in 256ths of a character, so the default of 9 characters is 2304.
        const ColumnInfo standard{kDefaultColumnChars * 256, false, 0};
        // Each pass extends last over the columns that equal columns[first], then jumps past that
        // run. For example, if columns 0-2 have width 3000 and the rest are default, one COLINFO
        // covers 0 to 2, and the default run from 3 to the end gets nothing. sheet_.columns must
        // have at least kMaxColumns entries.
        for (int first = 0; first < kMaxColumns;) {
            const ColumnInfo& info = sheet_.columns[first];
            int last = first;
            while (last + 1 < kMaxColumns && SameColumn(sheet_.columns[last + 1], info)) ++last;
            if (!SameColumn(info, standard)) {
                ByteWriter w;
                w.U16(first);
                w.U16(last);
                w.U16(info.width);
                // A column's style goes out as an XF number, which is 15 plus the style id.
                w.U16(XfOf(info.style));
                w.U16(info.hidden ? 1 : 0);
                w.U16(0);
                out_.Add(rec::kColInfo, w);
            }
            first = last + 1;
        }
    }

    // Width, hidden and style must all match. The same test grows the runs and decides whether a
    // run equals the default.
    static bool SameColumn(const ColumnInfo& a, const ColumnInfo& b) {
        return a.width == b.width && a.hidden == b.hidden && a.style == b.style;
    }

    // The end row and end column are written one past the last used cell. Used cells A1:C5 give
    // rows 0 and 5 and columns 0 and 3. A sheet with no cells writes all zeros.
    void Dimensions() {
        auto used = sheet_.cells.UsedRange();
        ByteWriter w;
        w.U32(used ? used->row1 : 0);
        w.U32(used ? used->row2 + 1 : 0);
        w.U16(used ? used->col1 : 0);
        w.U16(used ? used->col2 + 1 : 0);
        w.U16(0);
        out_.Add(rec::kDimensions, w);
    }

    // Only rows with an explicit height in rowHeights get a ROW record. Each such record carries
    // kCustomHeight and XF 15, the cell XF of style 0.
    void Rows() {
        for (const auto& [row, height] : sheet_.rowHeights) {
            ByteWriter w;
            w.U16(row);
            w.U16(0);
            w.U16(0);
            // The mask keeps only the low 15 bits of the height.
            w.U16(height & 0x7FFF);
            w.U32(0);
            w.U16(kCustomHeight);
            w.U16(XfOf(0));
            out_.Add(rec::kRow, w);
        }
    }

    // Row, column and XF number: the six-byte prefix shared by every cell record written here.
    static void CellHeader(ByteWriter& w, int row, int col, StyleId style) {
        w.U16(row);
        w.U16(col);
        w.U16(XfOf(style));
    }

    // A formula cell always goes to Formula, whatever its value. For other cells, the alternative
    // held in the value picks the record type.
    void Cell(int row, int col, const workbook::Cell& cell) {
        if (cell.formula) return Formula(row, col, cell);
        ByteWriter w;
        CellHeader(w, row, col, cell.style);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, Empty>) {
                    out_.Add(rec::kBlank, w);
                } else if constexpr (std::is_same_v<T, double>) {
                    w.F64(v);
                    out_.Add(rec::kNumber, w);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    // The record holds the index that Add returns, so equal texts on any sheet
                    // written with the same strings share one entry.
                    w.U32(strings_.Add(v));
                    out_.Add(rec::kLabelSst, w);
                } else {
                    // Bool and error share BOOLERR: a value byte, then a flag byte that is 1 for
                    // an error and 0 for a bool. TRUE is written as 01 00.
                    bool isError = std::is_same_v<T, ErrorCode>;
                    if constexpr (std::is_same_v<T, bool>)
                        w.U8(v ? 1 : 0);
                    else
                        w.U8(ErrorByte(v));
                    w.U8(isError ? 1 : 0);
                    out_.Add(rec::kBoolErr, w);
                }
            },
            cell.value);
    }

    // The formula's last result goes with it, for readers that do not recalculate.
    void Formula(int row, int col, const workbook::Cell& cell) {
        // EncodeFormula resolves sheet and name references through links_.
        std::string tokens = EncodeFormula(*cell.formula, links_);
        ByteWriter w;
        CellHeader(w, row, col, cell.style);
        const std::string* text = std::get_if<std::string>(&cell.value);
        // A numeric result fills the 8-byte result slot as a double. Any other result fills the
        // same eight bytes with a type code, a zero, a value byte, three zeros and 0xFFFF. The
        // type codes are 0 for non-empty text, 1 for bool, 2 for error and 3 for empty text or no
        // value; an error result of ErrorByte e writes 02 00 e.
        if (const double* number = std::get_if<double>(&cell.value)) {
            w.F64(*number);
        } else {
            const bool* flag = std::get_if<bool>(&cell.value);
            const ErrorCode* error = std::get_if<ErrorCode>(&cell.value);
            w.U8(text ? (text->empty() ? 3 : 0) : flag ? 1 : error ? 2 : 3);
            w.U8(0);
            w.U8(flag ? (*flag ? 1 : 0) : error ? ErrorByte(*error) : 0);
            w.Zeros(3);
            w.U16(0xFFFF);
        }
        // Next come the kRecalcOnLoad option word, four zero bytes, the token length as 16 bits,
        // and the tokens.
        w.U16(kRecalcOnLoad);
        w.U32(0);
        w.U16(static_cast<uint32_t>(tokens.size()));
        w.Bytes(tokens);
        out_.Add(rec::kFormula, w);
        // Only text typed 0 above gets a STRING record, placed straight after its FORMULA record.
        // Empty text was typed 3 and needs none.
        if (text && !text->empty()) {
            ContinuedRecord s(out_, rec::kString);
            s.String(*text, 2);
            s.Finish();
        }
    }

    // WINDOW2 adds kActiveSheetFlags only on the sheet whose index equals the workbook's active
    // sheet index.
    void View() {
        ByteWriter w;
        w.U16(kWindow2Flags | (book_.ActiveSheetIndex() == index_ ? kActiveSheetFlags : 0));
        w.U16(sheet_.topLeft.row);
        w.U16(sheet_.topLeft.col);
        w.U16(64);  // grid-line colour: automatic
        w.Zeros(10);
        out_.Add(rec::kWindow2, w);
        ByteWriter s;
        s.U8(3);
        // The SELECTION record holds the active cell, then a range whose row bounds take two bytes
        // each and whose column bounds take one byte each.
        s.U16(sheet_.activeCell.row);
        s.U16(sheet_.activeCell.col);
        s.U16(0);
        s.U16(1);
        s.U16(sheet_.selection.row1);
        s.U16(sheet_.selection.row2);
        s.U8(sheet_.selection.col1);
        s.U8(sheet_.selection.col2);
        out_.Add(rec::kSelection, s);
    }

    const Workbook& book_;
    int index_;
    const Sheet& sheet_;
    WriteLinks& links_;
    SharedStrings& strings_;
    RecordWriter out_;
};

}  // namespace

// Every call counts a use, repeats included. The first Add of a text appends it and maps it to its
// position; later Adds of that text return the same index. Add("a"), Add("b"), Add("a") returns 0,
// 1, 0, leaves List {a, b} and sets Uses to 3.
uint32_t SharedStrings::Add(const std::string& text) {
    ++uses_;
    auto [it, added] = index_.emplace(text, static_cast<uint32_t>(list_.size()));
    if (added) list_.push_back(text);
    return it->second;
}

// The substream type is a parameter, so the globals and each sheet share this BOF layout; only the
// type differs.
void WriteBof(ByteWriter& out, uint16_t type) {
    out.U16(kBiff8Version);
    out.U16(type);
    out.U16(0x0DBB);  // build
    out.U16(0x07CC);  // year
    out.U32(0);
    out.U32(0x06);  // lowest version that can read the file
}

// Each call uses a fresh SheetWriter, and so a fresh RecordWriter. Only links and strings carry
// state from one sheet to the next.
std::string WriteSheet(const Workbook& book, int sheetIndex, WriteLinks& links, SharedStrings& strings) {
    return SheetWriter(book, sheetIndex, links, strings).Write();
}

}  // namespace workbook::xls
