// Bitmap files and the conversions between packed DIBs, bitmaps and palettes.
#include "picture/dib.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "picture/file_io.h"
#include "picture/global_lock.h"
#include "picture/picture_limits.h"
#include "platform/win/cursor.h"
#include "platform/win/global_memory.h"
#include "platform/win/metafile.h"
#include "platform/win/paint.h"

using namespace win;

namespace {

// The 14-byte file header holds the type WORD at offset 0, the file size DWORD at offset 2 and the
// offset of the bits DWORD at offset 10; ReadDibFromFile copies these three fields out and keeps
// only what follows the header.
constexpr std::size_t kFileHeaderSize = 14;
constexpr WORD kBitmapFileType = 0x4D42;  // "BM"
// A header size of exactly 12 marks the core layout; any other accepted size must be at least 40,
// so larger info headers also pass.
constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kInfoHeaderSize = 40;
// File reads are split into pieces of at most this many bytes.
constexpr std::size_t kPieceSize = 32767;

// Mirrors the 12-byte core header, whose width and height are unsigned WORDs, unlike the signed
// LONGs of the info header.
struct CoreHeader {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};

// Every header starts with its own size, which decides the layout; memcpy reads it without relying
// on the block's alignment.
DWORD HeaderSize(const void* header) {
    DWORD size;
    std::memcpy(&size, header, sizeof size);
    return size;
}

bool IsCore(const void* header) {
    return HeaderSize(header) == kCoreHeaderSize;
}

int BitCount(const void* header) {
    return IsCore(header) ? static_cast<const CoreHeader*>(header)->bcBitCount
                          : static_cast<const BITMAPINFOHEADER*>(header)->biBitCount;
}

// Rows are padded to whole DWORDs, for example width 10 at 24 bits: (240 + 31) / 32 * 4 = 32
// bytes. The 64-bit maths keeps large widths from wrapping.
std::uint64_t RowBytes(std::uint64_t width, int bits) {
    return (width * static_cast<std::uint64_t>(bits) + 31) / 32 * 4;
}

// Whether the header, colour table and every row of bits that the header promises lie inside a
// block of this size, so that no later reader runs past it.
bool DibFitsBlock(const void* header, std::size_t size) {
    // Without four bytes not even the size field can be read.
    if (size < sizeof(DWORD)) return false;
    const DWORD headerSize = HeaderSize(header);
    if ((headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) || headerSize > size) return false;
    const auto width = static_cast<std::int64_t>(DibWidth(header));
    std::int64_t height = DibHeight(header);
    // A negative height marks a top-down bitmap; only its magnitude counts for the bytes needed.
    if (height < 0) height = -height;
    if (width <= 0 || height == 0) return false;
    // With bit fields the three colour masks follow an info header, where the bitmap's maker reads them.
    const bool masks =
        !IsCore(header) && static_cast<const BITMAPINFOHEADER*>(header)->biCompression == BI_BITFIELDS;
    // For example, a 40-byte header at 8 bits with 256 colours, 10 pixels wide and 2 high, needs
    // 40 + 1024 + 12 * 2 = 1088 bytes.
    const std::uint64_t needed =
        std::uint64_t{headerSize} + (masks ? 3 * sizeof(DWORD) : 0) +
        static_cast<std::uint64_t>(DibPaletteSize(header)) +
        RowBytes(static_cast<std::uint64_t>(width), BitCount(header)) * static_cast<std::uint64_t>(height);
    return needed <= size;
}

// Gives -1 if the position cannot be read or the seek fails; otherwise it puts the stream back
// where it was before returning the length.
long FileLength(std::FILE* file) {
    const long at = std::ftell(file);
    if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return length;
}

// Selects the palette (if any) into the DC in the foreground and realises it; gives back the old one.
HPALETTE UsePalette(HDC dc, HPALETTE palette) {
    // A null palette leaves the DC untouched and returns null, so callers know there is nothing to
    // restore.
    if (!palette) return nullptr;
    HPALETTE old = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    return old;
}

}  // namespace

// Returns 1 only if every byte arrived; on a short read it returns 0 with the stream advanced and
// the buffer partly filled.
int ReadFileInPieces(std::FILE* file, void* buffer, std::size_t count) {
    auto* at = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        const std::size_t piece = std::min(count, kPieceSize);
        if (std::fread(at, 1, piece, file) != piece) return 0;
        at += piece;
        count -= piece;
    }
    return 1;
}

// The result is a moveable global block holding the packed DIB (header, colour table and bits)
// without the file header, or null on any bad or short input.
HGLOBAL ReadDibFromFile(std::FILE* file) {
    unsigned char fileHeader[kFileHeaderSize];
    if (std::fread(fileHeader, 1, kFileHeaderSize, file) != kFileHeaderSize) return nullptr;
    WORD type;
    DWORD fileSize, bitsOffset;
    std::memcpy(&type, fileHeader, 2);
    std::memcpy(&fileSize, fileHeader + 2, 4);
    std::memcpy(&bitsOffset, fileHeader + 10, 4);
    if (type != kBitmapFileType) return nullptr;
    // A size field beyond the file is a short read to come; it is not worth an allocation.
    const long length = FileLength(file);
    // The bits offset must leave room at least for the header's size DWORD, and no field may point
    // past the file's real length.
    if (fileSize <= kFileHeaderSize || length < 0 || fileSize > static_cast<unsigned long>(length) ||
        bitsOffset <= kFileHeaderSize + sizeof(DWORD) || bitsOffset > fileSize)
        return nullptr;
    // The block holds everything after the file header, so the bits land at the same offsets they
    // had in the file minus 14.
    const std::size_t blockSize = fileSize - kFileHeaderSize;
    GlobalBlockLock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, blockSize));
    if (!block.data()) return nullptr;
    auto* dib = static_cast<unsigned char*>(block.data());
    const std::size_t headerPart = bitsOffset - kFileHeaderSize;
    const std::size_t bitsPart = fileSize - bitsOffset;
    // Only the header and colour table are read first, so their fields can be checked before the
    // bits are read.
    if (!ReadFileInPieces(file, dib, headerPart)) return nullptr;
    // The header decides where the bits go; they must fit the block, and so must all that the
    // header promises.
    if (!DibFitsBlock(dib, blockSize) || FindDibBits(dib) - dib > static_cast<std::ptrdiff_t>(headerPart))
        return nullptr;
    // The picture's dimensions must also pass the program's size limits; the height's sign is
    // dropped first.
    if (!PictureSizeAllowed(DibWidth(dib), std::abs(static_cast<long long>(DibHeight(dib))))) return nullptr;
    const std::size_t bitsAt = static_cast<std::size_t>(FindDibBits(dib) - dib);
    // DibFitsBlock has already kept bitsAt within the block, so the subtraction cannot wrap.
    if (bitsPart > blockSize - bitsAt || !ReadFileInPieces(file, dib + bitsAt, bitsPart)) return nullptr;
    return block.Release();
}

HGLOBAL OpenDibFile(const char* path) {
    // The wait cursor shows while the file is read, and the arrow comes back whether or not the
    // read succeeds.
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    HGLOBAL dib = nullptr;
    if (std::FILE* file = OpenForReading(path)) {
        dib = ReadDibFromFile(file);
        std::fclose(file);
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return dib;
}

int DibWidth(const void* header) {
    return IsCore(header) ? static_cast<const CoreHeader*>(header)->bcWidth
                          : static_cast<const BITMAPINFOHEADER*>(header)->biWidth;
}

int DibHeight(const void* header) {
    return IsCore(header) ? static_cast<const CoreHeader*>(header)->bcHeight
                          : static_cast<const BITMAPINFOHEADER*>(header)->biHeight;
}

// A nonzero biClrUsed wins but is capped at 0xFFFF, so it still fits the WORD count that
// CreateDibPalette uses. Otherwise only 1, 4 and 8 bits have a table; other depths give 0.
int DibNumColors(const void* header) {
    if (!IsCore(header)) {
        const DWORD used = static_cast<const BITMAPINFOHEADER*>(header)->biClrUsed;
        if (used != 0) return static_cast<int>(std::min<DWORD>(used, 0xFFFF));
    }
    switch (BitCount(header)) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

// Core entries are three bytes and info entries four, so a 4-bit core header has 16 * 3 = 48 bytes
// of table.
int DibPaletteSize(const void* header) {
    return DibNumColors(header) * (IsCore(header) ? 3 : 4);
}

// The bits are taken to follow the header and colour table directly.
const unsigned char* FindDibBits(const void* header) {
    return static_cast<const unsigned char*>(header) + HeaderSize(header) + DibPaletteSize(header);
}

HPALETTE CreateDibPalette(HGLOBAL dib) {
    GlobalBlockLock block(dib, false);
    if (!block.data() || !DibFitsBlock(block.data(), GlobalSize(dib))) return nullptr;
    const auto count = static_cast<WORD>(DibNumColors(block.data()));
    if (count == 0) return nullptr;
    const bool core = IsCore(block.data());
    const auto* table = static_cast<const unsigned char*>(block.data()) + HeaderSize(block.data());
    // A byte buffer sized for the palette header plus count entries stands in for the
    // variable-length LOGPALETTE.
    std::vector<unsigned char> record(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(record.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = count;
    for (WORD i = 0; i < count; ++i) {
        const unsigned char* entry = table + i * (core ? 3 : 4);
        // Table entries are stored blue, green, red, so they are swapped into the red, green, blue
        // order of PALETTEENTRY with no flags.
        palette->palPalEntry[i] = PALETTEENTRY{entry[2], entry[1], entry[0], 0};
    }
    return CreatePalette(palette);
}

HBITMAP BitmapFromDib(HGLOBAL dib, HPALETTE palette) {
    GlobalBlockLock block(dib, false);
    if (!block.data() || !DibFitsBlock(block.data(), GlobalSize(dib))) return nullptr;
    HDC screen = GetDC(nullptr);
    // Realising the palette in the screen DC first lets the conversion map the DIB's colours
    // through it; the old palette is put back afterwards.
    HPALETTE old = UsePalette(screen, palette);
    const auto* info = static_cast<const BITMAPINFO*>(block.data());
    HBITMAP bitmap =
        CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, FindDibBits(info), info, DIB_RGB_COLORS);
    if (old) SelectPalette(screen, old, FALSE);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

void DrawBitmapWithPalette(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& source, HPALETTE palette) {
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    if (palette) {
        // Both DCs select the palette as a background palette (TRUE), so drawing does not take
        // over the system palette.
        SelectPalette(memory, palette, TRUE);
        RealizePalette(memory);
        SelectPalette(dc, palette, TRUE);
        RealizePalette(dc);
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    // COLORONCOLOR drops rows and columns when shrinking instead of combining them.
    SetStretchBltMode(dc, COLORONCOLOR);
    const int targetWidth = target.right - target.left, targetHeight = target.bottom - target.top;
    const int sourceWidth = source.right - source.left, sourceHeight = source.bottom - source.top;
    // Equal sizes copy straight with BitBlt; any difference stretches the source into the target.
    if (targetWidth == sourceWidth && targetHeight == sourceHeight) {
        BitBlt(dc, target.left, target.top, targetWidth, targetHeight, memory, source.left, source.top,
               SRCCOPY);
    } else {
        StretchBlt(dc, target.left, target.top, targetWidth, targetHeight, memory, source.left, source.top,
                   sourceWidth, sourceHeight, SRCCOPY);
    }
    // The old object is selected back before the DC is deleted, so the bitmap does not stay
    // selected in it.
    SelectObject(memory, old);
    DeleteDC(memory);
}

void InitBitmapInfoHeader(BITMAPINFOHEADER* header, int width, int height, int bitsPerPixel) {
    *header = BITMAPINFOHEADER{};
    header->biSize = kInfoHeaderSize;
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    // Depths are rounded up to 1, 4, 8 or 24 bits, so 2 becomes 4, and 16 or 32 become 24.
    header->biBitCount = static_cast<WORD>(bitsPerPixel <= 1   ? 1
                                           : bitsPerPixel <= 4 ? 4
                                           : bitsPerPixel <= 8 ? 8
                                                               : 24);
    header->biSizeImage = static_cast<DWORD>(RowBytes(static_cast<std::uint64_t>(width), header->biBitCount) *
                                             static_cast<DWORD>(height));
}

bool DibHeaderOfBitmap(HBITMAP bitmap, BITMAPINFOHEADER* header) {
    BITMAP info{};
    if (GetObject(bitmap, sizeof info, &info) == 0) return false;
    // The bitmap's depth is its planes times its bits per pixel, for example 1 * 32, which the
    // header then rounds to 24.
    InitBitmapInfoHeader(header, info.bmWidth, info.bmHeight,
                         static_cast<WORD>(info.bmPlanes * info.bmBitsPixel));
    return true;
}

// Returns the number of rows GetDIBits copied, which is 0 on failure.
int DibRowsFromBitmap(HBITMAP bitmap, HPALETTE palette, BITMAPINFO* dib, int first, int count, void* bits) {
    HDC screen = GetDC(nullptr);
    HPALETTE old = UsePalette(screen, palette);
    const int rows = GetDIBits(screen, bitmap, static_cast<UINT>(first), static_cast<UINT>(count), bits, dib,
                               DIB_RGB_COLORS);
    if (old) SelectPalette(screen, old, FALSE);
    ReleaseDC(nullptr, screen);
    return rows;
}

HGLOBAL DibFromBitmap(HBITMAP bitmap, HPALETTE palette) {
    BITMAPINFOHEADER header;
    if (!DibHeaderOfBitmap(bitmap, &header)) return nullptr;
    // The block is sized for a 40-byte header, the colour table for the rounded depth and
    // biSizeImage bytes of bits.
    const std::size_t size =
        header.biSize + static_cast<std::size_t>(DibPaletteSize(&header)) + header.biSizeImage;
    GlobalBlockLock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    if (!block.data()) return nullptr;
    std::memcpy(block.data(), &header, sizeof header);
    auto* dib = static_cast<BITMAPINFO*>(block.data());
    // All rows are requested into the space just past the table. If none are copied, the block is
    // not released to the caller and null is returned.
    const int rows = DibRowsFromBitmap(bitmap, palette, dib, 0, header.biHeight,
                                       const_cast<unsigned char*>(FindDibBits(dib)));
    return rows != 0 ? block.Release() : nullptr;
}

// Returns 1 and fills desc with a metafile handle and its extents, or 0 with desc untouched.
int ReadPlaceableMetafile(const char* path, ole::PICTDESC* desc) {
    std::FILE* file = OpenForReading(path);
    if (!file) return 0;
    const FileCloser closer(file);
    // The file begins with a 22-byte header carrying the key, the bounding box and the units per
    // inch. An 18-byte metafile header follows, whose DWORD at offset 6 gives the metafile size in
    // 16-bit words.
    unsigned char placeable[22];
    unsigned char header[18];
    DWORD key;
    if (std::fread(placeable, 1, sizeof placeable, file) != sizeof placeable) return 0;
    std::memcpy(&key, placeable, sizeof key);
    if (key != 0x9AC6CDD7 || std::fread(header, 1, sizeof header, file) != sizeof header) return 0;
    DWORD words;
    std::memcpy(&words, header + 6, sizeof words);
    const std::size_t size = std::size_t{words} * 2;
    const long length = FileLength(file);
    // The metafile must be at least as long as its own header and no longer than the whole file.
    if (size < sizeof header || length < 0 || size > static_cast<unsigned long>(length)) return 0;
    std::vector<BYTE> bytes(size);
    // Seeking back to byte 22 makes the bytes handed to SetMetaFileBitsEx start with the
    // metafile's own header.
    if (std::fseek(file, sizeof placeable, SEEK_SET) != 0 || !ReadFileInPieces(file, bytes.data(), size))
        return 0;
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(size), bytes.data());
    if (!metafile) return 0;
    std::int16_t box[4];
    WORD unitsPerInch;
    // The box is four 16-bit values at offset 6 (left, top, right, bottom); the units per inch
    // follow at offset 14.
    std::memcpy(box, placeable + 6, sizeof box);
    std::memcpy(&unitsPerInch, placeable + 14, sizeof unitsPerInch);
    // A header without units cannot scale the picture: refused like any other bad header.
    if (unitsPerInch == 0) {
        DeleteMetaFile(metafile);
        return 0;
    }
    desc->picType = ole::PICTYPE_METAFILE;
    desc->wmf.hmeta = metafile;
    // Box units are scaled to 1440 per inch; for example, a box 2880 units wide at 720 units per
    // inch gives 2880 * 1440 / 720 = 5760.
    desc->wmf.xExt = (box[2] - box[0]) * 1440 / unitsPerInch;
    desc->wmf.yExt = (box[3] - box[1]) * 1440 / unitsPerInch;
    return 1;
}
