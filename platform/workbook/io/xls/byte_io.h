/*
 * Reads and writes little-endian integers, doubles and raw byte runs over strings. ByteReader
 * keeps a position over a string_view it does not own, so the viewed bytes must outlive it. Every
 * read checks the remaining length first and throws the unsupported-format error instead of
 * reading past the end. ByteWriter appends to a string of its own, which Take moves out.
 */
#pragma once
// Little-endian reading and writing over byte strings, as the binary workbook files store numbers.
// Reading past the end is a malformed file, never a read past the buffer.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/workbook/model/workbook_error.h"

namespace workbook::xls {

[[noreturn]] inline void ThrowMalformed() {
    throw WorkbookError(kUnsupportedFileFormat);
}

class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes, size_t pos = 0) : bytes_(bytes), pos_(pos) {}

    size_t Pos() const { return pos_; }
    size_t Size() const { return bytes_.size(); }
    // Seek refuses positions past the end but the constructor does not check its pos, so the guard
    // makes such a position read as nothing left instead of wrapping around.
    size_t Left() const { return pos_ <= bytes_.size() ? bytes_.size() - pos_ : 0; }
    void Seek(size_t pos) {
        // Seeking exactly to the end is allowed and leaves Left at 0.
        if (pos > bytes_.size()) ThrowMalformed();
        pos_ = pos;
    }
    void Skip(size_t count) {
        if (count > Left()) ThrowMalformed();
        pos_ += count;
    }
    // Take(1) has already thrown if no byte is left, so indexing [0] stays in range.
    uint8_t U8() { return static_cast<uint8_t>(Take(1)[0]); }
    uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
    double F64() {
        // The eight bytes are the double's bit pattern; memcpy reinterprets them without breaking
        // aliasing rules.
        uint64_t bits = Unsigned(8);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The returned view points into the reader's bytes and is valid only as long as they are.
    std::string_view Take(size_t count) {
        if (count > Left()) ThrowMalformed();
        std::string_view out = bytes_.substr(pos_, count);
        pos_ += count;
        return out;
    }

  private:
    uint64_t Unsigned(int size) {
        std::string_view b = Take(size);
        uint64_t value = 0;
        // Builds from the last byte down, so the bytes 0x34 0x12 give 0x1234.
        for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(b[i]);
        return value;
    }

    std::string_view bytes_;
    size_t pos_;
};

class ByteWriter {
  public:
    void U8(uint32_t v) { out_.push_back(static_cast<char>(v & 0xFF)); }
    void U16(uint32_t v) { Unsigned(v, 2); }
    void U32(uint32_t v) { Unsigned(v, 4); }
    void F64(double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Unsigned(bits, 8);
    }
    void Bytes(std::string_view bytes) { out_.append(bytes); }
    void Zeros(size_t count) { out_.append(count, '\0'); }
    size_t Size() const { return out_.size(); }
    const std::string& Data() const { return out_; }
    // The writer's string is left moved-from; ContinuedRecord::Flush assigns a fresh ByteWriter
    // instead of reusing it.
    std::string Take() { return std::move(out_); }

  private:
    // Least significant byte first; only the low bits are kept, so U16(0x12345) writes 0x45 0x23.
    void Unsigned(uint64_t v, int size) {
        for (int i = 0; i < size; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }

    std::string out_;
};

}  // namespace workbook::xls
