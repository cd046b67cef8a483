// Reading and writing device-independent bitmaps in 1, 4, 8, 16, 24 and 32 bits per pixel.
#include "platform/win/gdi_dib.h"

#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/win/gdi_object.h"

namespace win {

struct Masks {
    DWORD red, green, blue;
};

// What a DIB's header says, whichever header it has, with its colours looked up.
struct DibFormat {
    BITMAPINFOHEADER header{};  // as a BITMAPINFOHEADER, biSize kept
    Masks masks{0xFF0000, 0x00FF00, 0x0000FF};
    std::vector<QRgb> colors;
    std::array<QRgb, 256> table{};  // all 256 entries of an 8-bit DIB's colours, for its rows
};

namespace {

// Larger DIBs are refused rather than allocated: no plan picture comes near this.
constexpr qint64 kMaxPixels = qint64{1} << 28;

// Scales the masked field to 0..255. A zero mask reads as 0. For example, with mask 0x7C00 and
// value 0x4000 the shift is 10 and max is 31, so the field 16 gives 16 * 255 / 31 = 131, and a
// full field of 31 gives 255.
int Channel(DWORD value, DWORD mask) {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const DWORD max = mask >> shift;
    return static_cast<int>(((value & mask) >> shift) * 255 / max);
}

// The BITMAPCOREHEADER of old-style DIBs: 16-bit sizes and a table of three-byte colours.
struct CoreHeader {
    // Five fields, twelve bytes in all. ParseDib and DibSize tell this header from the others by
    // that biSize alone.
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};

// The sizes are unsigned 16-bit, so a core DIB always has a positive height and is bottom-up. It
// is read as uncompressed, with no count of used colours, so it always has the full table for its
// depth.
BITMAPINFOHEADER FromCore(const BITMAPINFO* info) {
    CoreHeader core;
    std::memcpy(&core, info, sizeof core);
    return {sizeof(CoreHeader),
            core.bcWidth,
            core.bcHeight,
            core.bcPlanes,
            core.bcBitCount,
            BI_RGB,
            0,
            0,
            0,
            0,
            0};
}

// With DIB_PAL_COLORS the table holds 16-bit indexes into the given palette. A missing palette or
// an index past its entries gives black. Otherwise entries are blue, green, red, in three bytes
// for a core table and four for the others.
QRgb TableEntry(const unsigned char* table, bool core, UINT usage, const PaletteObject* palette, int index) {
    if (usage == DIB_PAL_COLORS) {
        WORD entry;
        std::memcpy(&entry, table + index * 2, 2);
        if (!palette || entry >= palette->entries.size()) return qRgb(0, 0, 0);
        const PALETTEENTRY& e = palette->entries[entry];
        return qRgb(e.peRed, e.peGreen, e.peBlue);
    }
    const unsigned char* bgr = table + index * (core ? 3 : 4);
    return qRgb(bgr[2], bgr[1], bgr[0]);
}

// Fills out from any of the header kinds. It returns false when the header is shorter than a
// BITMAPINFOHEADER, is over 1024 bytes, or fails DibHeaderValid.
bool ParseDib(const BITMAPINFO* info, UINT usage, const PaletteObject* palette, DibFormat* out) {
    const bool core = info->bmiHeader.biSize == sizeof(CoreHeader);
    out->header = core ? FromCore(info) : info->bmiHeader;
    // The copy checked has biSize set to a full header's size, so a core header of twelve bytes
    // passes DibHeaderValid. The real biSize stays in out->header, because the colour table starts
    // right after it.
    BITMAPINFOHEADER check = out->header;
    check.biSize = sizeof(BITMAPINFOHEADER);
    if (!core && out->header.biSize < sizeof(BITMAPINFOHEADER)) return false;
    if (!DibHeaderValid(check) || out->header.biSize > 1024) return false;
    const auto* table = reinterpret_cast<const unsigned char*>(info) + out->header.biSize;
    // The three masks follow the header. A 16-bit BI_RGB DIB is 5-5-5; a 32-bit BI_RGB one keeps
    // the 8-8-8 defaults.
    if (out->header.biCompression == BI_BITFIELDS) {
        std::memcpy(&out->masks, table, sizeof out->masks);
    } else if (out->header.biBitCount == 16) {
        out->masks = {0x7C00, 0x03E0, 0x001F};
    }
    const int count = DibColorCount(out->header);
    for (int i = 0; i < count; ++i) out->colors.push_back(TableEntry(table, core, usage, palette, i));
    // Entries past the DIB's own colours are black. Any byte of an 8-bit row can then index table
    // with no bounds test.
    for (std::size_t i = 0; i < out->table.size(); ++i)
        out->table[i] = i < out->colors.size() ? out->colors[i] : qRgb(0, 0, 0);
    return true;
}

// An index past a short table, such as 200 when biClrUsed is 16, reads as black.
QRgb TableColor(const DibFormat& format, unsigned index) {
    return index < format.colors.size() ? format.colors[index] : qRgb(0, 0, 0);
}

// The slow path, one pixel at a time. One-bit rows hold their leftmost pixel in the top bit,
// four-bit rows in the high nibble. Sixteen-bit pixels are little-endian words. Any other depth,
// in practice 32, is read as a 32-bit word through the masks.
QRgb PixelAt(const DibFormat& format, const unsigned char* row, int x) {
    switch (format.header.biBitCount) {
        case 1:
            return TableColor(format, (row[x / 8] >> (7 - x % 8)) & 1);
        case 4:
            return TableColor(format, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
        case 8:
            return TableColor(format, row[x]);
        case 16: {
            const DWORD v = static_cast<DWORD>(row[x * 2] | (row[x * 2 + 1] << 8));
            const Masks& m = format.masks;
            return qRgb(Channel(v, m.red), Channel(v, m.green), Channel(v, m.blue));
        }
        case 24:
            return qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        default: {
            DWORD v;
            std::memcpy(&v, row + x * 4, 4);
            const Masks& m = format.masks;
            return qRgb(Channel(v, m.red), Channel(v, m.green), Channel(v, m.blue));
        }
    }
}

// One row into 32-bit pixels. The common depths get loops of their own: images run to millions of
// pixels, and a choice made per pixel costs more than the pixel.
void DecodeRow(const DibFormat& format, const unsigned char* row, QRgb* line, int width) {
    // Sixteen-bit rows and 32-bit rows with other masks go through PixelAt per pixel.
    switch (format.header.biBitCount) {
        case 8:
            for (int x = 0; x < width; ++x) line[x] = format.table[row[x]];
            return;
        case 24:
            for (int x = 0; x < width; ++x, row += 3) line[x] = qRgb(row[2], row[1], row[0]);
            return;
        case 32:
            // With the standard masks, a pixel's bytes (blue, green, red, unused) already form a
            // QRgb word. The row is copied whole and only the unused byte is replaced by opaque
            // alpha.
            if (format.masks.red == 0xFF0000 && format.masks.green == 0x00FF00 &&
                format.masks.blue == 0x0000FF) {
                std::memcpy(line, row, static_cast<std::size_t>(width) * 4);
                for (int x = 0; x < width; ++x) line[x] |= 0xFF000000u;
                return;
            }
            [[fallthrough]];
        default:
            for (int x = 0; x < width; ++x) line[x] = PixelAt(format, row, x);
            return;
    }
}

// The colour table written for depths of 8 bits and less: black and white, the sixteen VGA colours,
// or a 6 x 6 x 6 cube with greys.
std::vector<QRgb> FixedTable(int bitCount) {
    if (bitCount == 1) return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    if (bitCount == 4) {
        return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
                qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    }
    // The cube uses the levels 0, 51, ..., 255, giving 216 entries. Forty greys from 8 to 242 in
    // steps of 6 fill it to 256.
    std::vector<QRgb> table;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) table.push_back(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; table.size() < 256; ++i) table.push_back(qRgb(i * 6 + 8, i * 6 + 8, i * 6 + 8));
    return table;
}

// The table of the colours the image uses when they fit, else the fixed one.
std::vector<QRgb> ColorTable(const QImage& image, int firstRow, int rows, int bitCount) {
    // Alpha is forced to opaque before comparing, so pixels that differ only in alpha share one
    // entry. The search is linear, but the list never grows past 256 entries.
    const size_t limit = size_t{1} << bitCount;
    std::vector<QRgb> used;
    for (int y = firstRow; y < firstRow + rows; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            // A run of one colour is looked up once.
            if (x > 0 && (line[x - 1] | 0xFF000000u) == c) continue;
            if (std::find(used.begin(), used.end(), c) != used.end()) continue;
            // One colour more than the depth holds makes the whole table fixed. For example, the
            // seventeenth distinct colour at 4 bits gives the sixteen VGA colours.
            if (used.size() == limit) return FixedTable(bitCount);
            used.push_back(c);
        }
    }
    return used;
}

// Finds the closest entry by squared RGB distance, at most 3 * 255² = 195075, so it fits an int.
// Ties keep the lower index, and an exact match ends the search. An empty table gives 0.
unsigned NearestIndex(const std::vector<QRgb>& table, QRgb c) {
    unsigned best = 0;
    int bestDistance = INT32_MAX;
    for (unsigned i = 0; i < table.size(); ++i) {
        const int dr = qRed(table[i]) - qRed(c), dg = qGreen(table[i]) - qGreen(c),
                  db = qBlue(table[i]) - qBlue(c);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) bestDistance = distance, best = i;
        if (distance == 0) break;
    }
    return best;
}

// The index must fit the depth. The old bits of the pixel are masked out before the new ones are
// ORed in.
void PutIndex(unsigned char* row, int x, int bitCount, unsigned index) {
    if (bitCount == 8) {
        row[x] = static_cast<unsigned char>(index);
    } else if (bitCount == 4) {
        const int shift = x % 2 ? 0 : 4;
        row[x / 2] = static_cast<unsigned char>((row[x / 2] & ~(0xF << shift)) | (index << shift));
    } else {
        const int shift = 7 - x % 8;
        row[x / 8] = static_cast<unsigned char>((row[x / 8] & ~(1 << shift)) | (index << shift));
    }
}

// Sixteen bits are written as 5-5-5 from the top five bits of each channel, so red 255 becomes 31
// << 10. At 32 bits the fourth byte is written as zero.
void PutDirect(unsigned char* row, int x, int bitCount, QRgb c) {
    if (bitCount == 16) {
        const unsigned v = ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
        row[x * 2] = static_cast<unsigned char>(v);
        row[x * 2 + 1] = static_cast<unsigned char>(v >> 8);
    } else if (bitCount == 24) {
        row[x * 3] = static_cast<unsigned char>(qBlue(c));
        row[x * 3 + 1] = static_cast<unsigned char>(qGreen(c));
        row[x * 3 + 2] = static_cast<unsigned char>(qRed(c));
    } else {
        const DWORD v = c & 0xFFFFFFu;
        std::memcpy(row + x * 4, &v, 4);
    }
}

}  // namespace

// Bits are rounded up to whole 32-bit words. For example, width 3 at 24 bits gives (72 + 31) / 32
// = 3 words, or 12 bytes; width 3 at one bit gives 4 bytes.
std::size_t DibStride(LONG width, int bitCount) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

// biClrUsed counts only when it is nonzero and below the full count. At 8 bits, 16 gives 16, while
// 0 or 300 gives 256.
int DibColorCount(const BITMAPINFOHEADER& header) {
    if (header.biBitCount > 8) return 0;
    const int full = 1 << header.biBitCount;
    return header.biClrUsed && static_cast<int>(header.biClrUsed) < full ? static_cast<int>(header.biClrUsed)
                                                                         : full;
}

std::size_t DibHeaderSize(const BITMAPINFOHEADER& header) {
    // Every entry is counted at four bytes.
    const std::size_t masks = header.biCompression == BI_BITFIELDS ? 12 : 0;
    return header.biSize + masks + static_cast<std::size_t>(DibColorCount(header)) * 4;
}

bool DibHeaderValid(const BITMAPINFOHEADER& h) {
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024) return false;
    // INT32_MIN is refused because its negation overflows. The pixel count is taken in 64 bits, so
    // a huge width times height cannot wrap past kMaxPixels.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    const qint64 height = h.biHeight < 0 ? -qint64{h.biHeight} : h.biHeight;
    if (qint64{h.biWidth} * height > kMaxPixels) return false;
    switch (h.biBitCount) {
        case 1:
        case 4:
        case 8:
        case 24:
            return h.biCompression == BI_RGB;
        case 16:
        case 32:
            return h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS;
        default:
            return false;
    }
}

namespace {

// Rows [firstRow, firstRow + rows) of the DIB into an image of the whole height, or (band) of those
// rows only, whose first row is then image row *top.
bool DecodeRows(const BITMAPINFO* info, const void* bits, UINT usage, const PaletteObject* palette,
                int firstRow, int rows, QImage* out, bool band, int* top) {
    DibFormat format;
    if (!info || !bits || !ParseDib(info, usage, palette, &format)) return false;
    const auto& h = format.header;
    // Only the requested rows sit in bits, the first of them at offset 0. This is why row r below
    // is read at r * stride.
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // firstRow equal to the height is accepted and decodes no rows. rows is cut so the last row
    // read is the DIB's last.
    if (firstRow < 0 || rows < 0 || firstRow > height) return false;
    rows = std::min(rows, height - firstRow);
    const bool bottomUp = h.biHeight > 0;
    // A band starts at the image row of its topmost row. For example, a bottom-up DIB of height
    // 100 with firstRow 10 and rows 20 covers DIB rows 10 to 29, which are image rows 89 down to
    // 70, so first is 70.
    const int first = band ? (bottomUp ? height - firstRow - rows : firstRow) : 0;
    *out = QImage(h.biWidth, band ? rows : height, QImage::Format_RGB32);
    // A null image means the allocation failed, and the call reports failure.
    if (out->isNull()) return false;
    if (!band && rows < height) out->fill(Qt::white);  // rows not decoded stay white
    const std::size_t stride = DibStride(h.biWidth, h.biBitCount);
    for (int r = 0; r < rows; ++r) {
        // Row r of the memory is the r-th row from the bottom of a bottom-up DIB.
        const int dibRow = firstRow + r;
        const int y = (bottomUp ? height - 1 - dibRow : dibRow) - first;
        const auto* row = static_cast<const unsigned char*>(bits) + static_cast<std::size_t>(r) * stride;
        DecodeRow(format, row, reinterpret_cast<QRgb*>(out->scanLine(y)), h.biWidth);
    }
    if (top) *top = first;
    return true;
}

}  // namespace

bool DecodeDib(const BITMAPINFO* info, const void* bits, UINT usage, const PaletteObject* palette,
               int firstRow, int rows, QImage* out) {
    return DecodeRows(info, bits, usage, palette, firstRow, rows, out, false, nullptr);
}

bool DecodeDibBand(const BITMAPINFO* info, const void* bits, UINT usage, const PaletteObject* palette,
                   int firstRow, int rows, QImage* out, int* top) {
    return DecodeRows(info, bits, usage, palette, firstRow, rows, out, true, top);
}

// No validation is done here beyond refusing INT32_MIN, whose negation callers could not take.
QSize DibSize(const BITMAPINFO* info) {
    if (!info) return {};
    const BITMAPINFOHEADER h =
        info->bmiHeader.biSize == sizeof(CoreHeader) ? FromCore(info) : info->bmiHeader;
    if (h.biHeight == INT32_MIN) return {};
    return {h.biWidth, h.biHeight};
}

bool EncodeDib(const QImage& image, int firstRow, int rows, BITMAPINFO* info, void* bits, DibTable use) {
    auto& h = info->bmiHeader;
    // The header must already describe the image: valid, with the image's width and the same
    // height in either row order.
    if (!DibHeaderValid(h) || h.biWidth != image.width()) return false;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (height != image.height() || firstRow < 0 || firstRow > height) return false;
    rows = std::min(rows, height - firstRow);
    // Converting to RGB32 lets every scan line be read as QRgb words whatever the image's format.
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const std::size_t stride = DibStride(h.biWidth, h.biBitCount);
    std::vector<QRgb> table;
    if (h.biBitCount <= 8 && use == DibTable::Keep) {
        DibFormat format;
        // Keep takes the table already in info as RGB colours, with no palette.
        ParseDib(info, DIB_RGB_COLORS, nullptr, &format);
        table = format.colors;
    } else if (h.biBitCount <= 8) {
        // The table is built from the whole image, not just these rows. Every band written from
        // one image then shares one table.
        table = ColorTable(source, 0, height, h.biBitCount);
        // biClrUsed 0 declares the full 2^bitCount table, and all of those entries are written,
        // padded with black.
        h.biClrUsed = 0;
        auto* colors = reinterpret_cast<unsigned char*>(info) + h.biSize;
        for (size_t i = 0; i < (size_t{1} << h.biBitCount); ++i) {
            const QRgb c = i < table.size() ? table[i] : 0;
            const RGBQUAD q{static_cast<BYTE>(qBlue(c)), static_cast<BYTE>(qGreen(c)),
                            static_cast<BYTE>(qRed(c)), 0};
            std::memcpy(colors + i * 4, &q, 4);
        }
    }
    // biSizeImage is given for the whole height, even when fewer rows are written.
    h.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(height));
    for (int r = 0; r < rows; ++r) {
        const int dibRow = firstRow + r;
        // bits gets the requested rows only, from its start, in the DIB's own row order.
        const int y = h.biHeight > 0 ? height - 1 - dibRow : dibRow;
        auto* row = static_cast<unsigned char*>(bits) + static_cast<std::size_t>(r) * stride;
        EncodeRow(reinterpret_cast<const QRgb*>(source.constScanLine(y)), h, table, row);
    }
    return true;
}

void EncodeRow(const QRgb* line, const BITMAPINFOHEADER& h, const std::vector<QRgb>& table,
               unsigned char* row) {
    const std::size_t stride = DibStride(h.biWidth, h.biBitCount);
    // At 24 and 32 bits this is a whole number of bytes.
    const std::size_t used = static_cast<std::size_t>(h.biWidth) * h.biBitCount / 8;
    // Rows of 24 and 32 bits are written whole but for their padding, which alone is cleared; the
    // others are cleared first for their bit fields.
    if (h.biBitCount >= 24) {
        std::memset(row + used, 0, stride - used);
    } else {
        // The padding bits that share a byte with the last pixel must end up zero.
        std::memset(row, 0, stride);
    }
    if (h.biBitCount <= 8) {
        // The nearest colour is searched for once per run of equal pixels, not per pixel.
        QRgb last = line[0] ^ 1u;
        unsigned index = 0;
        for (int x = 0; x < h.biWidth; ++x) {
            if (line[x] != last) last = line[x], index = NearestIndex(table, last);
            PutIndex(row, x, h.biBitCount, index);
        }
    } else if (h.biBitCount == 24) {
        for (int x = 0; x < h.biWidth; ++x, row += 3) {
            row[0] = static_cast<unsigned char>(qBlue(line[x]));
            row[1] = static_cast<unsigned char>(qGreen(line[x]));
            row[2] = static_cast<unsigned char>(qRed(line[x]));
        }
    } else if (h.biBitCount == 32) {
        for (int x = 0; x < h.biWidth; ++x, row += 4) {
            // The alpha byte becomes the fourth byte and is written as zero.
            const DWORD v = line[x] & 0xFFFFFFu;
            std::memcpy(row, &v, 4);
        }
    } else {
        for (int x = 0; x < h.biWidth; ++x) PutDirect(row, x, h.biBitCount, line[x]);
    }
}

// A header that fails to parse leaves format_ empty. Size, Read and ReadAt dereference it, so
// callers check Valid first.
DibRowReader::DibRowReader(const BITMAPINFO* info, const void* bits, UINT usage, const PaletteObject* palette)
    : bits_(static_cast<const unsigned char*>(bits)) {
    auto format = std::make_unique<DibFormat>();
    if (info && bits && ParseDib(info, usage, palette, format.get())) format_ = std::move(format);
}

DibRowReader::~DibRowReader() = default;

QSize DibRowReader::Size() const {
    const BITMAPINFOHEADER& h = format_->header;
    return {h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight};
}

// bits_ holds the whole DIB here. For example, with height 100 and bottom-up rows, image row 0 is
// DIB row 99, the last in memory.
const unsigned char* DibRowReader::Row(int y) const {
    const BITMAPINFOHEADER& h = format_->header;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // A bottom-up DIB keeps the image's last row first.
    const int dibRow = h.biHeight > 0 ? height - 1 - y : y;
    return bits_ + static_cast<std::size_t>(dibRow) * DibStride(h.biWidth, h.biBitCount);
}

void DibRowReader::Read(int y, QRgb* line) const {
    DecodeRow(*format_, Row(y), line, format_->header.biWidth);
}

void DibRowReader::ReadAt(int y, const std::vector<int>& columns, QRgb* out) const {
    const unsigned char* row = Row(y);
    const bool indexed8 = format_->header.biBitCount == 8;
    // Any negative column reads as black. At 8 bits the 256-entry table answers each byte without
    // a bounds test.
    for (const int x : columns) {
        *out++ = x < 0 ? qRgb(0, 0, 0) : indexed8 ? format_->table[row[x]] : PixelAt(*format_, row, x);
    }
}

}  // namespace win
