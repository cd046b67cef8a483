// Reading a binary workbook: the globals (formats, sheets, links, names, shared strings), then each
// worksheet's cells and settings into a new workbook.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "platform/workbook/formula/printer.h"
#include "platform/workbook/io/xls/biff_records.h"
#include "platform/workbook/io/xls/compound_file.h"
#include "platform/workbook/io/xls/error_codes.h"
#include "platform/workbook/io/xls/formula_tokens.h"
#include "platform/workbook/io/xls/sheet_reader.h"
#include "platform/workbook/io/xls/xf_style.h"
#include "platform/workbook/io/xls_file.h"

namespace workbook {
namespace xls {
namespace {

// A NAME option bit: names with it set keep an empty text, so they are never defined, but they
// still take a slot in links_.names.
constexpr uint16_t kFunctionOrMacroName = 0x000E;

// offset is the stream position of the sheet's BOF. A type byte of 0 marks a worksheet.
struct BoundSheet {
    uint32_t offset = 0;
    std::string name;
    bool worksheet = false;
};

struct RawName {
    std::string name;     // empty for built-in names
    uint8_t builtin = 0;  // the built-in name's code
    uint16_t sheet = 0;   // 1-based, 0 for workbook scope
    std::string tokens;
};

// Gathers the raw tables of the globals substream. xfRecords and fontRecords_ point into records_,
// so the record vector must outlive this reader and any BookBuilder that uses it. Read must run
// before the public fields are used.
class GlobalsReader {
  public:
    explicit GlobalsReader(const std::vector<Record>& records) : records_(records) {}

    // Reads up to the globals' EOF.
    void Read() {
        // The first record must be a BOF whose version is BIFF8 and whose type is globals;
        // otherwise the file is malformed.
        if (records_.empty() || records_[0].id != rec::kBof) ThrowMalformed();
        RecordReader bof(records_[0]);
        if (bof.U16() != kBiff8Version || bof.U16() != kGlobalsType) ThrowMalformed();
        size_t i = 1;
        for (; i < records_.size() && records_[i].id != rec::kEof; ++i) Handle(records_[i]);
        // Running out of records without a globals EOF is malformed.
        if (i == records_.size()) ThrowMalformed();
        // Fonts are parsed only after every globals record has been seen, so their colours use the
        // PALETTE whatever its position relative to the FONT records.
        for (const auto& font : fontRecords_) xf.fonts.push_back(ReadFont(*font, xf.palette));
    }

    XfContext xf;
    std::vector<const xls::Record*> xfRecords;
    std::vector<BoundSheet> sheets;
    std::vector<std::string> sst;
    std::vector<RawName> names;
    // One entry per SUPBOOK, in the same order as externNames.
    std::vector<bool> supBookInternal;
    std::vector<std::vector<std::string>> externNames;
    struct Xti {
        uint16_t book, first, last;
    };
    // One entry per XTI, in file order; the sheet references in formula tokens index this list.
    std::vector<Xti> xtis;
    // A BOUNDSHEET number; dropped sheets count too.
    uint16_t activeSheet = 0;
    bool dates1904 = false;

  private:
    void Handle(const xls::Record& record) {
        RecordReader r(record);
        switch (record.id) {
            case rec::kFont:
                fontRecords_.push_back(&record);
                break;
            case rec::kFormat: {
                uint16_t index = r.U16();
                // A later FORMAT with the same number overwrites the earlier one.
                xf.formats[index] = r.String(2);
                break;
            }
            case rec::kXf:
                xfRecords.push_back(&record);
                break;
            case rec::kPalette:
                // At most kPaletteSize entries are read; the count in the record may ask for
                // fewer.
                for (int n = std::min<int>(r.U16(), kPaletteSize), k = 0; k < n; ++k)
                    xf.palette.Set(k, r.U32() & kMaxColour);  // the fourth byte is unused
                break;
            case rec::kBoundSheet: {
                BoundSheet sheet;
                sheet.offset = r.U32();
                r.Skip(1);  // visibility
                sheet.worksheet = r.U8() == 0;
                sheet.name = r.String(1);
                sheets.push_back(std::move(sheet));
                break;
            }
            case rec::kSst:
                ReadSst(r);
                break;
            case rec::kSupBook:
                // Each SUPBOOK opens a new list of extern names, and EXTERNNAME adds to the most
                // recent one. That is why an EXTERNNAME before any SUPBOOK throws.
                supBookInternal.push_back(IsInternalBook(record));
                externNames.emplace_back();
                break;
            case rec::kExternName:
                if (externNames.empty()) ThrowMalformed();
                r.Skip(6);
                externNames.back().push_back(r.String(1));
                break;
            case rec::kExternSheet:
                // A braced initialiser evaluates its elements left to right, so the three U16
                // reads fill book, first and last in order.
                for (int n = r.U16(), k = 0; k < n; ++k) xtis.push_back(Xti{r.U16(), r.U16(), r.U16()});
                break;
            case rec::kName:
                names.push_back(ReadName(r));
                break;
            case rec::kDateMode:
                dates1904 = r.U16() == 1;
                break;
            case rec::kWindow1:
                r.Skip(10);
                activeSheet = r.U16();
                break;
        }
    }

    // The workbook's own SUPBOOK is four bytes: its sheet count and a marker.
    static bool IsInternalBook(const xls::Record& record) {
        // A record of any other size counts as an external book.
        if (record.data.size() != 4) return false;
        RecordReader r(record);
        r.Skip(2);
        return r.U16() == kInternalBookMarker;
    }

    void ReadSst(RecordReader& r) {
        // The first count is skipped; only the unique count sets the number of strings read.
        r.Skip(4);
        uint32_t unique = r.U32();
        // Each string takes at least three bytes; a count beyond that is a lie not to reserve for.
        sst.reserve(std::min<size_t>(unique, r.Left() / 3));
        for (uint32_t k = 0; k < unique; ++k) sst.push_back(r.String(2));
    }

    // The layout is: options, a skipped byte, the name length, the token size, two skipped bytes,
    // the sheet, four skipped bytes, the name text, then the tokens. For a built-in name, the
    // first character of the text is its code; an empty text gives 0xFF.
    static RawName ReadName(RecordReader& r) {
        RawName name;
        uint16_t options = r.U16();
        r.Skip(1);
        uint8_t length = r.U8();
        uint16_t tokenBytes = r.U16();
        r.Skip(2);
        name.sheet = r.U16();
        r.Skip(4);
        std::string text = r.StringBody(length);
        name.tokens = std::string(r.Take(tokenBytes));
        if (options & kBuiltinName)
            name.builtin = text.empty() ? 0xFF : static_cast<uint8_t>(text[0]);
        else if (!(options & kFunctionOrMacroName))
            name.name = std::move(text);
        return name;
    }

    const std::vector<xls::Record>& records_;
    std::vector<const xls::Record*> fontRecords_;
};

// Builds the Workbook from the globals and the sheet substreams. Each step in Build needs the ones
// before it. MakeLinks uses sheetMap_ from MakeSheets, DefineNames decodes through links_, and
// ReadSheet needs xfStyles_ and links_. Automatic recalculation stays off while cells load.
// Recalculate then runs once, and the setting taken from the sheets is restored.
class BookBuilder {
  public:
    BookBuilder(const std::vector<Record>& records, GlobalsReader& globals)
        : records_(records), g_(globals), book_(std::make_unique<Workbook>()) {}

    std::unique_ptr<Workbook> Build() {
        book_->SetAutoRecalc(false);
        MakeSheets();
        MakeStyles();
        MakeLinks();
        DefineNames();
        std::vector<SheetSettings> settings;
        for (size_t k = 0; k < sheetRecords_.size(); ++k)
            settings.push_back(ReadSheet(records_, sheetRecords_[k], static_cast<int>(k), Context()));
        ApplyPrintSettings(settings);
        // activeSheet is a BOUNDSHEET number, so it goes through sheetMap_. A dropped or
        // out-of-range sheet falls back to index 0.
        int active = g_.activeSheet < sheetMap_.size() ? sheetMap_[g_.activeSheet] : -1;
        book_->SetActiveSheet(std::max(active, 0));
        book_->Recalculate();
        book_->SetAutoRecalc(autoRecalc_);
        return std::move(book_);
    }

  private:
    // Worksheets only; chart and macro sheets are dropped.
    void MakeSheets() {
        std::vector<std::string> names;
        for (const BoundSheet& sheet : g_.sheets) {
            // There is one sheetMap_ entry for every BOUNDSHEET, so later BOUNDSHEET numbers index
            // it directly.
            sheetMap_.push_back(sheet.worksheet ? static_cast<int>(names.size()) : -1);
            if (!sheet.worksheet) continue;
            names.push_back(sheet.name);
            sheetRecords_.push_back(FindSubstream(sheet.offset));
        }
        // A workbook needs at least one worksheet and at most kMaxSheets.
        if (names.empty() || names.size() > static_cast<size_t>(kMaxSheets)) ThrowMalformed();
        book_->SetSheetCount(static_cast<int>(names.size()));
        // Sheet k takes its file name. If a later sheet already holds that name, that sheet first
        // moves to a free name and gets its own name on its own turn. If an earlier sheet holds
        // it, the name was given twice, and RenameSheet throws.
        try {
            for (size_t k = 0; k < names.size(); ++k) {
                auto holder = book_->FindSheet(names[k]);
                int other = holder ? book_->SheetIndex(*holder) : -1;
                if (other > static_cast<int>(k)) book_->RenameSheet(other, book_->FreeSheetName());
                book_->RenameSheet(static_cast<int>(k), names[k]);
            }
        } catch (const WorkbookError&) {
            ThrowMalformed();  // a name no workbook may hold, or one given twice
        }
    }

    size_t FindSubstream(uint32_t offset) const {
        // lower_bound requires records_ to be sorted by offset.
        auto it = std::lower_bound(records_.begin(), records_.end(), offset,
                                   [](const Record& r, uint32_t at) { return r.offset < at; });
        // The BOUNDSHEET offset must land exactly on a BOF record.
        if (it == records_.end() || it->offset != offset || it->id != rec::kBof) ThrowMalformed();
        return static_cast<size_t>(it - records_.begin());
    }

    void MakeStyles() {
        for (const Record* record : g_.xfRecords)
            xfStyles_.push_back(book_->styles.Intern(ReadXf(*record, g_.xf)));
        // The first FONT record becomes the workbook's default font.
        if (!g_.xf.fonts.empty()) book_->defaultFont = g_.xf.fonts[0];
    }

    void MakeLinks() {
        links_.book = book_.get();
        links_.externNames = g_.externNames;
        // xtiSheet and xtiSupBook get one entry per XTI, in the same order. Only a reference into
        // this book that covers exactly one kept worksheet resolves to a sheet index. Spans,
        // external books and dropped sheets give -1.
        for (const auto& xti : g_.xtis) {
            bool internal = xti.book < g_.supBookInternal.size() && g_.supBookInternal[xti.book];
            bool single = internal && xti.first == xti.last && xti.first < sheetMap_.size();
            links_.xtiSheet.push_back(single ? sheetMap_[xti.first] : -1);
            links_.xtiSupBook.push_back(xti.book);
        }
        // Every name is listed, empty ones included, so name indices in the tokens stay aligned
        // with this list.
        for (const RawName& name : g_.names) links_.names.push_back(name.name);
    }

    // Names the workbook cannot hold (invalid, or defined by what it cannot express) are dropped.
    void DefineNames() {
        for (const RawName& name : g_.names) {
            // The print area is handled on its own. Other built-in names have empty text and are
            // skipped by the next check.
            if (name.builtin == static_cast<uint8_t>(kPrintAreaName)) {
                PrintArea(name);
                continue;
            }
            // When a name appears twice, the first definition wins.
            if (name.name.empty() || book_->Names().Find(name.name)) continue;
            auto expr = DecodeFormula(name.tokens, links_);
            if (!expr) continue;
            try {
                // The decoded expression is printed back to formula text for DefineName. A
                // WorkbookError drops that name only.
                book_->DefineName(name.name, PrintFormula(**expr, *book_));
            } catch (const WorkbookError&) {
            }
        }
    }

    void PrintArea(const RawName& name) {
        auto expr = DecodeFormula(name.tokens, links_);
        // Only a plain reference can become a print area.
        if (!expr || (*expr)->kind != ExprKind::Reference) return;
        const Ref& ref = (*expr)->ref;
        // name.sheet is a 1-based BOUNDSHEET number. Workbook scope and dropped sheets give host
        // 0.
        int local = name.sheet >= 1 && name.sheet <= sheetMap_.size() ? sheetMap_[name.sheet - 1] : -1;
        SheetId host = local >= 0 ? book_->SheetAt(local).Id() : 0;
        // If the resulting range has no sheet, no print area is set and the settings fall back to
        // the active sheet.
        RangeAddress range = RefRange(ref, host);
        if (range.sheet != 0) {
            book_->print.printArea = range;
            printAreaSheet_ = book_->SheetIndex(range.sheet);
        }
    }

    // The context points into this builder and g_, so it is valid only while both exist.
    SheetContext Context() { return SheetContext{book_.get(), &xfStyles_, &g_.sst, &links_, g_.dates1904}; }

    // The print set-up is the workbook's: it comes from the print area's sheet, else the active one.
    void ApplyPrintSettings(const std::vector<SheetSettings>& settings) {
        // Settings come from the print area's sheet if there is one, else the active sheet, else
        // sheet 0. settings is indexed by sheet index, the same numbering sheetMap_ yields.
        int from = printAreaSheet_;
        if (from < 0 && g_.activeSheet < sheetMap_.size()) from = sheetMap_[g_.activeSheet];
        const SheetSettings& s = settings[from >= 0 ? from : 0];
        // The print area is saved first, because assigning s.print would overwrite it.
        std::optional<RangeAddress> area = book_->print.printArea;
        book_->print = s.print;
        book_->print.printArea = area;
        // Protection is turned on if any sheet is protected, and automatic recalculation is turned
        // off if any sheet asks for manual.
        for (const SheetSettings& other : settings) {
            book_->protection = book_->protection || other.protect;
            autoRecalc_ = autoRecalc_ && !other.manualRecalc;
        }
    }

    const std::vector<Record>& records_;
    GlobalsReader& g_;
    std::unique_ptr<Workbook> book_;
    std::vector<int> sheetMap_;  // BOUNDSHEET number -> sheet index, -1 for dropped sheets
    // The position in records_ of each kept sheet's BOF, in sheet-index order.
    std::vector<size_t> sheetRecords_;
    std::vector<StyleId> xfStyles_;
    ReadLinks links_;
    int printAreaSheet_ = -1;
    bool autoRecalc_ = true;
};

}  // namespace
}  // namespace xls

// The GlobalsReader stays alive through Build, which holds a reference to it. Both refer to
// records, which lives until the function returns.
std::unique_ptr<Workbook> ReadXls(std::string_view file) {
    std::optional<std::string> stream = xls::ReadCompoundStream(file, "Workbook");
    if (!stream) throw WorkbookError(kUnsupportedFileFormat);  // older formats name the stream "Book"
    std::vector<xls::Record> records = xls::ReadRecords(*stream);
    xls::GlobalsReader globals(records);
    globals.Read();
    return xls::BookBuilder(records, globals).Build();
}

}  // namespace workbook
