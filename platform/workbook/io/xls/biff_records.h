#pragma once
// The record stream of a binary workbook: record numbers, reading with CONTINUE records joined to
// the record before them, and writing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/io/xls/byte_io.h"

namespace workbook::xls {

namespace rec {
inline constexpr uint16_t kFormula = 0x0006;
inline constexpr uint16_t kEof = 0x000A;
inline constexpr uint16_t kCalcMode = 0x000D;
inline constexpr uint16_t kProtect = 0x0012;
inline constexpr uint16_t kName = 0x0018;
inline constexpr uint16_t kSelection = 0x001D;
inline constexpr uint16_t kDateMode = 0x0022;
inline constexpr uint16_t kExternName = 0x0023;
inline constexpr uint16_t kLeftMargin = 0x0026;
inline constexpr uint16_t kRightMargin = 0x0027;
inline constexpr uint16_t kTopMargin = 0x0028;
inline constexpr uint16_t kBottomMargin = 0x0029;
inline constexpr uint16_t kPrintGridLines = 0x002B;
inline constexpr uint16_t kFont = 0x0031;
inline constexpr uint16_t kContinue = 0x003C;
inline constexpr uint16_t kWindow1 = 0x003D;
inline constexpr uint16_t kCodePage = 0x0042;
inline constexpr uint16_t kDefColWidth = 0x0055;
inline constexpr uint16_t kExternSheet = 0x0017;
inline constexpr uint16_t kColInfo = 0x007D;
inline constexpr uint16_t kWsBool = 0x0081;
inline constexpr uint16_t kHCenter = 0x0083;
inline constexpr uint16_t kVCenter = 0x0084;
inline constexpr uint16_t kBoundSheet = 0x0085;
inline constexpr uint16_t kPalette = 0x0092;
inline constexpr uint16_t kStandardWidth = 0x0099;
inline constexpr uint16_t kSetup = 0x00A1;
inline constexpr uint16_t kMulRk = 0x00BD;
inline constexpr uint16_t kMulBlank = 0x00BE;
inline constexpr uint16_t kRString = 0x00D6;
inline constexpr uint16_t kXf = 0x00E0;
inline constexpr uint16_t kSst = 0x00FC;
inline constexpr uint16_t kLabelSst = 0x00FD;
inline constexpr uint16_t kExtSst = 0x00FF;
inline constexpr uint16_t kDimensions = 0x0200;
inline constexpr uint16_t kBlank = 0x0201;
inline constexpr uint16_t kNumber = 0x0203;
inline constexpr uint16_t kLabel = 0x0204;
inline constexpr uint16_t kBoolErr = 0x0205;
inline constexpr uint16_t kString = 0x0207;
inline constexpr uint16_t kRow = 0x0208;
inline constexpr uint16_t kArray = 0x0221;
inline constexpr uint16_t kDefaultRowHeight = 0x0225;
inline constexpr uint16_t kWindow2 = 0x023E;
inline constexpr uint16_t kRk = 0x027E;
inline constexpr uint16_t kStyle = 0x0293;
inline constexpr uint16_t kFormat = 0x041E;
inline constexpr uint16_t kSharedFormula = 0x04BC;
inline constexpr uint16_t kSupBook = 0x01AE;
inline constexpr uint16_t kBof = 0x0809;
}  // namespace rec

// Field values that both the reader and the writer use.
inline constexpr uint16_t kBiff8Version = 0x0600;
inline constexpr uint16_t kGlobalsType = 0x0005;    // BOF of the workbook globals
inline constexpr uint16_t kWorksheetType = 0x0010;  // BOF of a worksheet
inline constexpr uint16_t kBuiltinName = 0x0020;    // NAME option: a built-in name such as the print area
inline constexpr char kPrintAreaName = 0x06;
inline constexpr uint16_t kInternalBookMarker = 0x0401;  // SUPBOOK of the workbook itself
inline constexpr uint16_t kFitToPage = 0x0100;           // WSBOOL option
inline constexpr uint16_t kPortrait = 0x0002;            // SETUP option

// Records carry at most this much data; longer contents go on in CONTINUE records.
inline constexpr size_t kMaxRecordData = 8224;

struct Record {
    uint16_t id = 0;
    size_t offset = 0;  // of the record's header in the stream
    std::string data;
    std::vector<size_t> breaks;  // offsets in data where a CONTINUE record's data began
};

// Every record of the stream, CONTINUE records joined to the one before.
std::vector<Record> ReadRecords(std::string_view stream);

// Reads a record's fields, including strings whose characters go on past a CONTINUE boundary
// (where a fresh flags byte says how wide the remaining characters are).
class RecordReader : public ByteReader {
  public:
    explicit RecordReader(const Record& record) : ByteReader(record.data), breaks_(record.breaks) {}
    // A string with a 1- or 2-byte character count before its flags, as UTF-8.
    std::string String(int countBytes);
    // The flags and characters of a string whose count was read already.
    std::string StringBody(size_t count);

  private:
    bool AtBreak() const;
    const std::vector<size_t>& breaks_;
};

// A string with a 1- or 2-byte character count, one byte a character where they all fit.
void WriteString(ByteWriter& w, std::string_view utf8, int countBytes);
// The flags byte and the characters only (names store their count elsewhere).
void WriteStringBody(ByteWriter& w, std::u16string_view text);
// Whether every character fits in one byte.
bool IsCompressible(std::u16string_view text);

class RecordWriter {
  public:
    void Add(uint16_t id, std::string_view data);
    void Add(uint16_t id, const ByteWriter& data) { Add(id, data.Data()); }
    // Offset of the next record from the start of this writer's output.
    size_t Pos() const { return out_.Size(); }
    std::string Take() { return out_.Take(); }

  private:
    ByteWriter out_;
};

// A record whose strings may run on into CONTINUE records; where characters go on in a new record,
// a fresh flags byte says how wide they are.
class ContinuedRecord {
  public:
    ContinuedRecord(RecordWriter& out, uint16_t id) : out_(out), id_(id) {}
    ContinuedRecord(const ContinuedRecord&) = delete;
    ContinuedRecord& operator=(const ContinuedRecord&) = delete;

    // Bytes that stay together in one record.
    void Fixed(std::string_view bytes, size_t keepWith = 0);
    struct Place {
        size_t streamPos;     // of the string's first byte, from the start of the writer's output
        size_t recordOffset;  // of it from the start of its record's header
    };
    // A string with a 1- or 2-byte character count; its header stays with its first character.
    Place String(std::string_view utf8, int countBytes);
    void Finish() { Flush(); }

  private:
    size_t Room() const { return kMaxRecordData - cur_.Size(); }
    void Flush();

    RecordWriter& out_;
    uint16_t id_;
    ByteWriter cur_;
    bool first_ = true;
};

}  // namespace workbook::xls
