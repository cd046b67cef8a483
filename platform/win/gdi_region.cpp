// Regions and the clip region of a DC. Regions are in device units, as GDI keeps them;
// IntersectClipRect and ExcludeClipRect take logical units.
#include "platform/win/gdi_dc.h"
#include "platform/win/gdi_object.h"

namespace win {

namespace {

// GDI rectangles leave out their right and bottom edges, so swapped corners are put in order first
// and the far edge is pulled in by one; (10, 10, 0, 0) becomes QRect (0,0)-(9,9), 10 x 10, and
// equal edges give an empty rectangle.
QRect GdiRect(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int RegionKind(const QRegion& region) {
    if (region.isEmpty()) return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The clip of the DC, or its whole device when it has none.
QRegion CurrentClip(DeviceContext* dc) {
    // An unset clip means unclipped, so narrowing it must start from the full device rectangle
    // rather than from nothing.
    return dc->state.clip ? *dc->state.clip : QRegion(QRect(QPoint(0, 0), DcDeviceSize(dc)));
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto object = std::make_unique<RegionObject>();
    object->region = QRegion(GdiRect(left, top, right, bottom));
    return RegisterObject(std::move(object));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    RegionObject* d = AsRegion(dest);
    RegionObject* a = AsRegion(src1);
    RegionObject* b = AsRegion(src2);
    // RGN_COPY reads only src1, so src2 may be null for it alone; an unknown mode reaches the
    // default and returns ERROR with dest left unchanged.
    if (!d || !a || (mode != RGN_COPY && !b)) return ERROR;
    switch (mode) {
        case RGN_AND:
            d->region = a->region & b->region;
            break;
        case RGN_OR:
            d->region = a->region | b->region;
            break;
        case RGN_XOR:
            d->region = a->region ^ b->region;
            break;
        case RGN_DIFF:
            d->region = a->region - b->region;
            break;
        case RGN_COPY:
            d->region = a->region;
            break;
        default:
            return ERROR;
    }
    return RegionKind(d->region);
}

int SelectClipRgn(HDC handle, HRGN regionHandle) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return ERROR;
    // A null region removes the clip altogether, which is not the same as an empty clip.
    if (!regionHandle) {
        dc->state.clip.reset();
        return SIMPLEREGION;
    }
    RegionObject* region = AsRegion(regionHandle);
    if (!region) return ERROR;
    // The DC keeps a copy: the caller may change or delete the region afterwards.
    dc->state.clip = region->region;
    return RegionKind(region->region);
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return ERROR;
    // The clip stays set even when the result is empty, so later intersections keep narrowing from
    // nothing instead of from the whole device.
    dc->state.clip = CurrentClip(dc) & ToDeviceRect(dc, left, top, right, bottom);
    return RegionKind(*dc->state.clip);
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return ERROR;
    dc->state.clip = CurrentClip(dc) - ToDeviceRect(dc, left, top, right, bottom);
    return RegionKind(*dc->state.clip);
}

int GetClipBox(HDC handle, RECT* box) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || !box) return ERROR;
    // The box reported is that of the drawable region, not just of the clip.
    const QRegion drawable = DcDrawableRegion(dc);
    const QRect r = drawable.boundingRect();
    if (r.isEmpty()) {
        *box = {0, 0, 0, 0};
        return NULLREGION;
    }
    const QPoint a = ToLogical(dc, r.left(), r.top());
    // Adding one turns the inclusive corner back into GDI's exclusive edge, and min/max reorder a
    // mapping that flips an axis: device (0,0)-(99,49) under identity gives {0, 0, 100, 50}.
    const QPoint b = ToLogical(dc, r.right() + 1, r.bottom() + 1);
    *box = {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
    return RegionKind(drawable);
}

}  // namespace win
