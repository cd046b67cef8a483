// The GIF reader of the picture object: the first image of a GIF file with a global colour table,
// decoded into an 8-bit bitmap and its palette.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/win/gdi.h"

// Decodes one image's LZW data into an 8-bit pixel buffer whose rows are stored bottom-up.
class GifLzwDecoder {
  public:
    explicit GifLzwDecoder(std::FILE* file) : file_(file) {}
    GifLzwDecoder(const GifLzwDecoder&) = delete;
    GifLzwDecoder& operator=(const GifLzwDecoder&) = delete;

    // 0, or -1 for a bad code size or no memory. Data that ends early is no error.
    int Decode(unsigned char* pixels, int height, int width, bool interlaced, int stride);
    void InitCodeSize(int size);
    // The next code, or -1 when the data ends or cannot be read.
    int NextCode();
    // The memory of the row being decoded, and the step to the next row (interlaced or not).
    unsigned char* OutputRow() const;
    void NextRow();

  private:
    static constexpr int kMaxCodes = 4096;
    static constexpr int kMaxWidth = 12;

    void ResetTable();
    // Unwinds the string of a code onto the stack; false when the table loops or overflows.
    bool UnwindCode(int code);

    std::FILE* file_;
    int initialSize_ = 0;
    int codeWidth_ = 0;
    int clearCode_ = 0;
    int endCode_ = 0;
    int firstFree_ = 0;
    int nextFree_ = 0;
    int limit_ = 0;
    int bytesLeft_ = 0;
    int bitsLeft_ = 0;
    int currentByte_ = 0;
    int blockPos_ = 0;
    std::array<unsigned char, 255> block_{};
    std::array<unsigned char, kMaxCodes> stack_{};
    int stackTop_ = 0;
    std::array<unsigned char, kMaxCodes> suffix_{};
    std::array<std::uint16_t, kMaxCodes> prefix_{};
    int outputRow_ = 0;
    int pass_ = 1;
    unsigned char* pixels_ = nullptr;
    int height_ = 0;
    int width_ = 0;
    int stride_ = 0;
    bool interlaced_ = false;
};

class GifReader {
  public:
    GifReader() = default;
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;

    // The file's first image as a bitmap (the caller's), or null.
    win::HBITMAP LoadBitmap(const char* path);
    int ReadHeader(std::FILE* file);
    int ReadPixels(std::FILE* file, unsigned char* pixels);
    // A palette of the image's colours (the caller's).
    win::HPALETTE CreatePalette();
    win::HBITMAP CreateBitmap(int width, int height, int bitsPerPixel, const unsigned char* pixels,
                              win::HPALETTE palette);

    int ImageWidth() const { return Word(5); }
    int ImageHeight() const { return Word(7); }

  private:
    int Word(int at) const { return imageDescriptor_[at] | (imageDescriptor_[at + 1] << 8); }
    const unsigned char* Colors() const { return hasLocalTable_ ? localTable_.data() : globalTable_.data(); }

    std::array<unsigned char, 6> header_{};
    std::array<unsigned char, 7> screen_{};
    std::array<unsigned char, 768> globalTable_{};
    std::array<unsigned char, 768> localTable_{};
    std::array<unsigned char, 10> imageDescriptor_{};
    bool hasLocalTable_ = false;
    bool interlaced_ = false;
    std::uint16_t colorCount_ = 0;
};
