// Device contexts: the live-DC table, memory DCs, selected objects, SaveDC and RestoreDC, the
// text and background attributes, and the painter that every drawing call paints through.
#include "platform/win/gdi_dc.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstring>
#include <unordered_map>

#include "platform/win/gdi_object.h"
#include "platform/win/gdi_surface.h"
#include "platform/win/printer.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

// Maps each DC's own address to the object that owns it, so a handle is that address. Erasing an
// entry runs the DC's destructor, which releases the objects it holds.
std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>>& LiveDCs() {
    static std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>> dcs;
    return dcs;
}

// Each copy of a DcState, whether current or saved, carries one hold on each of its five objects.
// ReleaseState undoes exactly one such set of holds.
void HoldState(const DcState& state) {
    for (HGDIOBJ object : {state.pen, state.brush, state.font, state.bitmap, state.palette})
        HoldObject(object);
}

void ReleaseState(const DcState& state) {
    for (HGDIOBJ object : {state.pen, state.brush, state.font, state.bitmap, state.palette})
        ReleaseObject(object);
}

// Swaps one selected object for another, keeping the hold counts right; answers the old one.
HGDIOBJ Swap(HGDIOBJ& slot, HGDIOBJ object) {
    // The new object is held before the old one is released. Selecting the object already in the
    // slot therefore never drops its count between the two steps.
    HGDIOBJ previous = slot;
    HoldObject(object);
    slot = object;
    ReleaseObject(previous);
    return previous;
}

template <typename T>
T SetAttribute(HDC handle, T DcState::*member, T value, T failure) {
    // When the DC is not live, nothing is written and the failure value is answered in place of
    // the previous one.
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return failure;
    T previous = dc->state.*member;
    dc->state.*member = value;
    return previous;
}

template <typename T>
T GetAttribute(HDC handle, T DcState::*member, T failure) {
    DeviceContext* dc = LiveDC(handle);
    return dc ? dc->state.*member : failure;
}

// A monochrome bitmap holds black and white only: what the painter smoothed becomes one or the other.
void KeepMonochrome(DeviceContext* dc) {
    // Only a memory DC's 1-bit bitmap is thresholded at grey 128. A pixel of (128,128,128) becomes
    // white and one of (127,127,127) becomes black.
    BitmapObject* bitmap = dc->kind == DcKind::Memory ? AsBitmap(dc->state.bitmap) : nullptr;
    if (!bitmap || bitmap->bitsPixel != 1) return;
    QImage& image = BitmapPixels(bitmap);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qGray(line[x]) >= 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
}

}  // namespace

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, a 1024 × 768 screen is assumed.
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

DeviceContext::DeviceContext(DcKind k) : kind(k) {}

DeviceContext::~DeviceContext() {
    // The shared painter is ended first, while the image it may be painting still exists. Then the
    // current state and each saved state drop their holds.
    EndSharedPainter(this);
    ReleaseState(state);
    for (const DcState& s : saved) ReleaseState(s);
}

DeviceContext* LiveDC(HDC handle) {
    if (!handle) return nullptr;
    // Only the map key is compared, so a stale or unknown handle gives null without being
    // dereferenced.
    return LiveDCs().count(handle) ? handle : nullptr;
}

HDC RegisterDC(std::unique_ptr<DeviceContext> dc) {
    dc->state.pen = GetStockObject(BLACK_PEN);
    dc->state.brush = GetStockObject(WHITE_BRUSH);
    dc->state.font = GetStockObject(SYSTEM_FONT);
    dc->state.palette = GetStockObject(DEFAULT_PALETTE);
    // Only memory DCs start with a bitmap selected. The holds taken next are balanced by
    // ReleaseState in the destructor.
    if (dc->kind == DcKind::Memory) dc->state.bitmap = DefaultBitmap();
    HoldState(dc->state);
    DeviceContext* handle = dc.get();
    LiveDCs().emplace(handle, std::move(dc));
    return handle;
}

HDC CreateCompatibleDC(HDC) {
    return RegisterDC(std::make_unique<DeviceContext>(DcKind::Memory));
}

BOOL DeleteDC(HDC handle) {
    DeviceContext* dc = LiveDC(handle);
    // A window's DC belongs to the window and goes with it.
    if (!dc || dc->kind == DcKind::Surface) return FALSE;
    // A printer still inside a document is aborted before the DC is destroyed.
    if (dc->printer && dc->printer->inDocument) AbortDoc(handle);
    LiveDCs().erase(handle);
    return TRUE;
}

void DestroyDC(HDC handle) {
    // Unlike DeleteDC, this erases a DC of any kind, surface DCs included, and aborts no print
    // document.
    if (LiveDC(handle)) LiveDCs().erase(handle);
}

int SaveDC(HDC handle) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return 0;
    // The saved copy takes its own holds. The answer is the new depth, so the first save answers
    // 1.
    HoldState(dc->state);
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int savedDc) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // A negative level counts back from the newest save. At depth 3, -1 gives level 3 and -3 gives
    // level 1, while 0 or anything out of range fails.
    const int level = savedDc < 0 ? depth + 1 + savedDc : savedDc;
    if (level < 1 || level > depth) return FALSE;
    EndSharedPainter(dc);  // the bitmap may change
    ReleaseState(dc->state);
    // The current state takes over the saved copy's holds, so no HoldState is needed. The states
    // above it are released and the stack is cut. At depth 3 and level 2, saved[2] is released and
    // one save remains.
    dc->state = dc->saved[static_cast<size_t>(level - 1)];
    for (int i = level; i < depth; ++i) ReleaseState(dc->saved[static_cast<size_t>(i)]);
    dc->saved.resize(static_cast<size_t>(level - 1));
    return TRUE;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    DeviceContext* dc = LiveDC(handle);
    GdiObject* record = LiveObject(object);
    if (!dc || !record) return nullptr;
    switch (record->kind) {
        case GdiKind::Pen:
            return Swap(dc->state.pen, object);
        case GdiKind::Brush:
            return Swap(dc->state.brush, object);
        case GdiKind::Font:
            return Swap(dc->state.font, object);
        case GdiKind::Bitmap:
            // Bitmaps go only into memory DCs. The painter open on the old bitmap's image is ended
            // before the swap.
            if (dc->kind != DcKind::Memory) return nullptr;
            EndSharedPainter(dc);
            return Swap(dc->state.bitmap, object);
        case GdiKind::Region: {
            // For a region SelectObject answers the kind of the new clip region, as SelectClipRgn does.
            const int kind = SelectClipRgn(handle, object);
            return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
        }
        case GdiKind::Palette:
            // Palettes are selected only through SelectPalette.
            return nullptr;
    }
    return nullptr;
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL) {
    DeviceContext* dc = LiveDC(handle);
    // Anything other than a palette is refused. The third argument is ignored.
    if (!dc || !AsPalette(palette)) return nullptr;
    return Swap(dc->state.palette, palette);
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return nullptr;
    switch (type) {
        case OBJ_PEN:
            return dc->state.pen;
        case OBJ_BRUSH:
            return dc->state.brush;
        case OBJ_FONT:
            return dc->state.font;
        case OBJ_BITMAP:
            return dc->state.bitmap;
        case OBJ_PAL:
            return dc->state.palette;
        default:
            return nullptr;
    }
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    return SetAttribute(dc, &DcState::textColor, color, CLR_INVALID);
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
    return SetAttribute(dc, &DcState::bkColor, color, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode) {
    // An unknown mode answers 0 and leaves the DC's mode unchanged.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return SetAttribute(dc, &DcState::bkMode, mode, 0);
}
int GetBkMode(HDC dc) {
    return GetAttribute(dc, &DcState::bkMode, 0);
}
int SetROP2(HDC dc, int rop2) {
    // The mode must lie within the R2_BLACK..R2_WHITE range. Anything else answers 0 and changes
    // nothing.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return SetAttribute(dc, &DcState::rop2, rop2, 0);
}

int SetStretchBltMode(HDC dc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return SetAttribute(dc, &DcState::stretchMode, mode, 0);
}

QImage* DcImage(DeviceContext* dc) {
    switch (dc->kind) {
        case DcKind::Surface:
            // A surface without an image, or with a null one, has nothing to paint.
            return dc->surface && !dc->surface->isNull() ? dc->surface : nullptr;
        case DcKind::Memory: {
            BitmapObject* bitmap = AsBitmap(dc->state.bitmap);
            // BitmapPixels unpacks a packed bitmap here, so asking for the image can decode it.
            return bitmap ? &BitmapPixels(bitmap) : nullptr;
        }
        default:
            // Other kinds, printers among them, have no image.
            return nullptr;
    }
}

void DcImageChanged(DeviceContext* dc, const QRect& area) {
    if (dc->kind == DcKind::Surface) {
        const QRect drawable = DcDrawableRegion(dc).boundingRect();
        // A null area stands for the whole drawable region. Any other area is clipped to it.
        NoteWindowDrawn(dc->window, area.isNull() ? drawable : area & drawable);
        return;
    }
    if (dc->kind != DcKind::Memory) return;
    // Copies a DIB section's pixels back to its memory, and does nothing for plain bitmaps.
    if (BitmapObject* bitmap = AsBitmap(dc->state.bitmap)) BitmapPixelsChanged(bitmap);
}

QSize DcDeviceSize(DeviceContext* dc) {
    // Order matters: the printer page comes first, then a memory bitmap's size, then the image. A
    // surface without an image is 0 × 0, and anything else is the screen.
    if (dc->printer) return PrinterPrintableSize(*dc->printer);
    // A packed bitmap has its size without being unpacked.
    if (dc->kind == DcKind::Memory) {
        if (const BitmapObject* bitmap = AsBitmap(dc->state.bitmap)) return BitmapSize(bitmap);
    }
    if (QImage* image = DcImage(dc)) return image->size();
    if (dc->kind == DcKind::Surface) return {0, 0};
    return ScreenSize();
}

int DcResolution(DeviceContext* dc) {
    return dc->printer ? PrinterResolution(*dc->printer) : 96;
}

QRegion DcDrawableRegion(DeviceContext* dc) {
    // The device rectangle is narrowed by the selected clip and then by the paint clip, whichever
    // of them are set.
    QRegion region(QRect(QPoint(0, 0), DcDeviceSize(dc)));
    if (dc->state.clip) region &= *dc->state.clip;
    if (dc->paintClip) region &= *dc->paintClip;
    return region;
}

namespace {

// The painter kept open from one drawing call to the next, on one DC's image.
struct SharedPainter {
    QPainter painter;
    DeviceContext* dc = nullptr;
    QImage* image = nullptr;
    // True while a DcPainter is painting through this painter. Another DcPainter then opens its
    // own painter instead.
    bool inUse = false;
};

SharedPainter& Shared() {
    static auto* shared = new SharedPainter;  // lives for the whole process
    return *shared;
}

void EndShared() {
    SharedPainter& shared = Shared();
    // Nothing is ended while a DcPainter is still using the painter, or when no painter is open.
    if (!shared.image || shared.inUse) return;
    shared.painter.end();
    shared.dc = nullptr;
    shared.image = nullptr;
}

// A DIB section copies its pixels back to its memory, and a monochrome bitmap is brought back to
// black and white, after every call: those end their painter each time.
bool KeepsPainter(DeviceContext* dc) {
    // Surfaces always keep the painter. Memory bitmaps keep it only when they are neither DIB
    // sections nor 1-bit.
    if (dc->kind == DcKind::Surface) return true;
    const BitmapObject* bitmap = dc->kind == DcKind::Memory ? AsBitmap(dc->state.bitmap) : nullptr;
    return bitmap && !bitmap->dib && bitmap->bitsPixel != 1;
}

}  // namespace

void EndSharedPainter(DeviceContext* dc) {
    if (Shared().dc == dc) EndShared();
}

void EndSharedPainter(const QImage* image) {
    // A null image ends whatever shared painter is open.
    if (!image || Shared().image == image) EndShared();
}

DcPainter::DcPainter(DeviceContext* dc) : dc_(dc) {
    if (dc->printer) {
        // Outside a page, or with an inactive printer painter, painter_ stays null and the
        // destructor does nothing. The save taken here is undone by restore in the destructor.
        if (!dc->printer->inPage || !dc->printer->painter.isActive()) return;
        painter_ = &dc->printer->painter;
        painter_->save();
        painter_->resetTransform();
    } else {
        QImage* image = DcImage(dc);
        if (!image) return;
        SharedPainter& shared = Shared();
        if (KeepsPainter(dc) && !shared.inUse) {
            // Moving to another DC or image ends the previous painter and begins on this image.
            // Reuse only resets the composition mode, pen and brush left from the last call.
            if (shared.dc != dc || shared.image != image) {
                EndShared();
                if (!shared.painter.begin(image)) return;
                shared.dc = dc;
                shared.image = image;
            } else {
                shared.painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                shared.painter.setPen(QPen());
                shared.painter.setBrush(QBrush());
            }
            shared.inUse = shared_ = true;
            painter_ = &shared.painter;
        } else {
            // A QPainter cannot share a device with another active painter, so the shared one on
            // this image is ended first.
            if (shared.image == image) EndShared();
            if (!own_.begin(image)) return;
            painter_ = &own_;
        }
    }
    // The clip is set anew on each call, since the DC's clips may have changed.
    painter_->setClipRegion(DcDrawableRegion(dc));
}

DcPainter::~DcPainter() {
    if (!painter_) return;
    if (shared_) {
        Shared().inUse = false;
        // For a memory DC no copy-back is needed, because KeepsPainter never shares painters for
        // DIB sections or 1-bit bitmaps.
        if (dc_->kind == DcKind::Surface) DcImageChanged(dc_, bounds_);
    } else if (painter_ == &own_) {
        own_.end();
        // The painter must end before the image is thresholded and copied back to any DIB memory.
        KeepMonochrome(dc_);
        DcImageChanged(dc_, bounds_);
    } else {
        painter_->restore();
    }
}

QColor ResolveColor(const DeviceContext* dc, COLORREF color) {
    return QColor::fromRgb(ResolveRgb(dc, color));
}

QRgb ResolveRgb(const DeviceContext* dc, COLORREF color) {
    // A high byte of 0x01 marks a palette index in the low word, so 0x01000003 takes entry 3. An
    // index past the palette's end gives black.
    if ((color >> 24) == 0x01) {
        const PaletteObject* palette = AsPalette(dc->state.palette);
        const WORD index = LOWORD(color);
        if (palette && index < palette->entries.size()) {
            const PALETTEENTRY& e = palette->entries[index];
            return qRgb(e.peRed, e.peGreen, e.peBlue);
        }
        return qRgb(0, 0, 0);
    }
    // Any other high byte is ignored, and only the three colour bytes are used.
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

}  // namespace win
