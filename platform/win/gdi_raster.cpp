// Raster operations: PatBlt, BitBlt, StretchBlt, InvertRect and DIBs drawn to a device work on
// the pixels of the image under the DC, through the ternary raster code, as GDI does. Printers have
// no pixels to read: there the destination counts as white paper.
#include "platform/win/gdi_raster.h"
#include "platform/win/gdi_surface.h"

#include "platform/win/gdi_dc.h"
#include "platform/win/gdi_dib.h"
#include "platform/win/gdi_object.h"
#include "platform/win/printer.h"

namespace win {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// Brings a foreign image to the 32-bit layout the raster code reads and writes.
QImage* Pixels32(DeviceContext* dc) {
    QImage* image = DcImage(dc);
    if (image && image->depth() != 32) {
        EndSharedPainter(image);
        *image = image->convertToFormat(QImage::Format_RGB32);
    }
    return image;
}

// Where the source pixels come from: an image, a rectangle of it, and how its colours convert.
struct Source {
    const QImage* image = nullptr;
    QRect rect;
    bool monochrome = false;  // black and white: black takes the text colour, white the background
    std::uint32_t textColor = 0;
    std::uint32_t bkColor = kWhite;
    std::uint32_t ownBkColor = kWhite;  // the source DC's background: white in a monochrome copy
    std::uint32_t At(int x, int y) const {
        const std::uint32_t s = reinterpret_cast<const QRgb*>(image->constScanLine(y))[x] & kWhite;
        if (!monochrome) return s;
        return s == 0 ? textColor : bkColor;
    }
};

// A monochrome destination keeps only black and white: a source pixel in the source DC's
// background colour becomes white, any other black, as GDI converts colour to monochrome.
std::uint32_t ToMonochrome(std::uint32_t color, std::uint32_t bkColor) {
    return color == bkColor ? kWhite : 0;
}

bool DestMonochrome(DeviceContext* dc) {
    if (dc->kind != DcKind::Memory) return false;
    const BitmapObject* bitmap = AsBitmap(dc->state.bitmap);
    return bitmap && bitmap->bitsPixel == 1;
}

// Where each destination column or row of a (possibly stretched) blit reads the source, for the
// drawn part [from, to] of a destination destLength long; -1 where that lies outside the source
// image. Only what is drawn gets an entry: a destination stretched far past the device would take
// gigabytes for columns that are never visited.
std::vector<int> SourceIndexes(int destLength, int from, int to, int sourceStart, int sourceLength,
                               int limit) {
    std::vector<int> indexes(static_cast<size_t>(std::max(to - from + 1, 0)));
    for (int i = from; i <= to; ++i) {
        const qint64 at = sourceStart + qint64{i} * sourceLength / destLength;
        indexes[static_cast<size_t>(i - from)] = at >= 0 && at < limit ? static_cast<int>(at) : -1;
    }
    return indexes;
}

// Plain copies of same-sized colour pixels and solid fills are the bulk of painting (a band copied to
// the window, backgrounds filled): they skip the raster code.
bool PlainCopy(const QImage& image, const QRect& dest, const Source* source, const Pattern& pattern,
               BYTE code, bool mono) {
    if (mono) return false;
    if (!source) return code == 0xF0 && !pattern.none && pattern.tile.isNull();
    return code == 0xCC && !source->monochrome && source->rect.size() == dest.size() &&
           source->image->rect().contains(source->rect) && source->image->depth() == 32 &&
           &image != source->image;
}

void CopyPixels(QImage& image, const QRegion& area, const QRect& dest, const Source* source,
                const Pattern& pattern) {
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y)) + r.left();
            if (!source) {
                std::fill(line, line + r.width(), pattern.color | 0xFF000000u);
                continue;
            }
            const QPoint from = source->rect.topLeft() + QPoint(r.left(), y) - dest.topLeft();
            const QRgb* in = reinterpret_cast<const QRgb*>(source->image->constScanLine(from.y())) + from.x();
            for (int x = 0; x < r.width(); ++x) line[x] = in[x] | 0xFF000000u;
        }
    }
}

void BlitPixels(DeviceContext* dc, QImage& image, const QRect& dest, const Source* source,
                const Pattern& pattern, BYTE code) {
    const bool mono = DestMonochrome(dc);
    if (PlainCopy(image, dest, source, pattern, code, mono)) {
        return CopyPixels(image, DcDrawableRegion(dc) & dest, dest, source, pattern);
    }
    const std::uint32_t bk = source ? source->ownBkColor : kWhite;
    const QRegion drawn = DcDrawableRegion(dc) & dest;
    const QRect bounds = drawn.boundingRect();
    if (bounds.isEmpty()) return;
    std::vector<int> columns, rows;
    if (source) {
        columns = SourceIndexes(dest.width(), bounds.left() - dest.x(), bounds.right() - dest.x(),
                                source->rect.x(), source->rect.width(), source->image->width());
        rows = SourceIndexes(dest.height(), bounds.top() - dest.y(), bounds.bottom() - dest.y(),
                             source->rect.y(), source->rect.height(), source->image->height());
    }
    for (const QRect& r : drawn) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const int sy = source ? rows[static_cast<size_t>(y - bounds.top())] : -1;
            for (int x = r.left(); x <= r.right(); ++x) {
                const int sx = source ? columns[static_cast<size_t>(x - bounds.left())] : -1;
                std::uint32_t s = sx >= 0 && sy >= 0 ? source->At(sx, sy) : 0;
                std::uint32_t p = pattern.none ? 0 : pattern.At(x, y) & kWhite;
                if (mono) s = ToMonochrome(s, bk), p = ToMonochrome(p, kWhite) ? kWhite : 0;
                line[x] = 0xFF000000u | Rop3(p, s, line[x] & kWhite, code);
            }
        }
    }
}

// On a printer the raster code is worked out over white paper into an image that is then drawn.
void BlitToPrinter(DeviceContext* dc, const QRect& dest, const Source* source, const Pattern& pattern,
                   BYTE code) {
    DcPainter painter(dc);
    if (!painter.active()) return;
    if (!source) {
        if (pattern.none) return;
        if (pattern.tile.isNull()) {
            painter->fillRect(dest, QColor::fromRgb(Rop3(pattern.color & kWhite, 0, kWhite, code)));
        } else if (code == RopCode(PATCOPY)) {
            painter->fillRect(dest, QBrush(pattern.tile));
        }
        return;
    }
    // Only the part of the source that exists is drawn, to the matching part of the destination.
    const QRect& from = source->rect;
    const QRect visible = from & source->image->rect();
    if (visible.isEmpty() || from.width() <= 0 || from.height() <= 0) return;
    auto scale = [](int offset, int to, int fromLength) {
        return static_cast<int>(qint64{offset} * to / fromLength);
    };
    const QRect target(
        QPoint(dest.x() + scale(visible.left() - from.left(), dest.width(), from.width()),
               dest.y() + scale(visible.top() - from.top(), dest.height(), from.height())),
        QPoint(dest.x() + scale(visible.right() + 1 - from.left(), dest.width(), from.width()) - 1,
               dest.y() + scale(visible.bottom() + 1 - from.top(), dest.height(), from.height()) - 1));
    QImage result(visible.size(), QImage::Format_RGB32);
    const std::uint32_t p = pattern.none ? 0 : pattern.color & kWhite;
    for (int y = 0; y < result.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            line[x] = 0xFF000000u | Rop3(p, source->At(visible.x() + x, visible.y() + y), kWhite, code);
        }
    }
    painter->drawImage(target, result);
}

void Blit(DeviceContext* dc, const QRect& dest, const Source* source, const Pattern& pattern, BYTE code) {
    if (dest.isEmpty()) return;
    if (dc->printer) return BlitToPrinter(dc, dest, source, pattern, code);
    QImage* image = Pixels32(dc);
    if (!image) return;
    BlitPixels(dc, *image, dest, source, pattern, code);
    DcImageChanged(dc, dest);
}

// A rectangle given by corner and signed size, in device units, normalised.
QRect DeviceRect(const DeviceContext* dc, int x, int y, int width, int height) {
    return ToDeviceRect(dc, x, y, x + width, y + height);
}

Source SourceOf(DeviceContext* dest, DeviceContext* src, const QImage& image, const QRect& rect) {
    Source source;
    source.image = &image;
    source.rect = rect;
    const BitmapObject* bitmap = src->kind == DcKind::Memory ? AsBitmap(src->state.bitmap) : nullptr;
    source.monochrome = bitmap && bitmap->bitsPixel == 1 && !DestMonochrome(dest);
    source.textColor = ResolveRgb(dest, dest->state.textColor) & kWhite;
    source.bkColor = ResolveRgb(dest, dest->state.bkColor) & kWhite;
    source.ownBkColor = ResolveRgb(src, src->state.bkColor) & kWhite;
    return source;
}

// A packed bitmap is read only where the destination shows it: each pixel drawn takes the source
// pixel that the stretch maps it to, gathered into an image of the drawn rectangle that is then
// copied 1:1. A large picture costs what shows of it, not its whole size.
void BlitFromPacked(DeviceContext* dest, const QRect& destRect, DeviceContext* src,
                    const BitmapObject& bitmap, const QRect& srcRect, const Pattern& pattern, BYTE code) {
    const QRect bounds = (DcDrawableRegion(dest) & destRect).boundingRect();
    if (bounds.isEmpty()) return;
    const DibRowReader reader(PackedInfo(&bitmap), bitmap.packed->bits.data(), DIB_RGB_COLORS, nullptr);
    QImage gathered(bounds.size(), QImage::Format_RGB32);
    if (!reader.Valid() || gathered.isNull()) return;
    const QSize size = reader.Size();
    const std::vector<int> columns =
        SourceIndexes(destRect.width(), bounds.left() - destRect.x(), bounds.right() - destRect.x(),
                      srcRect.x(), srcRect.width(), size.width());
    const std::vector<int> rows =
        SourceIndexes(destRect.height(), bounds.top() - destRect.y(), bounds.bottom() - destRect.y(),
                      srcRect.y(), srcRect.height(), size.height());
    // Only the columns shown are read, once for each source row shown.
    int lastRow = -1;
    for (int y = 0; y < bounds.height(); ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(gathered.scanLine(y));
        const int sy = rows[static_cast<std::size_t>(y)];
        // What lies outside the source draws as black, as from a whole image.
        if (sy < 0) {
            std::fill(out, out + bounds.width(), qRgb(0, 0, 0));
        } else if (sy == lastRow) {
            std::copy_n(reinterpret_cast<const QRgb*>(gathered.constScanLine(y - 1)), bounds.width(), out);
        } else {
            reader.ReadAt(sy, columns, out);
        }
        lastRow = sy;
    }
    const Source source = SourceOf(dest, src, gathered, QRect(QPoint(0, 0), bounds.size()));
    Blit(dest, bounds, &source, pattern, code);
}

BOOL BlitFromDC(HDC destHandle, const QRect& logicalDest, HDC srcHandle, const QRect& logicalSrc, DWORD rop) {
    DeviceContext* dest = LiveDC(destHandle);
    if (!dest) return FALSE;
    const BYTE code = RopCode(rop);
    const QRect destRect =
        DeviceRect(dest, logicalDest.x(), logicalDest.y(), logicalDest.width(), logicalDest.height());
    const Pattern pattern = BrushPattern(dest, dest->state.brush);
    if (!RopUsesSource(code)) {
        Blit(dest, destRect, nullptr, pattern, code);
        return TRUE;
    }
    DeviceContext* src = LiveDC(srcHandle);
    const BitmapObject* packed = src && src->kind == DcKind::Memory ? AsBitmap(src->state.bitmap) : nullptr;
    if (packed && packed->packed && src != dest && !dest->printer) {
        const QRect srcRect =
            DeviceRect(src, logicalSrc.x(), logicalSrc.y(), logicalSrc.width(), logicalSrc.height());
        if (srcRect.isEmpty()) return FALSE;
        BlitFromPacked(dest, destRect, src, *packed, srcRect, pattern, code);
        return TRUE;
    }
    QImage* srcImage = src ? DcImage(src) : nullptr;
    if (!srcImage) return FALSE;
    const QRect srcRect =
        DeviceRect(src, logicalSrc.x(), logicalSrc.y(), logicalSrc.width(), logicalSrc.height());
    if (srcRect.isEmpty()) return FALSE;
    // Blitting a DC onto itself reads from a copy, so overlapping areas move as a whole.
    const QImage snapshot = src == dest ? srcImage->copy() : QImage();
    const Source source = SourceOf(dest, src, src == dest ? snapshot : *srcImage, srcRect);
    Blit(dest, destRect, &source, pattern, code);
    return TRUE;
}

// A DIB drawn whole is decoded only over the rows that the visible part of the destination takes
// its pixels from: a picture far larger than the window costs only what shows of it.
int DrawWholeDib(DeviceContext* dc, const QRect& dest, const QRect& dibRect, const BITMAPINFO* info,
                 const void* bits, UINT usage, DWORD rop, int height) {
    const bool bottomUp = DibSize(info).height() > 0;
    QRect source(dibRect.x(), bottomUp ? height - dibRect.y() - dibRect.height() : dibRect.y(),
                 dibRect.width(), dibRect.height());
    const QRect deviceDest = DeviceRect(dc, dest.x(), dest.y(), dest.width(), dest.height());
    const QRect visible = DcDrawableRegion(dc).boundingRect() & deviceDest;
    if (visible.isEmpty()) return height;
    // Destination row i takes source row source.y() + i * source.height() / deviceDest.height().
    const auto sourceRow = [&](int y) {
        return source.y() + qint64{y - deviceDest.y()} * source.height() / deviceDest.height();
    };
    const qint64 first = std::max<qint64>(sourceRow(visible.top()), 0);
    const qint64 last = std::min<qint64>(sourceRow(visible.bottom()), height - 1);
    if (first > last) return height;
    // Image rows [first, last] are these rows of the DIB's memory.
    const int dibFirst = static_cast<int>(bottomUp ? height - 1 - last : first);
    const int count = static_cast<int>(last - first + 1);
    const std::size_t stride = DibStride(info->bmiHeader.biWidth, info->bmiHeader.biBitCount);
    QImage image;
    int top = 0;
    const auto* band = static_cast<const unsigned char*>(bits) + static_cast<std::size_t>(dibFirst) * stride;
    if (!DecodeDibBand(info, band, usage, AsPalette(dc->state.palette), dibFirst, count, &image, &top))
        return 0;
    Source from;
    from.image = &image;
    from.rect = source.translated(0, -top);
    Blit(dc, deviceDest, &from, BrushPattern(dc, dc->state.brush), RopCode(rop));
    return height;
}

// Draws the DIB's rectangle dibRect (DIB coordinates: rows from the bottom of a bottom-up DIB) to
// the logical rectangle dest. Only the scans [firstRow, firstRow + rows) are in bits; with fewer
// than all of them (SetDIBitsToDevice in bands) the copy is 1:1 and only their band is drawn.
int DrawDib(HDC handle, QRect dest, const QRect& dibRect, const BITMAPINFO* info, const void* bits,
            UINT usage, DWORD rop, int firstRow, int rows) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || !info) return 0;
    const QSize size = DibSize(info);
    const int dibHeight = size.height() < 0 ? -size.height() : size.height();
    const bool plainHeader = info->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER);
    if (firstRow == 0 && rows >= dibHeight && bits && plainHeader && !dc->printer && dibRect.height() > 0 &&
        dibHeight > 0) {
        return DrawWholeDib(dc, dest, dibRect, info, bits, usage, rop, dibHeight);
    }
    QImage image;
    if (!DecodeDib(info, bits, usage, AsPalette(dc->state.palette), firstRow, rows, &image)) return 0;
    const bool bottomUp = DibSize(info).height() > 0;
    const int height = image.height();
    Source source;
    source.image = &image;
    const int top = bottomUp ? height - dibRect.y() - dibRect.height() : dibRect.y();
    source.rect = QRect(dibRect.x(), top, dibRect.width(), dibRect.height());
    if (rows < height) {
        const int last = std::min(height, firstRow + rows);
        const int bandTop = bottomUp ? height - last : firstRow;
        const QRect band(0, bandTop, image.width(), last - firstRow);
        const QRect covered = source.rect & band;
        if (covered.isEmpty()) return height;
        dest = QRect(dest.topLeft() + (covered.topLeft() - source.rect.topLeft()), covered.size());
        source.rect = covered;
    }
    const QRect deviceDest = DeviceRect(dc, dest.x(), dest.y(), dest.width(), dest.height());
    Blit(dc, deviceDest, &source, BrushPattern(dc, dc->state.brush), RopCode(rop));
    return height;
}

}  // namespace

std::uint32_t Rop3(std::uint32_t pattern, std::uint32_t source, std::uint32_t dest, BYTE code) {
    // The codes that painting uses most, directly; the rest through the truth table.
    switch (code) {
        case 0xCC:
            return source;
        case 0xF0:
            return pattern;
        case 0x55:
            return ~dest & kWhite;
        case 0x66:
            return source ^ dest;
        case 0x88:
            return source & dest;
        case 0xEE:
            return source | dest;
        case 0x33:
            return ~source & kWhite;
        case 0x5A:
            return pattern ^ dest;
        case 0x00:
            return 0;
        case 0xFF:
            return kWhite;
        default:
            break;
    }
    std::uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1)) continue;
        result |= ((i & 4) ? pattern : ~pattern) & ((i & 2) ? source : ~source) & ((i & 1) ? dest : ~dest);
    }
    return result & kWhite;
}

BYTE RopCode(DWORD rop) {
    return static_cast<BYTE>((rop >> 16) & 0xFF);
}

BYTE Rop2Code(int rop2) {
    const int table = std::clamp(rop2, R2_BLACK, R2_WHITE) - 1;  // truth table over (pen, dest)
    BYTE code = 0;
    for (int i = 0; i < 8; ++i) {
        const int p = (i >> 2) & 1, d = i & 1;
        if ((table >> (p * 2 + d)) & 1) code = static_cast<BYTE>(code | (1 << i));
    }
    return code;
}

bool RopUsesSource(BYTE code) {
    return ((code >> 2) & 0x33) != (code & 0x33);
}

QRgb Pattern::At(int x, int y) const {
    if (tile.isNull()) return color;
    const int tx = (x % tile.width() + tile.width()) % tile.width();
    const int ty = (y % tile.height() + tile.height()) % tile.height();
    return reinterpret_cast<const QRgb*>(tile.constScanLine(ty))[tx];
}

Pattern SolidPattern(QRgb color) {
    Pattern pattern;
    pattern.none = false;
    pattern.color = color;
    return pattern;
}

Pattern BrushPattern(const DeviceContext* dc, HBRUSH handle) {
    const BrushObject* brush = AsBrush(handle);
    if (!brush || brush->brush.lbStyle == BS_NULL) return {};
    Pattern pattern = SolidPattern(ResolveRgb(dc, brush->brush.lbColor));
    if (brush->brush.lbStyle == BS_PATTERN && !brush->pattern.isNull()) {
        pattern.tile = brush->pattern.convertToFormat(QImage::Format_RGB32);
        if (brush->monochromePattern) {
            // A monochrome pattern paints its black in the text colour and its white in the background.
            const QRgb text = ResolveRgb(dc, dc->state.textColor), bk = ResolveRgb(dc, dc->state.bkColor);
            for (int y = 0; y < pattern.tile.height(); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(pattern.tile.scanLine(y));
                for (int x = 0; x < pattern.tile.width(); ++x) line[x] = (line[x] & kWhite) ? bk : text;
            }
        }
    }
    return pattern;
}

void FillArea(DeviceContext* dc, const QRegion& area, const Pattern& pattern, BYTE code) {
    // A hollow brush fills nothing, as with FillRect or Rectangle on a null brush in GDI.
    if (pattern.none) return;
    for (const QRect& r : area) Blit(dc, r, nullptr, pattern, code);
}

void PlotPixels(DeviceContext* dc, const std::vector<QPoint>& pixels, QRgb color, BYTE code) {
    QImage* image = Pixels32(dc);
    if (!image || pixels.empty()) return;
    const QRegion drawable = DcDrawableRegion(dc);
    const bool mono = DestMonochrome(dc);
    std::uint32_t p = color & kWhite;
    if (mono) p = ToMonochrome(p, kWhite) ? kWhite : 0;
    QRect touched;
    for (const QPoint& point : pixels) {
        if (!drawable.contains(point)) continue;
        QRgb& pixel = reinterpret_cast<QRgb*>(image->scanLine(point.y()))[point.x()];
        pixel = 0xFF000000u | Rop3(p, 0, pixel & kWhite, code);
        touched |= QRect(point, QSize(1, 1));
    }
    if (!touched.isEmpty()) DcImageChanged(dc, touched);
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || RopUsesSource(RopCode(rop))) return FALSE;
    Blit(dc, DeviceRect(dc, x, y, width, height), nullptr, BrushPattern(dc, dc->state.brush), RopCode(rop));
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    return BlitFromDC(dest, QRect(x, y, width, height), src, QRect(xSrc, ySrc, width, height), rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
    return BlitFromDC(dest, QRect(x, y, width, height), src, QRect(xSrc, ySrc, srcWidth, srcHeight), rop);
}

BOOL InvertRect(HDC handle, const RECT* rect) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || !rect) return FALSE;
    // Paper cannot be inverted: on a printer this draws nothing.
    if (dc->printer) return TRUE;
    Blit(dc, ToDeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom), nullptr, {},
         RopCode(DSTINVERT));
    return TRUE;
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const int drawn = DrawDib(dc, QRect(xDest, yDest, w, h), QRect(xSrc, ySrc, w, h), info, bits, usage,
                              SRCCOPY, static_cast<int>(startScan), static_cast<int>(lines));
    return drawn ? static_cast<int>(lines) : 0;
}

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
    const int height = DrawDib(dc, QRect(xDest, yDest, destWidth, destHeight),
                               QRect(xSrc, ySrc, srcWidth, srcHeight), info, bits, usage, rop, 0, INT32_MAX);
    return height;
}

}  // namespace win
