// Writing a binary workbook: the sheets first (they collect the shared strings and the external
// names their formulas use), then the globals before them, with each sheet's offset filled in.
#include <algorithm>
#include <map>

#include "platform/workbook/io/xls/biff_records.h"
#include "platform/workbook/io/xls/compound_file.h"
#include "platform/workbook/io/xls/formula_tokens.h"
#include "platform/workbook/io/xls/number_formats.h"
#include "platform/workbook/io/xls/sheet_writer.h"
#include "platform/workbook/io/xls/unicode.h"
#include "platform/workbook/io/xls/xf_style.h"
#include "platform/workbook/io/xls_file.h"

namespace workbook {
namespace xls {
namespace {

constexpr uint16_t kUnicodeCodePage = 1200;
constexpr uint16_t kAddInBookMarker = 0x3A01;
constexpr uint16_t kNoSheet = 0xFFFE;
// The index step is at least 8 and grows so that EXTSST never gets more than this many entries:
// 5000 strings gives step 8 and 625 entries, 20000 strings gives step 20 and 1000 entries.
constexpr size_t kExtSstBuckets = 1024;

// Fonts, number formats, palette and XF records of every style the workbook holds.
class StyleRecords {
  public:
    // Registers every font and number format in order of first use, so their numbers are fixed
    // before Write runs; Write asks again and finds the same entries. The palette must be assigned
    // here, before fonts and XFs are encoded against it.
    explicit StyleRecords(const Workbook& book) : book_(book) {
        std::vector<Colour> colours{book.defaultFont.colour};
        for (StyleId id = 0; id < book.styles.Count(); ++id) {
            const Style& s = book.styles.Get(id);
            colours.push_back(s.font.colour);
            // A border side adds its colour only when it has a style.
            for (const BorderSide* side : {&s.left, &s.right, &s.top, &s.bottom})
                if (side->style) colours.push_back(side->colour);
            if (s.pattern) {
                colours.push_back(s.patternForeground);
                colours.push_back(s.patternBackground);
            }
            FontNumber(s.font);
            FormatNumber(s.numberFormat);
        }
        palette_.Assign(colours);
    }

    void Write(RecordWriter& out) {
        // The default font fills the first four font slots, so fonts_ entries follow from position
        // 4, matching the 4 + index that FontNumber passes on.
        for (int k = 0; k < 4; ++k) Font(out, book_.defaultFont);
        for (const FontSpec& font : fonts_) Font(out, font);
        // The map writes formats in text order, but each record carries the number assigned at
        // first use.
        for (const auto& [text, number] : formats_) {
            ByteWriter w;
            w.U16(number);
            WriteString(w, text, 2);
            out.Add(rec::kFormat, w);
        }
        // The built-in style XFs come first, so the cell XF of style id is record kStyleXfCount +
        // id in XF order.
        for (uint16_t k = 0; k < kStyleXfCount; ++k) StyleXf(out);
        for (StyleId id = 0; id < book_.styles.Count(); ++id) {
            const Style& s = book_.styles.Get(id);
            ByteWriter w;
            WriteXf(w, s, FontNumber(s.font), FormatNumber(s.numberFormat), palette_);
            out.Add(rec::kXf, w);
        }
        ByteWriter normal;
        normal.U16(0x8000);  // built-in style over XF 0
        normal.U8(0);        // "Normal"
        normal.U8(0xFF);
        out.Add(rec::kStyle, normal);
        ByteWriter colours;
        colours.U16(kPaletteSize);
        for (Colour c : palette_.Colours()) colours.U32(c);
        out.Add(rec::kPalette, colours);
    }

  private:
    uint16_t FontNumber(const FontSpec& font) {
        if (font == book_.defaultFont) return 0;
        auto it = std::find(fonts_.begin(), fonts_.end(), font);
        // The search is linear, and a new font is appended, so a font's number never changes once
        // given.
        if (it == fonts_.end()) it = fonts_.insert(fonts_.end(), font);
        return xls::FontNumber(4 + static_cast<size_t>(it - fonts_.begin()));
    }

    uint16_t FormatNumber(const std::string& text) {
        if (text == "General") return 0;
        // The number is computed before insertion: the first format gets kFirstUserFormat, the
        // next kFirstUserFormat + 1. A repeated text leaves the map unchanged and returns the
        // number it already had.
        auto [it, added] = formats_.emplace(text, static_cast<uint16_t>(kFirstUserFormat + formats_.size()));
        return it->second;
    }

    void Font(RecordWriter& out, const FontSpec& font) const {
        ByteWriter w;
        WriteFont(w, font, palette_);
        out.Add(rec::kFont, w);
    }

    static void StyleXf(RecordWriter& out) {
        ByteWriter w;
        w.U16(0);
        w.U16(0);
        w.U16(0xFFF5);  // a locked style XF without parent
        w.U8(0x20);     // bottom-aligned
        w.Zeros(3);
        w.U32(0);
        w.U32(0);
        w.U16(kAutoForeground | (kAutoBackground << 7));
        out.Add(rec::kXf, w);
    }

    const Workbook& book_;
    std::vector<FontSpec> fonts_;  // beyond the default font
    std::map<std::string, uint16_t> formats_;
    Palette palette_;
};

// Writes the globals substream into out_ in the order of Write and keeps where each sheet's stream
// offset must be patched. Links reads the extern names, so every formula must already be encoded
// through links_.
class GlobalsWriter {
  public:
    GlobalsWriter(const Workbook& book, WriteLinks& links, SharedStrings& strings)
        : book_(book), links_(links), strings_(strings) {}

    // The globals with zero sheet offsets; SheetOffsetPositions() says where to put them.
    std::string Write(const std::vector<std::pair<std::string, std::string>>& names,
                      const std::string& printArea) {
        ByteWriter bof;
        WriteBof(bof, kGlobalsType);
        out_.Add(rec::kBof, bof);
        Short(rec::kCodePage, kUnicodeCodePage);
        Window1();
        Short(rec::kDateMode, 0);
        StyleRecords(book_).Write(out_);
        BoundSheets();
        Links();
        // Names given here are global: sheet 0 and no built-in flag.
        for (const auto& [name, tokens] : names) Name(name, tokens, 0);
        if (!printArea.empty())
            Name(std::string(1, kPrintAreaName), printArea,
                 book_.SheetIndex(book_.print.printArea->sheet) + 1);
        Sst();
        out_.Add(rec::kEof, "");
        return out_.Take();
    }

    const std::vector<size_t>& SheetOffsetPositions() const { return offsetPositions_; }

  private:
    // Takes a 32-bit value but writes only its low 16 bits.
    void Short(uint16_t id, uint32_t value) {
        ByteWriter w;
        w.U16(value);
        out_.Add(id, w);
    }

    void Window1() {
        ByteWriter w;
        for (uint32_t v : {0x0168, 0x001E, 0x3A5C, 0x2328, 0x0038}) w.U16(v);
        w.U16(book_.ActiveSheetIndex());
        w.U16(0);
        w.U16(1);
        w.U16(0x0258);
        out_.Add(rec::kWindow1, w);
    }

    void BoundSheets() {
        for (int k = 0; k < book_.SheetCount(); ++k) {
            ByteWriter w;
            w.U32(0);
            w.U8(0);
            w.U8(0);
            WriteString(w, book_.SheetAt(k).name, 1);
            // The offset field is the first field of the body, 4 bytes past the record start where
            // the id and length go.
            offsetPositions_.push_back(out_.Pos() + 4);
            out_.Add(rec::kBoundSheet, w);
        }
    }

    // The book itself and, when formulas use them, an add-in book holding unknown functions and
    // undefined names; one EXTERNSHEET entry per sheet, numbered as the sheets are.
    void Links() {
        ByteWriter self;
        self.U16(book_.SheetCount());
        self.U16(kInternalBookMarker);
        out_.Add(rec::kSupBook, self);
        const auto& externs = links_.ExternNames();
        if (!externs.empty()) {
            ByteWriter addIn;
            addIn.U16(1);
            addIn.U16(kAddInBookMarker);
            out_.Add(rec::kSupBook, addIn);
            for (const std::string& name : externs) {
                ByteWriter w;
                w.U16(0);
                w.U32(0);
                WriteString(w, name, 1);
                w.U16(2);
                w.U8(0x1C);  // #REF!, as add-in names carry
                w.U8(0x17);
                out_.Add(rec::kExternName, w);
            }
        }
        ByteWriter sheets;
        sheets.U16(book_.SheetCount() + (externs.empty() ? 0 : 1));
        for (int k = 0; k < book_.SheetCount(); ++k) {
            sheets.U16(0);
            sheets.U16(k);
            sheets.U16(k);
        }
        if (!externs.empty()) {
            sheets.U16(1);
            sheets.U16(kNoSheet);
            sheets.U16(kNoSheet);
        }
        out_.Add(rec::kExternSheet, sheets);
    }

    // Sheet 0 makes a global name; any other value is the one-based sheet index and marks the name
    // built-in.
    void Name(const std::string& name, const std::string& tokens, int sheet) {
        std::u16string text = Utf8ToUtf16(name);
        ByteWriter w;
        w.U16(sheet ? kBuiltinName : 0);
        w.U8(0);
        w.U8(static_cast<uint32_t>(text.size()));
        w.U16(static_cast<uint32_t>(tokens.size()));
        w.U16(0);
        w.U16(sheet);
        w.Zeros(4);
        WriteStringBody(w, text);
        w.Bytes(tokens);
        out_.Add(rec::kName, w);
    }

    // The shared strings, and the index of every so-many-th string that lets readers seek.
    void Sst() {
        const auto& list = strings_.List();
        const size_t step = std::max<size_t>(8, (list.size() + kExtSstBuckets - 1) / kExtSstBuckets);
        // Every step-th string, starting with the first, gets an index entry with its position in
        // the stream and its offset within the record that holds it.
        ContinuedRecord sst(out_, rec::kSst);
        ByteWriter counts;
        // The first count is the total number of uses; the second is the number of distinct
        // strings.
        counts.U32(strings_.Uses());
        counts.U32(static_cast<uint32_t>(list.size()));
        sst.Fixed(counts.Data());
        ByteWriter index;
        index.U16(static_cast<uint32_t>(step));
        for (size_t k = 0; k < list.size(); ++k) {
            ContinuedRecord::Place place = sst.String(list[k], 2);
            if (k % step != 0) continue;
            index.U32(static_cast<uint32_t>(place.streamPos));
            index.U16(static_cast<uint32_t>(place.recordOffset));
            index.U16(0);
        }
        sst.Finish();
        out_.Add(rec::kExtSst, index);
    }

    const Workbook& book_;
    WriteLinks& links_;
    SharedStrings& strings_;
    RecordWriter out_;
    std::vector<size_t> offsetPositions_;
};

std::string PrintAreaTokens(const Workbook& book, WriteLinks& links) {
    const auto& area = book.print.printArea;
    // An empty string means no print area: none is set, or its sheet is not in the book.
    if (!area || book.SheetIndex(area->sheet) < 0) return {};
    Expr ref;
    ref.kind = ExprKind::Reference;
    ref.ref = Ref{RefKind::Area, area->sheet, area->row1, area->col1, area->row2,
                  area->col2,    true,        true,       true,       true};
    // Encoded through links like any formula, so its sheet reference uses the EXTERNSHEET
    // numbering.
    return EncodeFormula(ref, links);
}

void PatchU32(std::string& bytes, size_t at, uint32_t value) {
    // Writes the value little-endian, low byte first, over four existing bytes.
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

}  // namespace
}  // namespace xls

std::string WriteXls(const Workbook& book) {
    using namespace xls;
    std::vector<std::string> nameList;
    for (int k = 0; k < book.NameCount(); ++k) nameList.push_back(book.NameAt(k));
    WriteLinks links(book, nameList);
    SharedStrings strings;
    std::vector<std::string> sheets;
    // Sheets are written first so that strings and links collect every shared string and extern
    // name before the globals list them.
    for (int k = 0; k < book.SheetCount(); ++k) sheets.push_back(WriteSheet(book, k, links, strings));
    std::vector<std::pair<std::string, std::string>> names;
    for (const std::string& name : nameList)
        names.emplace_back(name, EncodeFormula(*book.Names().Find(name)->definition, links));
    // Names and the print area are encoded before the globals are written, since Links reads the
    // extern names they may add.
    std::string printArea = PrintAreaTokens(book, links);

    GlobalsWriter globals(book, links, strings);
    std::string stream = globals.Write(names, printArea);
    for (size_t k = 0; k < sheets.size(); ++k) {
        // Each sheet starts where the stream ends so far, so its offset is absolute: globals of
        // 2000 bytes and a first sheet of 500 put sheets at 2000 and 2500.
        PatchU32(stream, globals.SheetOffsetPositions()[k], static_cast<uint32_t>(stream.size()));
        stream += sheets[k];
    }
    return WriteCompoundFile("Workbook", stream);
}

}  // namespace workbook
