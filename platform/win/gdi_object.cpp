// GDI object handles: creation, the live-handle table, stock objects, GetObject and DeleteObject.
#include "platform/win/gdi_object.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "platform/win/gdi_dib.h"

namespace win {

namespace {

// Every live object by handle; the map owns them.
std::unordered_map<GdiObject*, std::unique_ptr<GdiObject>>& LiveObjects() {
    // Keys are the objects' own addresses, so a handle is the object pointer. Erasing an entry
    // destroys its object.
    static std::unordered_map<GdiObject*, std::unique_ptr<GdiObject>> objects;
    return objects;
}

// Returns null both for a handle that is not live and for a live handle of another kind; AsPen on
// a brush gives null.
template <typename T>
T* AsKind(HGDIOBJ handle, GdiKind kind) {
    GdiObject* object = LiveObject(handle);
    return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}

// The stock flag makes DeleteObject report success without freeing the object.
HGDIOBJ MakeStock(std::unique_ptr<GdiObject> object) {
    object->stock = true;
    return RegisterObject(std::move(object));
}

// LOGPEN keeps the width in the x member of lopnWidth.
HGDIOBJ StockPen(int style, COLORREF color) {
    auto pen = std::make_unique<PenObject>();
    pen->pen = {static_cast<UINT>(style), {1, 0}, color};
    return MakeStock(std::move(pen));
}

HGDIOBJ StockBrush(UINT style, COLORREF color) {
    auto brush = std::make_unique<BrushObject>();
    brush->brush = {style, color, 0};
    return MakeStock(std::move(brush));
}

HGDIOBJ StockFont(const char* face, LONG height, BYTE pitchAndFamily, LONG weight) {
    auto font = std::make_unique<FontObject>();
    font->font.lfHeight = height;
    font->font.lfWeight = weight;
    font->font.lfPitchAndFamily = pitchAndFamily;
    // Copies at most LF_FACESIZE - 1 bytes, leaving the field's last byte untouched.
    std::strncpy(font->font.lfFaceName, face, LF_FACESIZE - 1);
    return MakeStock(std::move(font));
}

HGDIOBJ StockPalette() {
    // The twenty static colours of the system palette.
    static constexpr std::array<COLORREF, 20> kColors = {
        RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
        RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
        RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
        RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
    auto palette = std::make_unique<PaletteObject>();
    // Each COLORREF is split into red, green and blue, with a zero fourth member.
    for (COLORREF c : kColors) palette->entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
    return MakeStock(std::move(palette));
}

// Slots with no object assigned stay null from the value-initialised array, so GetStockObject
// returns null for them. OEM_FIXED_FONT and ANSI_FIXED_FONT are two separate objects with equal
// contents.
std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> MakeStockObjects() {
    std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> stock{};
    stock[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    stock[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    stock[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    stock[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    stock[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    stock[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    stock[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    stock[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    stock[NULL_PEN] = StockPen(PS_NULL, 0);
    stock[OEM_FIXED_FONT] = StockFont("Courier New", 12, FIXED_PITCH | FF_MODERN, FW_NORMAL);
    stock[ANSI_FIXED_FONT] = StockFont("Courier New", 12, FIXED_PITCH | FF_MODERN, FW_NORMAL);
    stock[ANSI_VAR_FONT] = StockFont("Arial", 12, VARIABLE_PITCH | FF_SWISS, FW_NORMAL);
    stock[SYSTEM_FONT] = StockFont("Arial", 16, VARIABLE_PITCH | FF_SWISS, FW_BOLD);
    stock[DEVICE_DEFAULT_FONT] = StockFont("Arial", 16, VARIABLE_PITCH | FF_SWISS, FW_BOLD);
    stock[DEFAULT_PALETTE] = StockPalette();
    stock[SYSTEM_FIXED_FONT] = StockFont("Courier New", 16, FIXED_PITCH | FF_MODERN, FW_NORMAL);
    // A negative height asks for a character height rather than a cell height, as LOGFONT defines
    // it.
    stock[DEFAULT_GUI_FONT] = StockFont("Arial", -11, VARIABLE_PITCH | FF_SWISS, FW_NORMAL);
    return stock;
}

// With a null out, returns the full size so callers can size a buffer. Otherwise it copies
// min(size, outSize) bytes: size 16 with outSize 10 copies and returns 10, and an outSize of zero
// or less returns 0.
int CopyOut(const void* value, int size, int outSize, void* out) {
    if (!out) return size;
    const int n = std::min(size, outSize);
    if (n <= 0) return 0;
    std::memcpy(out, value, static_cast<size_t>(n));
    return n;
}

// Device bitmaps report rows padded to 16 bits: a width of 10 at 1 bit per pixel gives (10 + 15) /
// 16 * 2 = 2 bytes. DIB sections report DibStride and their bits pointer; for all other bitmaps
// bmBits stays null from the zeroed struct.
int GetBitmapObject(BitmapObject* bitmap, int size, void* out) {
    BITMAP info{};
    const QSize pixels = BitmapSize(bitmap);
    info.bmWidth = pixels.width();
    info.bmHeight = pixels.height();
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(bitmap->bitsPixel);
    info.bmWidthBytes = static_cast<LONG>(((info.bmWidth * bitmap->bitsPixel + 15) / 16) * 2);
    if (bitmap->dib) {
        info.bmWidthBytes = static_cast<LONG>(DibStride(info.bmWidth, bitmap->bitsPixel));
        info.bmBits = bitmap->dib->bits.data();
    }
    return CopyOut(&info, sizeof info, size, out);
}

}  // namespace

// Only the pointer value is hashed, so a freed or unknown handle is rejected without being
// dereferenced.
GdiObject* LiveObject(HGDIOBJ handle) {
    if (!handle) return nullptr;
    auto& objects = LiveObjects();
    return objects.count(handle) ? handle : nullptr;
}

PenObject* AsPen(HGDIOBJ handle) {
    return AsKind<PenObject>(handle, GdiKind::Pen);
}
BrushObject* AsBrush(HGDIOBJ handle) {
    return AsKind<BrushObject>(handle, GdiKind::Brush);
}
FontObject* AsFont(HGDIOBJ handle) {
    return AsKind<FontObject>(handle, GdiKind::Font);
}
BitmapObject* AsBitmap(HGDIOBJ handle) {
    return AsKind<BitmapObject>(handle, GdiKind::Bitmap);
}
RegionObject* AsRegion(HGDIOBJ handle) {
    return AsKind<RegionObject>(handle, GdiKind::Region);
}
PaletteObject* AsPalette(HGDIOBJ handle) {
    return AsKind<PaletteObject>(handle, GdiKind::Palette);
}

HGDIOBJ RegisterObject(std::unique_ptr<GdiObject> object) {
    GdiObject* handle = object.get();
    LiveObjects().emplace(handle, std::move(object));
    return handle;
}

// Raised once for each selection into a DC; ReleaseObject lowers it.
void HoldObject(HGDIOBJ handle) {
    if (GdiObject* object = LiveObject(handle)) ++object->selectedCount;
}

// A release with no selections left is ignored. When the last selection goes and DeleteObject was
// already called, the object is erased here.
void ReleaseObject(HGDIOBJ handle) {
    GdiObject* object = LiveObject(handle);
    if (!object || object->selectedCount == 0) return;
    if (--object->selectedCount == 0 && object->deletePending) LiveObjects().erase(handle);
}

// Built on the first call only and marked stock, so DeleteObject never frees it.
HBITMAP DefaultBitmap() {
    static HBITMAP bitmap = [] {
        auto object = std::make_unique<BitmapObject>();
        object->image = QImage(1, 1, QImage::Format_RGB32);
        object->image.fill(Qt::white);
        object->bitsPixel = 1;
        object->stock = true;
        return RegisterObject(std::move(object));
    }();
    return bitmap;
}

// The stock objects are created on the first call. An index outside the array gives null.
HGDIOBJ GetStockObject(int index) {
    static const auto stock = MakeStockObjects();
    if (index < 0 || index >= static_cast<int>(stock.size())) return nullptr;
    return stock[static_cast<size_t>(index)];
}

// An unknown handle gives FALSE. A stock handle gives TRUE and stays alive.
BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* object = LiveObject(handle);
    if (!object) return FALSE;
    if (object->stock) return TRUE;
    // An object still selected into a DC stays until the DC lets it go, so the DC never draws with freed
    // memory.
    if (object->selectedCount > 0) {
        object->deletePending = true;
        return TRUE;
    }
    LiveObjects().erase(handle);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ handle) {
    GdiObject* object = LiveObject(handle);
    if (!object) return 0;
    switch (object->kind) {
        case GdiKind::Pen:
            return OBJ_PEN;
        case GdiKind::Brush:
            return OBJ_BRUSH;
        case GdiKind::Font:
            return OBJ_FONT;
        case GdiKind::Bitmap:
            return OBJ_BITMAP;
        case GdiKind::Region:
            return OBJ_REGION;
        case GdiKind::Palette:
            return OBJ_PAL;
    }
    return 0;
}

// A negative size gives 0. A palette reports only its entry count, as a WORD. A region reports
// nothing.
int GetObject(HGDIOBJ handle, int size, void* out) {
    GdiObject* object = LiveObject(handle);
    if (!object || size < 0) return 0;
    switch (object->kind) {
        case GdiKind::Pen:
            return CopyOut(&static_cast<PenObject*>(object)->pen, sizeof(LOGPEN), size, out);
        case GdiKind::Brush:
            return CopyOut(&static_cast<BrushObject*>(object)->brush, sizeof(LOGBRUSH), size, out);
        case GdiKind::Font:
            return CopyOut(&static_cast<FontObject*>(object)->font, sizeof(LOGFONT), size, out);
        case GdiKind::Bitmap:
            return GetBitmapObject(static_cast<BitmapObject*>(object), size, out);
        case GdiKind::Palette: {
            const WORD count = static_cast<WORD>(static_cast<PaletteObject*>(object)->entries.size());
            return CopyOut(&count, sizeof count, size, out);
        }
        case GdiKind::Region:
            return 0;
    }
    return 0;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    LOGPEN pen{static_cast<UINT>(style), {width, 0}, color};
    return CreatePenIndirect(&pen);
}

// lopnStyle is unsigned, so a negative style from CreatePen wraps to a large value and is refused
// here as well. Width and colour are not checked.
HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen || pen->lopnStyle > PS_INSIDEFRAME) return nullptr;
    auto object = std::make_unique<PenObject>();
    object->pen = *pen;
    return RegisterObject(std::move(object));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    LOGBRUSH brush{BS_SOLID, color, 0};
    return CreateBrushIndirect(&brush);
}

// The brush keeps a deep copy of the pixels, so later changes to the bitmap, or deleting it, leave
// the brush as it was.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    BitmapObject* source = AsBitmap(bitmap);
    if (!source) return nullptr;
    auto object = std::make_unique<BrushObject>();
    object->brush = {BS_PATTERN, 0, 0};
    object->pattern = BitmapPixels(source).copy();
    object->monochromePattern = source->bitsPixel == 1;
    return RegisterObject(std::move(object));
}

// A BS_PATTERN brush carries its bitmap handle in lbHatch. Styles other than solid, null, hatched
// and pattern give null.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return nullptr;
    if (brush->lbStyle == BS_PATTERN) {
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    }
    if (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL && brush->lbStyle != BS_HATCHED)
        return nullptr;
    auto object = std::make_unique<BrushObject>();
    object->brush = *brush;
    return RegisterObject(std::move(object));
}

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return nullptr;
    auto object = std::make_unique<FontObject>();
    object->font = *font;
    // A face name that fills the field without its NUL is cut rather than read past; what follows
    // the NUL is cleared, so equal fonts compare equal.
    const size_t length = strnlen(font->lfFaceName, LF_FACESIZE - 1);
    // length is at most LF_FACESIZE - 1, so at least the last byte is cleared. A 31-character name
    // with no NUL in a 32-byte field keeps its 31 characters and gets a NUL at index 31.
    std::memset(object->font.lfFaceName + length, 0, LF_FACESIZE - length);
    return RegisterObject(std::move(object));
}

}  // namespace win
