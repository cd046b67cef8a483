// The record behind a device context, and what the drawing functions share about it: the target
// they paint on, the mapping between logical and device units, clipping and colours.
// Qt-side header, for the drawing code of this folder only.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <optional>
#include <vector>

#include "platform/win/gdi.h"

namespace win {

struct BitmapObject;
struct PrinterDevice;

enum class DcKind {
    Surface,  // a window's backing image, owned by the window
    Memory,   // the bitmap selected into it
    Printer,  // a printer, through its QPrinter
    Screen,   // CreateDC("DISPLAY") and information contexts: measures, draws nothing
};

// Everything SaveDC keeps and RestoreDC brings back.
struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    POINT position{0, 0};
    int mapMode = MM_TEXT;
    POINT windowOrigin{0, 0};
    POINT viewportOrigin{0, 0};
    SIZE windowExtent{1, 1};
    SIZE viewportExtent{1, 1};
    std::optional<QRegion> clip;  // device units; none means the whole surface
};

struct DeviceContext {
    explicit DeviceContext(DcKind k);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    DcKind kind;
    QImage* surface = nullptr;  // Surface: not owned
    HWND window = nullptr;
    std::optional<QRegion> paintClip;  // Surface: the update region while painting
    std::unique_ptr<PrinterDevice> printer;
    DcState state;
    std::vector<DcState> saved;
};

// The live DC behind a handle, or nullptr for anything else.
DeviceContext* LiveDC(HDC handle);
// Takes ownership of the new DC, selects the default objects into it and registers its handle.
HDC RegisterDC(std::unique_ptr<DeviceContext> dc);
// Frees any DC, a window's included (DeleteDC refuses those).
void DestroyDC(HDC handle);

// The image a DC draws on, owned by its window or bitmap, or nullptr (printers and information
// contexts have no pixels).
QImage* DcImage(DeviceContext* dc);
// Tells the DC's bitmap that its pixels were changed (a DIB section copies them back to its memory),
// or a window that the area (device units; none: all that the DC may draw on) needs showing.
void DcImageChanged(DeviceContext* dc, const QRect& area = QRect());
// The device's pixel size: the image's, or the printer's printable area, or the screen's.
QSize DcDeviceSize(DeviceContext* dc);
// The primary screen's size in pixels.
QSize ScreenSize();
// Dots per inch of the device: 96 on the screen, the printer's own resolution on a printer.
int DcResolution(DeviceContext* dc);

// The area that drawing may touch, in device units: clip region, paint region and surface bounds.
QRegion DcDrawableRegion(DeviceContext* dc);

// A painter on the DC's device, clipped to the drawable region, with the default pen, brush and
// composition, for one drawing call. On a printer it borrows the job's painter and leaves it as it
// found it. A window's image and a plain bitmap keep one painter open from call to call, since
// starting a painter costs more than most calls draw: it ends when the DC is let go (EndPaint,
// ReleaseDC, DeleteDC), its bitmap or image changes, another DC paints, or EndSharedPainter is
// called. The pixels are written at once, so reading or writing them between calls needs nothing;
// only another painter on the image must end it first. Check active() first.
class DcPainter {
  public:
    explicit DcPainter(DeviceContext* dc);
    ~DcPainter();
    DcPainter(const DcPainter&) = delete;
    DcPainter& operator=(const DcPainter&) = delete;

    bool active() const { return painter_ != nullptr; }
    // The device area the call draws in, when it knows it: a window shows only that much again.
    void Bound(const QRect& area) { bounds_ = area; }
    QPainter& operator*() { return *painter_; }
    QPainter* operator->() { return painter_; }

  private:
    DeviceContext* dc_;
    QPainter own_;
    QPainter* painter_ = nullptr;
    bool shared_ = false;
    QRect bounds_;  // none: all that the DC may draw on
};

// Mapping between logical and device units.
QPoint ToDevice(const DeviceContext* dc, int x, int y);
QPoint ToLogical(const DeviceContext* dc, int x, int y);
QRect ToDeviceRect(const DeviceContext* dc, int left, int top, int right, int bottom);
// Lengths along one axis (widths, heights, pen widths), keeping their sign.
int ScaleXToDevice(const DeviceContext* dc, int length);
int ScaleYToDevice(const DeviceContext* dc, int length);
int ScaleXToLogical(const DeviceContext* dc, int length);
int ScaleYToLogical(const DeviceContext* dc, int length);

// A COLORREF with its palette flags resolved against the DC's palette.
QColor ResolveColor(const DeviceContext* dc, COLORREF color);
QRgb ResolveRgb(const DeviceContext* dc, COLORREF color);

}  // namespace win
