// Icons from .ico files: each image is a DIB of twice its height (the colour rows, then a
// monochrome mask), or a PNG stream.
#include "platform/win/icon.h"
#include "platform/win/icon_image.h"

#include <QFile>
#include <QPainter>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "platform/win/gdi_dc.h"
#include "platform/win/gdi_dib.h"
#include "platform/win/gdi_object.h"
#include "platform/win/metrics.h"
#include "platform/win/paths.h"

namespace win {

// The object an icon handle points at: colour and mask of one size, the mask only ever white or
// black.
struct IconObject {
    QImage color;  // RGB32
    QImage mask;   // RGB32: white where the background shows through
};

namespace {

// Sizes of the .ico directory header and of each image's entry after it; ExtractIcon reads entry n
// at kDirSize + kEntrySize * n.
constexpr std::size_t kDirSize = 6;
constexpr std::size_t kEntrySize = 16;
// No icon image comes near this; larger ones are refused rather than allocated.
constexpr int kMaxIconSide = 1024;

// Every icon handed out and not yet destroyed, so a handle can be checked before it is
// dereferenced; the set is never freed, so it stays usable however late at exit a handle is
// destroyed.
std::set<IconObject*>& LiveIcons() {
    static auto* live = new std::set<IconObject*>;
    return *live;
}

// A handle is its IconObject's address; a value not in the live set, a destroyed handle included,
// gives null, and each public call below then fails.
IconObject* AsIcon(HICON handle) {
    return LiveIcons().count(handle) != 0 ? handle : nullptr;
}

WORD Word(const QByteArray& data, std::size_t at) {
    return static_cast<WORD>(static_cast<unsigned char>(data[at]) |
                             (static_cast<unsigned char>(data[at + 1]) << 8));
}

DWORD Dword(const QByteArray& data, std::size_t at) {
    return Word(data, at) | (DWORD{Word(data, at + 2)} << 16);
}

// Mask bits of a DIB icon image: rows of one bit per pixel, padded to 32 bits, bottom row first.
QImage ReadMask(const unsigned char* bits, int width, int height) {
    QImage mask(width, height, QImage::Format_RGB32);
    const std::size_t stride = DibStride(width, 1);
    for (int y = 0; y < height; ++y) {
        // Stored rows run bottom up: with height 32, image row 0 comes from stored row 31.
        const unsigned char* row = bits + stride * static_cast<std::size_t>(height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
        // Most significant bit first: x = 10 reads byte 1, bit 5; a set bit is background and
        // becomes white.
        for (int x = 0; x < width; ++x) line[x] = ((row[x / 8] >> (7 - x % 8)) & 1) ? qRgb(255, 255, 255) : 0;
    }
    return mask;
}

std::unique_ptr<IconObject> ReadDibImage(const unsigned char* image, std::size_t size) {
    if (size < sizeof(BITMAPINFOHEADER)) return nullptr;
    std::vector<unsigned char> dib(image, image + size);  // aligned for the header
    auto* info = reinterpret_cast<BITMAPINFO*>(dib.data());
    BITMAPINFOHEADER& h = info->bmiHeader;
    // The header's height counts the colour rows and the mask rows.
    h.biHeight /= 2;
    // With the height halved, a 32x64 header describes 32 colour rows and 32 mask rows; the side
    // limits keep both images small.
    if (!DibHeaderValid(h) || h.biHeight <= 0 || h.biClrUsed > 256 || h.biWidth > kMaxIconSide ||
        h.biHeight > kMaxIconSide)
        return nullptr;
    const std::size_t headerSize = DibHeaderSize(h);
    const auto rows = static_cast<std::size_t>(h.biHeight);
    const std::size_t colorSize = DibStride(h.biWidth, h.biBitCount) * rows;
    const std::size_t maskSize = DibStride(h.biWidth, 1) * rows;
    // Each size is checked against what remains rather than summed, so no total can wrap; the mask
    // starts right after the colour rows.
    if (headerSize > size || colorSize > size - headerSize || maskSize > size - headerSize - colorSize)
        return nullptr;
    auto icon = std::make_unique<IconObject>();
    if (!DecodeDib(info, dib.data() + headerSize, DIB_RGB_COLORS, nullptr, 0, h.biHeight, &icon->color))
        return nullptr;
    icon->mask = ReadMask(dib.data() + headerSize + colorSize, h.biWidth, h.biHeight);
    return icon;
}

std::unique_ptr<IconObject> ReadPngImage(const unsigned char* image, std::size_t size) {
    QImage png;
    if (!png.loadFromData(image, static_cast<int>(size), "PNG") || png.width() > kMaxIconSide ||
        png.height() > kMaxIconSide)
        return nullptr;
    auto icon = std::make_unique<IconObject>();
    const QImage argb = png.convertToFormat(QImage::Format_ARGB32);
    icon->color = argb.convertToFormat(QImage::Format_RGB32);
    icon->mask = QImage(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            // Alpha below 128 counts as background, so 127 is masked out and 128 kept; the colour
            // image drops alpha in its RGB32 copy.
            icon->mask.setPixel(x, y, qAlpha(argb.pixel(x, y)) < 128 ? qRgb(255, 255, 255) : 0);
        }
    }
    return icon;
}

// An image whose mask lets the background through where the icon is transparent.
QImage MaskedImage(const IconObject& icon) {
    QImage image = icon.color.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* mask = reinterpret_cast<const QRgb*>(icon.mask.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask is only white or black, so its red channel decides alone; masked pixels
            // become fully transparent zero.
            if (qRed(mask[x]) != 0) line[x] = 0;
        }
    }
    return image;
}

HICON IconOfImage(const unsigned char* image, std::size_t size) {
    // Data that does not begin with the PNG signature is read as a DIB; the length check keeps the
    // four-byte compare inside the data.
    const bool png = size >= 8 && std::memcmp(image, "\x89PNG", 4) == 0;
    std::unique_ptr<IconObject> icon = png ? ReadPngImage(image, size) : ReadDibImage(image, size);
    if (!icon) return nullptr;
    IconObject* handle = icon.release();
    LiveIcons().insert(handle);
    return handle;
}

HBITMAP BitmapOfImage(const QImage& image, int bitsPixel) {
    // The bitmap is created without bits and its image set afterwards; a handle AsBitmap does not
    // know is returned as it is.
    HBITMAP handle = CreateBitmap(image.width(), image.height(), 1, static_cast<UINT>(bitsPixel), nullptr);
    if (BitmapObject* bitmap = AsBitmap(handle)) bitmap->image = image;
    return handle;
}

}  // namespace

HICON ExtractIcon(HINSTANCE, LPCSTR fileName, UINT index) {
    if (!fileName) return nullptr;
    QFile file(QString::fromStdString(ResolvePath(fileName)));
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray data = file.readAll();
    const auto size = static_cast<std::size_t>(data.size());
    // The header must hold 0 and 1 in its first two words, and index must be under the image count
    // in the third.
    if (size < kDirSize || Word(data, 0) != 0 || Word(data, 2) != 1 || index >= Word(data, 4)) return nullptr;
    const std::size_t entry = kDirSize + kEntrySize * index;
    if (entry + kEntrySize > size) return nullptr;
    const DWORD bytes = Dword(data, entry + 8);
    const DWORD offset = Dword(data, entry + 12);
    // The entry gives the image's byte count at +8 and its offset at +12; both must fall inside
    // the file, compared without summing.
    if (offset > size || bytes > size - offset) return nullptr;
    return IconOfImage(reinterpret_cast<const unsigned char*>(data.constData()) + offset, bytes);
}

HICON CreateIconFromResource(const BYTE* bits, DWORD size, BOOL icon, DWORD) {
    if (!bits || !icon) return nullptr;
    return IconOfImage(bits, size);
}

QImage IconImage(HICON handle) {
    const IconObject* icon = AsIcon(handle);
    return icon ? MaskedImage(*icon) : QImage();
}

BOOL DrawIcon(HDC handle, int x, int y, HICON iconHandle) {
    DeviceContext* dc = LiveDC(handle);
    const IconObject* icon = AsIcon(iconHandle);
    if (!dc || !icon) return FALSE;
    // Mapped to device units and normalized, so a mapping that flips an axis still gives a
    // positive size; the icon is scaled to fill it.
    const QRect target =
        ToDeviceRect(dc, x, y, x + GetSystemMetrics(SM_CXICON), y + GetSystemMetrics(SM_CYICON)).normalized();
    {
        // The painter's block closes before DcImageChanged, so the drawing is finished when the
        // change is reported.
        DcPainter painter(dc);
        if (!painter.active()) return FALSE;
        painter->drawImage(target, MaskedImage(*icon));
    }
    DcImageChanged(dc);
    return TRUE;
}

BOOL DestroyIcon(HICON handle) {
    IconObject* icon = AsIcon(handle);
    if (!icon) return FALSE;
    // Removed from the set before deletion, so a second DestroyIcon of the same handle answers
    // FALSE.
    LiveIcons().erase(icon);
    delete icon;
    return TRUE;
}

BOOL GetIconInfo(HICON handle, ICONINFO* info) {
    const IconObject* icon = AsIcon(handle);
    if (!icon || !info) return FALSE;
    info->fIcon = TRUE;
    // The hotspot is the centre: 16, 16 for a 32x32 icon.
    info->xHotspot = static_cast<DWORD>(icon->color.width() / 2);
    info->yHotspot = static_cast<DWORD>(icon->color.height() / 2);
    // Each call makes two new bitmaps, which the caller must delete.
    info->hbmColor = BitmapOfImage(icon->color, 32);
    info->hbmMask = BitmapOfImage(icon->mask, 1);
    return TRUE;
}

}  // namespace win
