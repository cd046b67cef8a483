// The records behind GDI object handles. Qt-side header, for the drawing code of this folder only.
#pragma once

#include <QImage>
#include <QRegion>
#include <memory>
#include <vector>

#include "platform/win/gdi.h"

namespace win {

enum class GdiKind { Pen, Brush, Font, Bitmap, Region, Palette };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    GdiKind kind;
    bool stock = false;          // stock objects live for the whole process and ignore DeleteObject
    int selectedCount = 0;       // DCs (and their saved states) that hold the object
    bool deletePending = false;  // deleted while selected: goes when the last DC lets it go
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(GdiKind::Pen) {}
    LOGPEN pen{};
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(GdiKind::Brush) {}
    LOGBRUSH brush{};
    QImage pattern;  // BS_PATTERN: a copy of the bitmap, tiled from the device's origin
    bool monochromePattern = false;
};

struct RealizedFont;

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    LOGFONT font{};
    // The font last realised for it and the device height, width and resolution it was realised
    // for: text calls on one DC ask again and again, and need not look it up each time. The cache
    // of realised fonts owns it.
    struct {
        LONG height = 0, width = 0;
        int dpi = 0;
        std::weak_ptr<const RealizedFont> font;
    } realized;
};

// A device-independent bitmap's own memory, in the layout the caller asked for.
struct DibMemory {
    std::vector<unsigned char> header;  // BITMAPINFOHEADER with its colour table
    std::vector<unsigned char> bits;
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    ~BitmapObject() override;
    QImage image;  // Format_RGB32; null while the pixels are packed
    int bitsPixel = 32;
    std::unique_ptr<DibMemory> dib;  // only for DIB sections
    // A bitmap made from a DIB of one byte a pixel or less keeps that DIB, a quarter of the image's
    // size or less, until something needs the pixels as an image: showing it and reading it back as
    // a DIB take only the rows they need from it.
    std::unique_ptr<DibMemory> packed;
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(GdiKind::Region) {}
    QRegion region;
};

struct PaletteObject : GdiObject {
    PaletteObject() : GdiObject(GdiKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

// Live handle checks: a handle that is not a live object of the kind asked gives nullptr.
GdiObject* LiveObject(HGDIOBJ handle);
PenObject* AsPen(HGDIOBJ handle);
BrushObject* AsBrush(HGDIOBJ handle);
FontObject* AsFont(HGDIOBJ handle);
BitmapObject* AsBitmap(HGDIOBJ handle);
RegionObject* AsRegion(HGDIOBJ handle);
PaletteObject* AsPalette(HGDIOBJ handle);

// Takes ownership of the new object and registers its handle.
HGDIOBJ RegisterObject(std::unique_ptr<GdiObject> object);

// A DC takes and lets go of an object it selects; see deletePending.
void HoldObject(HGDIOBJ handle);
void ReleaseObject(HGDIOBJ handle);

// The 1 x 1 monochrome bitmap that a new memory DC starts with.
HBITMAP DefaultBitmap();

// A DIB section's pixels as the caller last wrote them; a packed bitmap's pixels, unpacked for good;
// bitmaps of other kinds are returned as they are.
QImage& BitmapPixels(BitmapObject* bitmap);
// The bitmap's width and height, without unpacking it.
QSize BitmapSize(const BitmapObject* bitmap);
// The packed DIB's header (with its colour table) and bits, or null.
const BITMAPINFO* PackedInfo(const BitmapObject* bitmap);
// Copies drawing done on the image back into a DIB section's memory.
void BitmapPixelsChanged(BitmapObject* bitmap);

}  // namespace win
