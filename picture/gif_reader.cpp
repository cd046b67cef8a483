// GIF files: header, colour tables, the first image descriptor and variable-length LZW data.
#include "picture/gif_reader.h"

#include <strings.h>
#include <cstring>
#include <vector>

#include "picture/file_io.h"
#include "picture/global_lock.h"
#include "picture/picture_limits.h"
#include "platform/win/paint.h"

using namespace win;

namespace {

// A short read, end of file and a read error all give false.
bool ReadExactly(std::FILE* file, void* buffer, std::size_t count) {
    return std::fread(buffer, 1, count, file) == count;
}

}  // namespace

// ---- LZW decoding -------------------------------------------------------------------------------

void GifLzwDecoder::InitCodeSize(int size) {
    // For a code size of 8, clear is 256, end is 257 and the first free code is 258; codes start
    // at 9 bits wide with a limit of 512.
    initialSize_ = size;
    clearCode_ = 1 << size;
    endCode_ = clearCode_ + 1;
    firstFree_ = clearCode_ + 2;
    ResetTable();
}

void GifLzwDecoder::ResetTable() {
    codeWidth_ = initialSize_ + 1;
    nextFree_ = firstFree_;
    limit_ = 1 << codeWidth_;
}

// Codes are packed least-significant bit first across sub-blocks, each of which is a length byte
// followed by that many bytes. A zero length (the block terminator) or a short read gives -1. A
// 9-bit code takes all 8 bits of one byte and then the low bit of the next.
int GifLzwDecoder::NextCode() {
    int code = 0;
    for (int got = 0; got < codeWidth_;) {
        if (bitsLeft_ == 0) {
            if (bytesLeft_ == 0) {
                const int length = std::fgetc(file_);
                if (length <= 0 || !ReadExactly(file_, block_.data(), static_cast<std::size_t>(length)))
                    return -1;
                bytesLeft_ = length;
                blockPos_ = 0;
            }
            currentByte_ = block_[static_cast<std::size_t>(blockPos_++)];
            --bytesLeft_;
            bitsLeft_ = 8;
        }
        const int take = std::min(bitsLeft_, codeWidth_ - got);
        // The bits are taken from the byte's low end; 8 - bitsLeft_ is the number of bits already
        // used.
        code |= ((currentByte_ >> (8 - bitsLeft_)) & ((1 << take) - 1)) << got;
        bitsLeft_ -= take;
        got += take;
    }
    return code;
}

unsigned char* GifLzwDecoder::OutputRow() const {
    // Image row 0 goes to the buffer's last row, which is the bottom-up order a DIB with a
    // positive height expects.
    return pixels_ + static_cast<std::size_t>(height_ - 1 - outputRow_) * static_cast<std::size_t>(stride_);
}

void GifLzwDecoder::NextRow() {
    if (!interlaced_) {
        ++outputRow_;
        return;
    }
    // These tables are indexed by pass 1 to 4 (pass_ starts at 1): every 8th row from 0, every 8th
    // from 4, every 4th from 2, and every 2nd from 1. For a height of 5 the rows come out in the
    // order 0, 4, 2, 1, 3, after which pass_ stays at 4 and outputRow_ 5 ends the output.
    static constexpr int kStep[] = {0, 8, 8, 4, 2};
    static constexpr int kStart[] = {0, 0, 4, 2, 1};
    outputRow_ += kStep[pass_];
    // A pass that runs past the image starts the next one; rows after the last pass are dropped.
    while (outputRow_ >= height_ && pass_ < 4) outputRow_ = kStart[++pass_];
}

// Follows the prefix chain and pushes suffixes, with the root code (below clearCode_) last, so
// that popping gives the string in order. The stack size bounds the walk.
bool GifLzwDecoder::UnwindCode(int code) {
    while (code >= clearCode_) {
        if (stackTop_ >= kMaxCodes) return false;
        stack_[static_cast<std::size_t>(stackTop_++)] = suffix_[static_cast<std::size_t>(code)];
        code = prefix_[static_cast<std::size_t>(code)];
    }
    if (stackTop_ >= kMaxCodes) return false;
    stack_[static_cast<std::size_t>(stackTop_++)] = static_cast<unsigned char>(code);
    return true;
}

int GifLzwDecoder::Decode(unsigned char* pixels, int height, int width, bool interlaced, int stride) {
    const int size = std::fgetc(file_);
    // Code sizes from 2 to 9 are accepted; anything else gives -1 before any pixel is written.
    if (size < 2 || size > 9) return -1;
    InitCodeSize(size);
    pixels_ = pixels;
    height_ = height;
    width_ = width;
    interlaced_ = interlaced;
    stride_ = stride;
    // Pixels go straight into their row of the bitmap's memory.
    unsigned char* row = OutputRow();
    int filled = 0;
    // A row is complete after width_ pixels; the stride padding is left untouched, and pixels
    // after the last row are dropped.
    const auto emit = [&](unsigned char pixel) {
        if (outputRow_ >= height_) return;
        row[filled++] = pixel;
        if (filled == width_) {
            NextRow();
            filled = 0;
            if (outputRow_ < height_) row = OutputRow();
        }
    };
    int oldCode = 0;
    int firstChar = 0;
    // Decoding ends with the image's last row: data beyond it, however long, is not read.
    for (int code = NextCode(); code != -1 && code != endCode_ && outputRow_ < height_; code = NextCode()) {
        if (code == clearCode_) {
            ResetTable();
            do code = NextCode();
            while (code == clearCode_);
            if (code == -1 || code == endCode_) break;
            // A first code after a clear that is not yet in the table is taken as 0.
            if (code >= nextFree_) code = 0;
            oldCode = firstChar = code;
            emit(static_cast<unsigned char>(code));
            continue;
        }
        stackTop_ = 0;
        int unwound = code;
        // This is a code that is not yet defined: its string is the old code's string followed by
        // that string's first character, which is pushed first so that it is emitted last.
        if (code >= nextFree_) {
            stack_[static_cast<std::size_t>(stackTop_++)] = static_cast<unsigned char>(firstChar);
            unwound = oldCode;
        }
        // A table that loops on itself can only come from corrupt data: decoding stops there.
        if (!UnwindCode(unwound)) break;
        const int first = stack_[static_cast<std::size_t>(stackTop_ - 1)];
        while (stackTop_ > 0) emit(stack_[static_cast<std::size_t>(--stackTop_)]);
        // The new entry is the old code's string plus the first character of the current string.
        if (nextFree_ < limit_) {
            prefix_[static_cast<std::size_t>(nextFree_)] = static_cast<std::uint16_t>(oldCode);
            suffix_[static_cast<std::size_t>(nextFree_)] = static_cast<unsigned char>(first);
            ++nextFree_;
            oldCode = code;
            firstChar = first;
        }
        // The width grows when the table reaches its limit, up to 12 bits. For example, with size
        // 8, once code 511 is assigned the width goes from 9 to 10 and the limit to 1024. At 12
        // bits the limit stays 4096, so table indices stay inside the 4096-entry arrays.
        if (nextFree_ >= limit_ && codeWidth_ < kMaxWidth) {
            ++codeWidth_;
            limit_ *= 2;
        }
    }
    // Data that ends early, or a table that loops, also gives 0, leaving the rows not yet reached
    // as they were.
    return 0;
}

// ---- The file -----------------------------------------------------------------------------------

int GifReader::ReadHeader(std::FILE* file) {
    // Reads the 6-byte header, which must begin with GIF in any case, and then the 7-byte logical
    // screen descriptor, whose byte 4 holds its flags.
    if (!ReadExactly(file, header_.data(), header_.size()) ||
        strncasecmp(reinterpret_cast<char*>(header_.data()), "GIF", 3) != 0 ||
        !ReadExactly(file, screen_.data(), screen_.size()))
        return 0;
    const int flags = screen_[4];
    // A file without a global colour table is refused, even when the image has a local one.
    if ((flags & 0x80) == 0) return 0;
    // A table holds 2^(n+1) colours: flag bits 7 give 256 entries of 768 bytes, which fills the
    // arrays exactly.
    colorCount_ = static_cast<std::uint16_t>(1 << ((flags & 7) + 1));
    if (!ReadExactly(file, globalTable_.data(), colorCount_ * 3u)) return 0;
    // Only an image descriptor that follows the global table directly is accepted, so an extension
    // block before it makes the read fail.
    if (!ReadExactly(file, imageDescriptor_.data(), imageDescriptor_.size()) || imageDescriptor_[0] != ',')
        return 0;
    // In the image flags, bit 0x80 means a local table that replaces the colours and their count,
    // and bit 0x40 means interlaced rows.
    const int imageFlags = imageDescriptor_[9];
    if (imageFlags & 0x80) {
        colorCount_ = static_cast<std::uint16_t>(1 << ((imageFlags & 7) + 1));
        if (!ReadExactly(file, localTable_.data(), colorCount_ * 3u)) return 0;
        hasLocalTable_ = true;
    }
    interlaced_ = (imageFlags & 0x40) != 0;
    return 1;
}

int GifReader::ReadPixels(std::FILE* file, unsigned char* pixels) {
    GifLzwDecoder decoder(file);
    // The width is rounded up to a multiple of 4 to match DIB row alignment; for example, 10
    // becomes 12.
    const int stride = (ImageWidth() + 3) & ~3;
    return decoder.Decode(pixels, ImageHeight(), ImageWidth(), interlaced_, stride) == 0 ? 1 : 0;
}

HPALETTE GifReader::CreatePalette() {
    std::vector<unsigned char> record(sizeof(LOGPALETTE) + colorCount_ * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(record.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = colorCount_;
    const unsigned char* colors = Colors();
    for (int i = 0; i < colorCount_; ++i)
        palette->palPalEntry[i] = {colors[i * 3], colors[i * 3 + 1], colors[i * 3 + 2], 0};
    return ::win::CreatePalette(palette);
}

HBITMAP GifReader::CreateBitmap(int width, int height, int bitsPerPixel, const unsigned char* pixels,
                                HPALETTE palette) {
    std::vector<unsigned char> dib(sizeof(BITMAPINFOHEADER) + colorCount_ * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(dib.data());
    info->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                                       width,
                                       height,
                                       1,
                                       static_cast<WORD>(bitsPerPixel),
                                       BI_RGB,
                                       0,
                                       0,
                                       0,
                                       colorCount_,
                                       0};
    const unsigned char* colors = Colors();
    for (int i = 0; i < colorCount_; ++i)
        info->bmiColors[i] = {colors[i * 3 + 2], colors[i * 3 + 1], colors[i * 3], 0};
    // The palette is selected and realised on the screen DC so that CreateDIBitmap maps the
    // colours through it; the old palette is put back afterwards.
    HDC screen = GetDC(nullptr);
    HPALETTE old = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, pixels, info, DIB_RGB_COLORS);
    SelectPalette(screen, old, FALSE);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

HBITMAP GifReader::LoadBitmap(const char* path) {
    std::FILE* file = OpenForReading(path);
    if (!file) return nullptr;
    const FileCloser closer(file);
    if (!ReadHeader(file)) return nullptr;
    const int width = ImageWidth(), height = ImageHeight();
    // The size is checked before the pixel buffer is allocated.
    if (!PictureSizeAllowed(width, height)) return nullptr;
    const std::size_t stride = static_cast<std::size_t>((width + 3) & ~3);
    // The zero-filled buffer makes rows that the data never reaches come out as colour 0. The lock
    // owns the block, so the block is freed on every return, including after the bitmap has been
    // made from it.
    GlobalBlockLock block(
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, stride * static_cast<std::size_t>(height)));
    if (!block.data() || !ReadPixels(file, static_cast<unsigned char*>(block.data()))) return nullptr;
    HPALETTE palette = CreatePalette();
    HBITMAP bitmap = CreateBitmap(width, height, 8, static_cast<unsigned char*>(block.data()), palette);
    // Only the bitmap goes to the caller, so the palette is deleted once the bitmap exists.
    DeleteObject(palette);
    return bitmap;
}
