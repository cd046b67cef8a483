// Bitmaps: device-dependent bitmaps, DIB sections whose memory the caller writes, and copying
// between bitmaps and DIB memory.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/win/bitmap_bits.h"
#include "platform/win/gdi_dc.h"
#include "platform/win/gdi_dib.h"
#include "platform/win/gdi_object.h"
#include "platform/win/gdi_surface.h"
#include "platform/win/huge_pages.h"

namespace win {

namespace {

// Larger bitmaps are refused rather than allocated.
constexpr qint64 kMaxBitmapPixels = qint64{1} << 28;

// A bitmap whose pixels are the image itself.
HBITMAP BitmapOfImage(QImage image, int bitsPixel) {
    auto object = std::make_unique<BitmapObject>();
    object->image = std::move(image);
    object->bitsPixel = bitsPixel;
    return RegisterObject(std::move(object));
}

HBITMAP MakeBitmap(int width, int height, int bitsPixel) {
    if (width < 0 || height < 0 || qint64{width} * height > kMaxBitmapPixels) return nullptr;
    // A bitmap of no size is the 1 x 1 monochrome one, as GDI answers it.
    if (width == 0 || height == 0) width = height = 1, bitsPixel = 1;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return nullptr;
    image.fill(bitsPixel == 1 ? Qt::white : Qt::black);
    return BitmapOfImage(std::move(image), bitsPixel);
}

// Device-dependent monochrome rows are padded to 16 bits; set bits are white.
std::size_t MonochromeStride(int width) {
    return static_cast<std::size_t>((width + 15) / 16) * 2;
}

// Rows [firstRow, firstRow + rows) of the image from bits, which start at firstRow.
void ReadMonochrome(QImage& image, const void* bits, int firstRow, int rows) {
    const auto* data = static_cast<const unsigned char*>(bits);
    const std::size_t stride = MonochromeStride(image.width());
    for (int y = 0; y < rows; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(firstRow + y));
        for (int x = 0; x < image.width(); ++x) {
            const bool set = (data[static_cast<std::size_t>(y) * stride + x / 8] >> (7 - x % 8)) & 1;
            line[x] = set ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
}

bool ReadColor(int width, int height, const void* bits, int bitsPixel, QImage* image) {
    BITMAPINFO info{};
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), width, -height, 1, static_cast<WORD>(bitsPixel), BI_RGB, 0, 0, 0, 0, 0};
    return DecodeDib(&info, bits, DIB_RGB_COLORS, nullptr, 0, height, image);
}

const BITMAPINFO* DibInfo(const DibMemory& dib) {
    return reinterpret_cast<const BITMAPINFO*>(dib.header.data());
}

// A bitmap of a DIB of one byte a pixel or less, in colours of its own table, keeps that DIB rather
// than an image four times its size or more; it is read from the DIB until it is drawn into.
HBITMAP PackedBitmap(const BITMAPINFO* info, const void* bits) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const auto* header = reinterpret_cast<const unsigned char*>(info);
    const auto* pixels = static_cast<const unsigned char*>(bits);
    const std::size_t size =
        DibStride(h.biWidth, h.biBitCount) * static_cast<std::size_t>(std::abs(h.biHeight));
    auto object = std::make_unique<BitmapObject>();
    try {
        auto packed = std::make_unique<DibMemory>();
        packed->header.assign(header, header + DibHeaderSize(h));
        packed->bits.reserve(size);
        PreferHugePages(packed->bits.data(), size);
        packed->bits.assign(pixels, pixels + size);
        object->packed = std::move(packed);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return RegisterObject(std::move(object));
}

bool Packable(const BITMAPINFO* info, UINT usage) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    return usage == DIB_RGB_COLORS && h.biSize >= sizeof(BITMAPINFOHEADER) && DibHeaderValid(h) &&
           h.biBitCount <= 8;
}

}  // namespace

BitmapObject::~BitmapObject() {
    EndSharedPainter(&image);
}

QImage& BitmapPixels(BitmapObject* bitmap) {
    if (bitmap->packed) {
        QImage unpacked;
        const BITMAPINFO* info = PackedInfo(bitmap);
        // Out of memory the bitmap stays packed, and its image empty.
        if (DecodeDib(info, bitmap->packed->bits.data(), DIB_RGB_COLORS, nullptr, 0,
                      BitmapSize(bitmap).height(), &unpacked)) {
            bitmap->image = std::move(unpacked);
            bitmap->packed.reset();
        }
        return bitmap->image;
    }
    if (bitmap->dib) {
        const BITMAPINFO* info = DibInfo(*bitmap->dib);
        const int height = bitmap->image.height();
        DecodeDib(info, bitmap->dib->bits.data(), DIB_RGB_COLORS, nullptr, 0, height, &bitmap->image);
    }
    return bitmap->image;
}

QSize BitmapSize(const BitmapObject* bitmap) {
    if (const BITMAPINFO* info = PackedInfo(bitmap)) {
        const QSize size = DibSize(info);
        return {size.width(), std::abs(size.height())};
    }
    return bitmap->image.size();
}

const BITMAPINFO* PackedInfo(const BitmapObject* bitmap) {
    return bitmap->packed ? DibInfo(*bitmap->packed) : nullptr;
}

void BitmapPixelsChanged(BitmapObject* bitmap) {
    if (!bitmap->dib) return;
    auto* info = reinterpret_cast<BITMAPINFO*>(bitmap->dib->header.data());
    // The colour table is the caller's: drawing takes the nearest of its colours.
    EncodeDib(bitmap->image, 0, bitmap->image.height(), info, bitmap->dib->bits.data(), DibTable::Keep);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)) return nullptr;
    // Colour bits are decoded straight into the bitmap's image, not into one made to be replaced.
    if (bits && bitsPerPixel != 1 && width > 0 && height > 0) {
        QImage decoded;
        if (!ReadColor(width, height, bits, static_cast<int>(bitsPerPixel), &decoded)) return nullptr;
        return BitmapOfImage(std::move(decoded), static_cast<int>(bitsPerPixel));
    }
    HBITMAP handle = MakeBitmap(width, height, static_cast<int>(bitsPerPixel));
    BitmapObject* bitmap = AsBitmap(handle);
    if (bitmap && bits && bitmap->image.width() == width) ReadMonochrome(bitmap->image, bits, 0, height);
    return handle;
}

LONG SetBitmapBits(HBITMAP handle, DWORD count, const void* bits) {
    BitmapObject* bitmap = AsBitmap(handle);
    if (!bitmap || bitmap->dib || !bits) return 0;
    QImage& image = BitmapPixels(bitmap);
    const int bitsPixel = bitmap->bitsPixel;
    if (bitsPixel != 1 && bitsPixel != 24 && bitsPixel != 32) return 0;
    const std::size_t stride =
        bitsPixel == 1 ? MonochromeStride(image.width()) : DibStride(image.width(), bitsPixel);
    const std::size_t whole = stride * static_cast<std::size_t>(image.height());
    const std::size_t given = std::min<std::size_t>(count, whole);
    const auto* data = static_cast<const unsigned char*>(bits);
    // A band of rows at a time, the last one completed with zeros: a short run of bits never needs
    // a copy the size of the whole bitmap.
    constexpr int kBandRows = 64;
    std::vector<unsigned char> band(stride * kBandRows);
    for (int top = 0; static_cast<std::size_t>(top) * stride < given; top += kBandRows) {
        const int rows = std::min(kBandRows, image.height() - top);
        const std::size_t offset = static_cast<std::size_t>(top) * stride;
        const std::size_t taken = std::min(given - offset, stride * static_cast<std::size_t>(rows));
        std::memcpy(band.data(), data + offset, taken);
        std::memset(band.data() + taken, 0, band.size() - taken);
        // Rows past the bits given keep their pixels.
        const int changed = static_cast<int>((taken + stride - 1) / stride);
        if (bitsPixel == 1) {
            ReadMonochrome(image, band.data(), top, changed);
            continue;
        }
        QImage decoded;
        if (!ReadColor(image.width(), changed, band.data(), bitsPixel, &decoded)) return 0;
        for (int y = 0; y < changed; ++y)
            std::memcpy(image.scanLine(top + y), decoded.constScanLine(y),
                        static_cast<std::size_t>(image.width()) * 4);
    }
    return static_cast<LONG>(given);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (!LiveDC(dc)) return nullptr;
    return MakeBitmap(width, height, 32);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD) {
    if (bits) *bits = nullptr;
    if (!info || !DibHeaderValid(info->bmiHeader) || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    auto dib = std::make_unique<DibMemory>();
    const auto* raw = reinterpret_cast<const unsigned char*>(info);
    dib->header.assign(raw, raw + DibHeaderSize(h));
    dib->bits.assign(DibStride(h.biWidth, h.biBitCount) * static_cast<size_t>(height), 0);
    auto object = std::make_unique<BitmapObject>();
    object->image = QImage(h.biWidth, height, QImage::Format_RGB32);
    if (object->image.isNull()) return nullptr;
    object->image.fill(Qt::black);
    object->bitsPixel = h.biBitCount;
    if (bits) *bits = dib->bits.data();
    object->dib = std::move(dib);
    return RegisterObject(std::move(object));
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    const QSize size = DibSize(reinterpret_cast<const BITMAPINFO*>(header));
    if (size.width() <= 0 || size.height() == 0) return nullptr;
    const bool initialised = (init & CBM_INIT) != 0;
    // A DIB of the same size is decoded straight into the bitmap's image: no image is made first
    // only to be replaced (a large picture's pixels are tens of megabytes).
    const QSize from = DibSize(info);
    if (initialised && from.width() == size.width() && std::abs(from.height()) == std::abs(size.height())) {
        if (bits && Packable(info, usage)) return PackedBitmap(info, bits);
        DeviceContext* context = LiveDC(dc);
        const PaletteObject* palette = context ? AsPalette(context->state.palette) : nullptr;
        QImage decoded;
        if (!bits || !DecodeDib(info, bits, usage, palette, 0, std::abs(from.height()), &decoded))
            return nullptr;
        return BitmapOfImage(std::move(decoded), 32);
    }
    HBITMAP handle = MakeBitmap(size.width(), std::abs(size.height()), 32);
    if (!handle || !initialised) return handle;
    if (SetDIBits(dc, handle, 0, static_cast<UINT>(std::abs(size.height())), bits, info, usage) == 0) {
        DeleteObject(handle);
        return nullptr;
    }
    return handle;
}

int SetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    BitmapObject* bitmap = AsBitmap(handle);
    DeviceContext* context = LiveDC(dc);
    if (!bitmap || !info || !bits) return 0;
    QImage decoded;
    const PaletteObject* palette = context ? AsPalette(context->state.palette) : nullptr;
    if (!DecodeDib(info, bits, usage, palette, static_cast<int>(start), static_cast<int>(lines), &decoded))
        return 0;
    QImage& pixels = BitmapPixels(bitmap);
    const int height = decoded.height();
    const int rows = std::min(static_cast<int>(lines), height - static_cast<int>(start));
    // Rows in the image's order: a DIB that covers the whole of a plain bitmap becomes its pixels.
    if (!bitmap->dib && start == 0 && rows == height && decoded.size() == pixels.size()) {
        EndSharedPainter(&pixels);
        pixels = std::move(decoded);
        return rows;
    }
    const bool bottomUp = DibSize(info).height() > 0;
    for (int r = 0; r < rows; ++r) {
        const int dibRow = static_cast<int>(start) + r;
        const int y = bottomUp ? height - 1 - dibRow : dibRow;
        if (y >= pixels.height()) continue;
        const int width = std::min(pixels.width(), decoded.width());
        std::memcpy(pixels.scanLine(y), decoded.constScanLine(y), static_cast<size_t>(width) * 4);
    }
    BitmapPixelsChanged(bitmap);
    return rows;
}

int GetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
    BitmapObject* bitmap = AsBitmap(handle);
    if (!bitmap || !info || usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    const QSize size = BitmapSize(bitmap);
    if (h.biBitCount == 0) {
        // The caller asks what the bitmap is: answer its size and depth.
        h.biWidth = size.width();
        h.biHeight = size.height();
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bitmap->bitsPixel == 1 ? 1 : 32);
        h.biCompression = BI_RGB;
        h.biSizeImage =
            static_cast<DWORD>(DibStride(h.biWidth, h.biBitCount) * static_cast<size_t>(h.biHeight));
        return 1;
    }
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (h.biWidth != size.width() || height != size.height() || !DibHeaderValid(h)) return 0;
    const std::size_t stride = DibStride(h.biWidth, h.biBitCount);
    h.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
    if (!bits) return 1;
    if (static_cast<int>(start) >= height) return 0;
    const int rows = std::min(static_cast<int>(lines), height - static_cast<int>(start));
    // Depths without a colour table are written from a packed bitmap row by row; a table is made of
    // the colours of the whole image.
    if (const BITMAPINFO* packed = PackedInfo(bitmap); packed && h.biBitCount > 8) {
        const DibRowReader reader(packed, bitmap->packed->bits.data(), DIB_RGB_COLORS, nullptr);
        if (!reader.Valid()) return 0;
        std::vector<QRgb> line(static_cast<std::size_t>(h.biWidth));
        for (int r = 0; r < rows; ++r) {
            const int dibRow = static_cast<int>(start) + r;
            reader.Read(h.biHeight > 0 ? height - 1 - dibRow : dibRow, line.data());
            EncodeRow(line.data(), h, {},
                      static_cast<unsigned char*>(bits) + static_cast<std::size_t>(r) * stride);
        }
        return rows;
    }
    if (!EncodeDib(BitmapPixels(bitmap), static_cast<int>(start), static_cast<int>(lines), info, bits,
                   DibTable::Fill))
        return 0;
    return rows;
}

}  // namespace win
