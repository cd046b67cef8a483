/*
 * Splits a binary workbook stream into records and writes records back, handling CONTINUE records
 * so that data longer than one record's limit survives a round trip. ReadRecords appends each
 * CONTINUE record's data to the record before it and notes in breaks where each piece began.
 * RecordReader checks those breaks while reading a string, because characters that go on in a new
 * record start with a fresh flags byte. On the write side, RecordWriter splits long data blindly
 * at the limit. ContinuedRecord buffers one record and starts the next itself, so string headers
 * stay with their first character.
 */
#include "platform/workbook/io/xls/biff_records.h"

#include <algorithm>

#include "platform/workbook/io/xls/unicode.h"

namespace workbook::xls {

std::vector<Record> ReadRecords(std::string_view stream) {
    std::vector<Record> records;
    ByteReader r(stream);
    // Each record needs a 4-byte header, so a tail shorter than that is ignored; a size running
    // past the stream's end makes Take throw.
    while (r.Left() >= 4) {
        size_t offset = r.Pos();
        uint16_t id = r.U16();
        uint16_t size = r.U16();
        std::string_view data = r.Take(size);
        // A CONTINUE record with nothing before it is kept as a record of its own.
        if (id == rec::kContinue && !records.empty()) {
            // The offset where this piece starts in the joined data; data only grows, so breaks
            // stay sorted, as AtBreak's binary search requires.
            records.back().breaks.push_back(records.back().data.size());
            records.back().data.append(data);
        } else {
            records.push_back(Record{id, offset, std::string(data), {}});
        }
    }
    return records;
}

bool RecordReader::AtBreak() const {
    return std::binary_search(breaks_.begin(), breaks_.end(), Pos());
}

std::string RecordReader::String(int countBytes) {
    size_t count = countBytes == 1 ? U8() : U16();
    return StringBody(count);
}

std::string RecordReader::StringBody(size_t count) {
    uint8_t flags = U8();
    size_t runs = (flags & 0x08) ? U16() : 0;
    size_t extra = (flags & 0x04) ? U32() : 0;
    bool wide = flags & 0x01;
    std::u16string text;
    // Capped by the bytes left, so a count far larger than the record cannot force a large
    // allocation before the reads throw.
    text.reserve(std::min(count, Left()));
    for (size_t i = 0; i < count; ++i) {
        // A character that starts exactly at a continuation is preceded by a new flags byte, and
        // only its width bit is taken.
        if (AtBreak()) wide = U8() & 0x01;
        text.push_back(wide ? U16() : U8());
    }
    // The rich-text runs (4 bytes each) and the extended data follow the characters and are
    // skipped whole.
    Skip(runs * 4);
    Skip(extra);
    return Utf16ToUtf8(text);
}

bool IsCompressible(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

void WriteStringBody(ByteWriter& w, std::u16string_view text) {
    bool narrow = IsCompressible(text);
    w.U8(narrow ? 0 : 1);
    // In the narrow case every character is below 0x100, so writing only its low byte loses
    // nothing.
    for (char16_t c : text) narrow ? w.U8(c) : w.U16(c);
}

void WriteString(ByteWriter& w, std::string_view utf8, int countBytes) {
    std::u16string text = Utf8ToUtf16(utf8);
    countBytes == 1 ? w.U8(static_cast<uint32_t>(text.size())) : w.U16(static_cast<uint32_t>(text.size()));
    WriteStringBody(w, text);
}

void RecordWriter::Add(uint16_t id, std::string_view data) {
    // Long contents go on in CONTINUE records; the callers that split strings do it themselves.
    out_.U16(id);
    out_.U16(static_cast<uint32_t>(std::min(data.size(), kMaxRecordData)));
    out_.Bytes(data.substr(0, kMaxRecordData));
    // Example: 20000 bytes become a record of 8224, a CONTINUE of 8224 and a CONTINUE of 3552.
    for (size_t at = kMaxRecordData; at < data.size(); at += kMaxRecordData) {
        out_.U16(rec::kContinue);
        out_.U16(static_cast<uint32_t>(std::min(data.size() - at, kMaxRecordData)));
        out_.Bytes(data.substr(at, kMaxRecordData));
    }
}

void ContinuedRecord::Flush() {
    // Only the first flush carries the record's own id; every later flush is a CONTINUE record.
    out_.Add(first_ ? id_ : rec::kContinue, cur_);
    cur_ = ByteWriter();
    first_ = false;
}

void ContinuedRecord::Fixed(std::string_view bytes, size_t keepWith) {
    // keepWith reserves room for bytes that must follow in the same record, so a header moves to a
    // fresh record instead of ending one without its first character.
    if (bytes.size() + keepWith > Room()) Flush();
    cur_.Bytes(bytes);
}

ContinuedRecord::Place ContinuedRecord::String(std::string_view utf8, int countBytes) {
    std::u16string text = Utf8ToUtf16(utf8);
    const bool narrow = IsCompressible(text);
    const size_t unit = narrow ? 1 : 2;
    ByteWriter header;
    countBytes == 1 ? header.U8(static_cast<uint32_t>(text.size()))
                    : header.U16(static_cast<uint32_t>(text.size()));
    header.U8(narrow ? 0 : 1);
    // An empty string needs nothing kept with its header; otherwise one character unit must fit
    // after it.
    Fixed(header.Data(), text.empty() ? 0 : unit);
    // Taken after Fixed, when the header sits at the end of cur_; adding 4 accounts for the header
    // of the record cur_ will become, which is written at out_.Pos() on the next flush.
    Place place{out_.Pos() + 4 + cur_.Size() - header.Size(), 4 + cur_.Size() - header.Size()};
    for (char16_t c : text) {
        if (Room() < unit) {
            Flush();
            // The continuation repeats the string's width, since narrow is decided once for the
            // whole string.
            cur_.U8(narrow ? 0 : 1);
        }
        narrow ? cur_.U8(c) : cur_.U16(c);
    }
    return place;
}

}  // namespace workbook::xls
