/*
 * Reads one worksheet substream of a record list into its sheet of the workbook and returns the
 * sheet's protection, recalculation and print settings. ReadSheet runs a SheetReader from the
 * given BOF record to its matching EOF, ignoring records inside nested substreams. Cell records
 * are written at once through Put, which clips text, turns non-finite numbers into #NUM! and
 * shifts dates in 1904-based files. FORMULA and SHARED FORMULA records are only collected during
 * the walk. Once the walk ends, default widths fill the columns no COLINFO described, and each
 * formula is decoded or replaced by its cached result.
 */
#include "platform/workbook/io/xls/sheet_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/workbook/format/format_section.h"
#include "platform/workbook/formula/printer.h"
#include "platform/workbook/io/xls/error_codes.h"

namespace workbook::xls {
namespace {

// This is the first token of a formula whose body sits in a SHARED FORMULA record. TokensOf reads
// the anchor row and column from the four bytes that follow it.
constexpr uint8_t kSharedFormulaToken = 0x01;
// When this SETUP flag is set, the orientation bit is not read and landscape keeps its earlier
// value.
constexpr uint16_t kNoPrinterSettings = 0x0004;
constexpr uint16_t kHiddenColumn = 0x0001;
// Days from the 1900 date system's day 0 to the 1904 system's.
constexpr double k1904Offset = 1462;

// With bit 1 set, the upper 30 bits are a signed integer, and the arithmetic shift keeps its sign.
// Otherwise those bits are the high word of a double whose low word is zero. Bit 0 divides by 100;
// for example, rk 0x0B gives 11 >> 2 = 2, then 0.02.
double RkNumber(uint32_t rk) {
    double value;
    if (rk & 0x02) {
        value = static_cast<int32_t>(rk) >> 2;
    } else {
        // The two flag bits are cleared first, or they would end up as the lowest bits of the
        // double's high word.
        uint64_t bits = uint64_t{rk & 0xFFFFFFFCu} << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// A number as a cell holds it: an infinity or NaN in the file reads as the error it gives.
Value NumberValue(double number) {
    if (!std::isfinite(number)) return ErrorCode::Num;
    return number;
}

// Cells hold at most so many bytes; a longer text is cut at a character boundary.
std::string ClipText(std::string text) {
    if (text.size() <= kMaxCellText) return text;
    // The loop steps back over UTF-8 continuation bytes (10xxxxxx), so the cut falls just before a
    // lead byte. If byte kMaxCellText is the second byte of a two-byte character, that whole
    // character is dropped.
    size_t end = kMaxCellText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// The value a FORMULA record keeps of its last result; text comes in the STRING record after it.
Value CachedResult(std::string_view bytes) {
    // Where bytes 6 and 7 are not both 0xFF, all eight bytes are the number.
    if (static_cast<uint8_t>(bytes[6]) != 0xFF || static_cast<uint8_t>(bytes[7]) != 0xFF) {
        double number;
        std::memcpy(&number, bytes.data(), sizeof number);
        return NumberValue(number);
    }
    // Type 1 is a boolean and type 2 an error, both taken from byte 2, with an unknown error code
    // becoming #VALUE!. Any other type gives empty text, which a following STRING record may
    // replace.
    switch (bytes[0]) {
        case 1:
            return bytes[2] != 0;
        case 2:
            return ErrorFromByte(static_cast<uint8_t>(bytes[2])).value_or(ErrorCode::Value);
        default:
            return std::string();
    }
}

// A formula cell held until the walk ends, with its raw tokens and its cached result as the
// fallback.
struct PendingFormula {
    int row, col;
    StyleId style;
    std::string tokens;
    Value cached;
};

struct SharedFormula {
    RangeAddress area;
    std::string tokens;
};

class SheetReader {
  public:
    // The sheet is looked up here, so it must already exist in the workbook before ReadSheet runs.
    SheetReader(const std::vector<Record>& records, size_t bof, int sheetIndex, const SheetContext& context)
        : records_(records),
          bof_(bof),
          index_(sheetIndex),
          c_(context),
          sheet_(context.book->SheetAt(sheetIndex)) {}

    SheetSettings Read() {
        RecordReader bof(records_[bof_]);
        // Only a BIFF8 worksheet substream is accepted. The version and stream type are the first
        // two fields of the BOF record.
        if (bof.U16() != kBiff8Version || bof.U16() != kWorksheetType) ThrowMalformed();
        int depth = 0;  // embedded chart substreams are skipped whole
        size_t i = bof_ + 1;
        for (; i < records_.size(); ++i) {
            const Record& record = records_[i];
            if (record.id == rec::kBof) {
                ++depth;
            } else if (record.id == rec::kEof) {
                // The post-decrement lets a nested EOF bring depth back to 0 without ending the
                // loop. For example, chart BOF gives depth 1, then chart EOF brings it to 0, and
                // the next EOF breaks.
                if (depth-- == 0) break;
            } else if (depth == 0) {
                RecordReader r(record);
                Dispatch(record, r);
            }
        }
        // Cells put before this point stay in the sheet, but columns and formulas are not applied.
        if (i == records_.size()) ThrowMalformed();
        ApplyColumns();
        // Formulas are decoded only after the walk, so a SHARED FORMULA record that comes after
        // the cells pointing at it is still found.
        ApplyFormulas();
        return settings_;
    }

  private:
    void Dispatch(const Record& record, RecordReader& r) {
        switch (record.id) {
            case rec::kNumber:
                return Cell(r, [&] { return NumberValue(r.F64()); });
            case rec::kRk:
                return Cell(r, [&] { return NumberValue(RkNumber(r.U32())); });
            case rec::kLabelSst:
                return Cell(r, [&] { return Value(SharedString(r.U32())); });
            case rec::kLabel:
            case rec::kRString:
                return Cell(r, [&] { return Value(r.String(2)); });
            case rec::kBoolErr:
                return Cell(r, [&] { return BoolErr(r); });
            case rec::kBlank:
                return Cell(r, [] { return Value(); });
            case rec::kMulRk:
                return MulRk(r);
            case rec::kMulBlank:
                return MulBlank(r);
            case rec::kFormula:
                return Formula(r);
            case rec::kString:
                // A STRING record gives the text result of the most recently collected formula. It
                // is ignored when no formula has been collected yet.
                if (!formulas_.empty()) formulas_.back().cached = r.String(2);
                return;
            case rec::kSharedFormula:
                return Shared(r);
            case rec::kRow:
                return Row(r);
            case rec::kColInfo:
                return ColInfo(r);
            case rec::kDefColWidth:
                // DEFCOLWIDTH counts characters and is multiplied by 256, while STANDARDWIDTH is
                // taken as it stands. Because a later STANDARDWIDTH overwrites the value and an
                // earlier one blocks DEFCOLWIDTH, STANDARDWIDTH wins in either order.
                if (!standardWidth_) defaultWidth_ = std::min(r.U16() * 256, kMaxColumnWidth);
                return;
            case rec::kStandardWidth:
                standardWidth_ = true;
                // As wide as a column may be, or the workbook would save as one that does not open.
                defaultWidth_ = std::min<int>(r.U16(), kMaxColumnWidth);
                return;
            default:
                // Record ids that Settings does not list are ignored.
                return Settings(record, r);
        }
    }

    void Settings(const Record& record, RecordReader& r) {
        PrintSettings& print = settings_.print;
        switch (record.id) {
            case rec::kProtect:
                settings_.protect = r.U16() != 0;
                return;
            case rec::kCalcMode:
                // A CALCMODE value of 0 means manual recalculation.
                settings_.manualRecalc = r.U16() == 0;
                return;
            case rec::kPrintGridLines:
                print.gridLines = r.U16() != 0;
                return;
            case rec::kWsBool:
                print.fitToPages = r.U16() & kFitToPage;
                return;
            case rec::kSetup:
                return Setup(r);
            case rec::kWindow2:
                // The option flags are skipped, and the view's top row and left column are read.
                // Only the column is clamped.
                r.Skip(2);
                sheet_.topLeft.row = r.U16();
                sheet_.topLeft.col = std::min<int>(r.U16(), kMaxColumns - 1);
                return;
            case rec::kSelection:
                return Selection(r);
        }
    }

    void Setup(RecordReader& r) {
        PrintSettings& print = settings_.print;
        r.Skip(2);  // paper size
        print.scalePercent = std::clamp<int>(r.U16(), kMinPrintScale, kMaxPrintScale);
        r.Skip(2);
        // 0 pages means "as many as it takes" there; here every count is at least one page.
        print.pagesWide = std::clamp<int>(r.U16(), 1, kMaxPrintPages);
        print.pagesHigh = std::clamp<int>(r.U16(), 1, kMaxPrintPages);
        uint16_t flags = r.U16();
        // Orientation is read only when the record holds printer settings.
        if (!(flags & kNoPrinterSettings)) print.landscape = !(flags & kPortrait);
    }

    void Selection(RecordReader& r) {
        // The pane byte is skipped. Then come the active cell, the number of the active reference
        // and the count of references.
        r.Skip(1);
        int row = r.U16(), col = r.U16();
        uint16_t active = r.U16();
        uint16_t count = r.U16();
        // A column past the limit drops the whole record, so the earlier selection stays.
        if (col >= kMaxColumns) return;
        sheet_.activeCell = {row, col};
        sheet_.selection.row1 = sheet_.selection.row2 = row;
        sheet_.selection.col1 = sheet_.selection.col2 = col;
        for (uint16_t k = 0; k < count; ++k) {
            int row1 = r.U16(), row2 = r.U16(), col1 = r.U8(), col2 = r.U8();
            // Only the reference numbered active is used, and only if it is well ordered.
            // Otherwise the selection stays the single active cell.
            if (k != active || row1 > row2 || col1 > col2) continue;
            sheet_.selection.row1 = row1;
            sheet_.selection.row2 = row2;
            sheet_.selection.col1 = col1;
            sheet_.selection.col2 = col2;
        }
    }

    // An XF number past the table gives style 0, which Put leaves unapplied.
    StyleId XfStyle(uint16_t xf) const { return xf < c_.xfStyles->size() ? (*c_.xfStyles)[xf] : 0; }

    const std::string& SharedString(uint32_t index) const {
        if (index >= c_.sst->size()) ThrowMalformed();
        return (*c_.sst)[index];
    }

    static Value BoolErr(RecordReader& r) {
        uint8_t value = r.U8();
        // The second byte is 0 for a boolean. Otherwise the first byte is an error code, and an
        // unknown code becomes #VALUE!.
        if (r.U8() == 0) return value != 0;
        return ErrorFromByte(value).value_or(ErrorCode::Value);
    }

    template <typename ValueFn>
    void Cell(RecordReader& r, ValueFn value) {
        // The value function runs only after row, column and XF are read, so it reads the payload
        // that follows them.
        int row = r.U16(), col = r.U16();
        StyleId style = XfStyle(r.U16());
        Put(row, col, style, value());
    }

    void Put(int row, int col, StyleId style, Value value) {
        // Columns past the limit are dropped silently.
        if (col >= kMaxColumns) return;
        if (auto* text = std::get_if<std::string>(&value)) *text = ClipText(std::move(*text));
        // Only numbers with a date style are shifted. For example, 0 formatted dd/mm/yyyy in a
        // 1904 file becomes 1462.
        if (auto* number = std::get_if<double>(&value); number && c_.dates1904 && IsDateStyle(style))
            *number += k1904Offset;
        c_.book->SetCellValue(index_, row, col, std::move(value));
        if (style != 0) sheet_.cells.Get(row, col).style = style;
    }

    bool IsDateStyle(StyleId style) {
        // Emplacing false first caches the answer, so each style's format is parsed once. Only the
        // first format section decides.
        auto [it, added] = dateStyles_.emplace(style, false);
        if (added) {
            auto sections = format_detail::ParseSections(c_.book->styles.Get(style).numberFormat);
            it->second = !sections.empty() && sections[0].isDate;
        }
        return it->second;
    }

    void MulRk(RecordReader& r) {
        int row = r.U16(), col = r.U16();
        if (r.Left() < 2) ThrowMalformed();
        // Each cell takes 6 bytes (XF, then RK), and the last 2 bytes are the last column. For
        // example, 20 bytes left give 3 cells, starting at col.
        for (size_t n = (r.Left() - 2) / 6; n > 0; --n, ++col) {
            StyleId style = XfStyle(r.U16());
            Put(row, col, style, NumberValue(RkNumber(r.U32())));
        }
    }

    void MulBlank(RecordReader& r) {
        int row = r.U16(), col = r.U16();
        if (r.Left() < 2) ThrowMalformed();
        // Each cell takes a 2-byte XF, so 8 bytes left give 3 blanks.
        for (size_t n = (r.Left() - 2) / 2; n > 0; --n, ++col) Put(row, col, XfStyle(r.U16()), Value());
    }

    void Formula(RecordReader& r) {
        PendingFormula f;
        f.row = r.U16();
        f.col = r.U16();
        f.style = XfStyle(r.U16());
        f.cached = CachedResult(r.Take(8));
        // Next come the token length and the token bytes.
        r.Skip(6);  // flags, cache
        f.tokens = std::string(r.Take(r.U16()));
        // A formula past the column limit is not kept, so its cached value is not put either.
        if (f.col < kMaxColumns) formulas_.push_back(std::move(f));
    }

    void Shared(RecordReader& r) {
        SharedFormula shared;
        shared.area.row1 = r.U16();
        shared.area.row2 = r.U16();
        shared.area.col1 = r.U8();
        shared.area.col2 = r.U8();
        // The two bytes before the token length are skipped.
        r.Skip(2);
        shared.tokens = std::string(r.Take(r.U16()));
        shared_.push_back(std::move(shared));
    }

    void Row(RecordReader& r) {
        int row = r.U16();
        r.Skip(4);
        // The top bit is masked off. Heights of 0 or equal to the default are not stored.
        int height = std::min(r.U16() & 0x7FFF, kMaxRowHeight);
        if (height != kDefaultRowHeight && height > 0) sheet_.rowHeights[row] = height;
    }

    void ColInfo(RecordReader& r) {
        // Only last is clamped, so a range starting past the final column sets nothing.
        int first = r.U16(), last = std::min<int>(r.U16(), kMaxColumns - 1);
        int width = std::min<int>(r.U16(), kMaxColumnWidth);
        StyleId style = XfStyle(r.U16());
        bool hidden = r.U16() & kHiddenColumn;
        for (int col = first; col <= last; ++col) {
            sheet_.columns[col] = ColumnInfo{width, hidden, style};
            // Marked columns keep their own width in ApplyColumns.
            described_[col] = true;
        }
    }

    void ApplyColumns() {
        // A zero default width means no width record was seen, or it gave zero. Either way the
        // columns keep their widths.
        if (!defaultWidth_) return;
        for (int col = 0; col < kMaxColumns; ++col)
            if (!described_[col]) sheet_.columns[col].width = defaultWidth_;
    }

    // The tokens of a formula, or of the shared formula that its only token points at.
    std::string_view TokensOf(const PendingFormula& f) const {
        // The anchor is read little-endian; for example, tokens 01 05 00 02 00 point at row 5,
        // column 2. A shared formula matches only if its top-left cell is that anchor and its area
        // holds this cell.
        if (f.tokens.size() < 5 || f.tokens[0] != kSharedFormulaToken) return f.tokens;
        int row = static_cast<uint8_t>(f.tokens[1]) | (static_cast<uint8_t>(f.tokens[2]) << 8);
        int col = static_cast<uint8_t>(f.tokens[3]) | (static_cast<uint8_t>(f.tokens[4]) << 8);
        for (const SharedFormula& s : shared_)
            if (s.area.row1 == row && s.area.col1 == col && s.area.Contains(f.row, f.col)) return s.tokens;
        // With no match, the pointer token itself is decoded.
        return f.tokens;
    }

    // Formulas go in once every sheet exists; those the workbook cannot hold keep their value.
    void ApplyFormulas() {
        for (PendingFormula& f : formulas_) {
            // The host cell gives the offsets for relative references in shared tokens.
            auto expr = DecodeFormula(TokensOf(f), *c_.links, CellAddress{f.row, f.col});
            bool done = false;
            if (expr) {
                try {
                    // The expression is printed to text and set. A WorkbookError that
                    // SetCellFormula throws leads to the cached value.
                    c_.book->SetCellFormula(index_, f.row, f.col, PrintFormula(**expr, *c_.book));
                    done = true;
                } catch (const WorkbookError&) {
                }
            }
            // Style 0 keeps Put from setting a style, so the next line applies the style on both
            // paths.
            if (!done) Put(f.row, f.col, 0, std::move(f.cached));
            if (f.style != 0) sheet_.cells.Get(f.row, f.col).style = f.style;
        }
    }

    const std::vector<Record>& records_;
    size_t bof_;
    int index_;
    SheetContext c_;
    Sheet& sheet_;
    SheetSettings settings_;
    std::vector<PendingFormula> formulas_;
    std::vector<SharedFormula> shared_;
    std::map<StyleId, bool> dateStyles_;
    std::array<bool, kMaxColumns> described_{};
    int defaultWidth_ = 0;
    // This flag is set once STANDARDWIDTH is seen, after which DEFCOLWIDTH no longer changes
    // defaultWidth_.
    bool standardWidth_ = false;
};

}  // namespace

// This throws on a wrong BOF, a missing EOF, a bad shared string index or a short MULRK or
// MULBLANK record.
SheetSettings ReadSheet(const std::vector<Record>& records, size_t bof, int sheetIndex,
                        const SheetContext& context) {
    return SheetReader(records, bof, sheetIndex, context).Read();
}

}  // namespace workbook::xls
