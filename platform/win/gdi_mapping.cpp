// Mapping modes: the window and viewport origins and extents, and conversions between logical and
// device units, rounded to the nearest unit as GDI rounds them.
#include <cstdlib>

#include "platform/win/gdi_dc.h"

namespace win {

namespace {

// value * numerator / denominator, rounded half away from zero.
int MulDivRound(long long value, long long numerator, long long denominator) {
    // A zero denominator, as from a zero extent, yields 0 instead of dividing by zero.
    if (denominator == 0) return 0;
    const long long product = value * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Adding half the denominator before the integer division rounds halves away from zero: 5 * 1
    // / 2 gives (10 + 2) / 4 = 3, and -5 * 1 / 2 gives a magnitude of 3 and so -3.
    const long long magnitude =
        (std::llabs(product) * 2 + std::llabs(denominator)) / (std::llabs(denominator) * 2);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// Units per inch of the fixed metric modes.
int UnitsPerInch(int mode) {
    // The non-metric modes give 0, which SetMapMode reads as false. MM_LOMETRIC's 254 units per
    // inch make one unit a tenth of a millimetre.
    switch (mode) {
        case MM_LOMETRIC:
            return 254;
        case MM_HIMETRIC:
            return 2540;
        case MM_LOENGLISH:
            return 100;
        case MM_HIENGLISH:
            return 1000;
        case MM_TWIPS:
            return 1440;
        default:
            return 0;
    }
}

// MM_TEXT and the metric modes set their own extents, so SetExtent leaves them unchanged in those
// modes.
bool ExtentsFixed(int mode) {
    return mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC;
}

// In MM_ISOTROPIC one logical unit is as long on both axes: the viewport extent that gives the
// larger scale is shrunk to the other's.
void KeepIsotropic(DcState& s) {
    // Compares the two ratios viewport/window by cross-multiplying rather than dividing. For a
    // window of 100x100 and a viewport of 200x50: xScale = 200 * 100 = 20000 and yScale = 50 * 100
    // = 5000, so cx becomes round(50 * 100 / 100) = 50 and the viewport becomes 50x50. The sign of
    // each extent is kept, so a flipped axis stays flipped.
    if (s.mapMode != MM_ISOTROPIC) return;
    const long long xScale =
        std::llabs(static_cast<long long>(s.viewportExtent.cx)) * std::llabs(s.windowExtent.cy);
    const long long yScale =
        std::llabs(static_cast<long long>(s.viewportExtent.cy)) * std::llabs(s.windowExtent.cx);
    if (xScale > yScale) {
        const int cx = MulDivRound(std::llabs(s.viewportExtent.cy), std::llabs(s.windowExtent.cx),
                                   std::llabs(s.windowExtent.cy));
        s.viewportExtent.cx = s.viewportExtent.cx < 0 ? -cx : cx;
    } else if (yScale > xScale) {
        const int cy = MulDivRound(std::llabs(s.viewportExtent.cx), std::llabs(s.windowExtent.cy),
                                   std::llabs(s.windowExtent.cx));
        s.viewportExtent.cy = s.viewportExtent.cy < 0 ? -cy : cy;
    }
}

// Writes the previous value before storing the new one, so the caller's out pointer may be the
// value's own source.
template <typename T>
BOOL SetPair(HDC handle, T DcState::*member, T value, T* previous) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.*member;
    dc->state.*member = value;
    return TRUE;
}

// Fails, and writes nothing, when out is null.
template <typename T>
BOOL GetPair(HDC handle, T DcState::*member, T* out) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || !out) return FALSE;
    *out = dc->state.*member;
    return TRUE;
}

// The previous extent is reported even when a fixed mode then ignores the change and still returns
// TRUE. A zero extent is refused because extents become divisors. KeepIsotropic runs after either
// extent is set, so in MM_ISOTROPIC setting the window extent can also change the viewport extent;
// set the window extent first and the viewport extent second.
BOOL SetExtent(HDC handle, SIZE DcState::*member, int x, int y, SIZE* previous) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.*member;
    if (ExtentsFixed(dc->state.mapMode)) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    dc->state.*member = {x, y};
    KeepIsotropic(dc->state);
    return TRUE;
}

// Converts points in place. A count of zero succeeds even with null points; a negative count
// fails.
BOOL MapPoints(HDC handle, POINT* points, int count, QPoint (*map)(const DeviceContext*, int, int)) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || (!points && count > 0) || count < 0) return FALSE;
    for (int i = 0; i < count; ++i) {
        const QPoint p = map(dc, points[i].x, points[i].y);
        points[i] = {p.x(), p.y()};
    }
    return TRUE;
}

}  // namespace

// device = (logical - window origin) * viewport extent / window extent + viewport origin, per
// axis. In MM_LOMETRIC at 96 dpi with zero origins, logical y 254 gives 254 * -96 / 254 = -96.
QPoint ToDevice(const DeviceContext* dc, int x, int y) {
    const DcState& s = dc->state;
    return {
        MulDivRound(static_cast<long long>(x) - s.windowOrigin.x, s.viewportExtent.cx, s.windowExtent.cx) +
            s.viewportOrigin.x,
        MulDivRound(static_cast<long long>(y) - s.windowOrigin.y, s.viewportExtent.cy, s.windowExtent.cy) +
            s.viewportOrigin.y};
}

// The inverse of ToDevice, rounded separately, so a round trip need not return the start. In
// MM_LOMETRIC at 96 dpi, logical x 1 maps to device 0, and device 0 maps back to logical 0.
QPoint ToLogical(const DeviceContext* dc, int x, int y) {
    const DcState& s = dc->state;
    return {
        MulDivRound(static_cast<long long>(x) - s.viewportOrigin.x, s.windowExtent.cx, s.viewportExtent.cx) +
            s.windowOrigin.x,
        MulDivRound(static_cast<long long>(y) - s.viewportOrigin.y, s.windowExtent.cy, s.viewportExtent.cy) +
            s.windowOrigin.y};
}

// Corners are ordered after mapping because a negative extent flips an axis. In MM_LOMETRIC at 96
// dpi, top 0 and bottom -254 map to device y 0 and 96, giving rows 0 to 95.
QRect ToDeviceRect(const DeviceContext* dc, int left, int top, int right, int bottom) {
    const QPoint a = ToDevice(dc, left, top);
    const QPoint b = ToDevice(dc, right, bottom);
    // GDI rectangles exclude their right and bottom edges, whichever way the axes run.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

// Absolute extents keep lengths positive whichever way the axes run. Pen widths and the FrameRect
// border are scaled this way.
int ScaleXToDevice(const DeviceContext* dc, int length) {
    return MulDivRound(length, std::abs(dc->state.viewportExtent.cx), std::abs(dc->state.windowExtent.cx));
}
int ScaleYToDevice(const DeviceContext* dc, int length) {
    return MulDivRound(length, std::abs(dc->state.viewportExtent.cy), std::abs(dc->state.windowExtent.cy));
}
int ScaleXToLogical(const DeviceContext* dc, int length) {
    return MulDivRound(length, std::abs(dc->state.windowExtent.cx), std::abs(dc->state.viewportExtent.cx));
}
int ScaleYToLogical(const DeviceContext* dc, int length) {
    return MulDivRound(length, std::abs(dc->state.windowExtent.cy), std::abs(dc->state.viewportExtent.cy));
}

// Modes outside MM_TEXT..MM_ANISOTROPIC fail with 0. Origins are never touched. MM_ANISOTROPIC
// keeps the current extents as they are, and MM_ISOTROPIC keeps them but evens their scales.
int SetMapMode(HDC handle, int mode) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    DcState& s = dc->state;
    const int previous = s.mapMode;
    s.mapMode = mode;
    if (mode == MM_TEXT) {
        s.windowExtent = s.viewportExtent = {1, 1};
    } else if (const int units = UnitsPerInch(mode)) {
        const int dpi = DcResolution(dc);
        s.windowExtent = {units, units};
        s.viewportExtent = {dpi, -dpi};
    } else if (mode == MM_ISOTROPIC) {
        KeepIsotropic(s);
    }
    return previous;
}

int GetMapMode(HDC handle) {
    DeviceContext* dc = LiveDC(handle);
    return dc ? dc->state.mapMode : 0;
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
    return SetPair(dc, &DcState::windowOrigin, POINT{x, y}, previous);
}
BOOL GetWindowOrgEx(HDC dc, POINT* origin) {
    return GetPair(dc, &DcState::windowOrigin, origin);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
    return SetPair(dc, &DcState::viewportOrigin, POINT{x, y}, previous);
}

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) {
    return SetExtent(dc, &DcState::windowExtent, x, y, previous);
}
BOOL GetWindowExtEx(HDC dc, SIZE* extent) {
    return GetPair(dc, &DcState::windowExtent, extent);
}
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
    return SetExtent(dc, &DcState::viewportExtent, x, y, previous);
}
BOOL GetViewportExtEx(HDC dc, SIZE* extent) {
    return GetPair(dc, &DcState::viewportExtent, extent);
}

// Converts in place through ToDevice, so the results are rounded device pixels.
BOOL LPtoDP(HDC dc, POINT* points, int count) {
    return MapPoints(dc, points, count, ToDevice);
}

}  // namespace win
