// Lines and shapes. Thin pens are drawn pixel by pixel as GDI draws them (the last point of a
// line left out, styles as runs of pixels, the binary raster mode applied); wide pens and curved
// shapes go through the painter.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>

#include <QPainterPath>

#include "platform/win/gdi_dc.h"
#include "platform/win/gdi_object.h"
#include "platform/win/gdi_raster.h"
#include "platform/win/metrics.h"

namespace win {

namespace {

struct DevicePen {
    bool none = true;
    int style = PS_SOLID;
    int width = 1;  // device pixels
    QRgb color = 0;
};

DevicePen DcPen(const DeviceContext* dc) {
    const PenObject* pen = AsPen(dc->state.pen);
    DevicePen result;
    if (!pen || pen->pen.lopnStyle == PS_NULL) return result;
    result.none = false;
    result.style = static_cast<int>(pen->pen.lopnStyle);
    result.width = std::max(1, ScaleXToDevice(dc, pen->pen.lopnWidth.x));
    result.color = ResolveRgb(dc, pen->pen.lopnColor);
    // Styled pens wider than a pixel draw solid, as GDI's cosmetic pens do.
    if (result.width > 1 && result.style != PS_INSIDEFRAME) result.style = PS_SOLID;
    return result;
}

// On and off runs of the pen styles, in pixels.
std::vector<int> DashRuns(int style) {
    switch (style) {
        case PS_DASH:
            return {18, 6};
        case PS_DOT:
            return {3, 3};
        case PS_DASHDOT:
            return {9, 6, 3, 6};
        case PS_DASHDOTDOT:
            return {9, 3, 3, 3, 3, 3};
        default:
            return {};
    }
}

// Products of two coordinates overflow 64 bits for lines across the whole coordinate space.
using Wide = __int128;

long long FloorDiv(Wide a, Wide b) {
    return static_cast<long long>(a / b - ((a % b != 0) && ((a < 0) != (b < 0))));
}

// Walks the pixels of thin lines, keeping the dash pattern running from one segment to the next.
// Only the steps that fall within the bounds (the drawable area) are visited, so a line to a far
// coordinate costs no more than one across the surface.
class ThinLine {
  public:
    ThinLine(int style, const QRect& bounds)
        : runs_(DashRuns(style)), bounds_(bounds.adjusted(-1, -1, 1, 1)) {}

    // From a to b, b itself left out: step k of n is at a + (b - a) * k / n, rounded.
    void Segment(QPoint a, QPoint b) {
        const long long dx = static_cast<long long>(b.x()) - a.x(),
                        dy = static_cast<long long>(b.y()) - a.y();
        const long long n = std::max(std::llabs(dx), std::llabs(dy));
        long long first = 0, last = n;
        Narrow(a.x(), dx, n, bounds_.left(), bounds_.right(), first, last);
        Narrow(a.y(), dy, n, bounds_.top(), bounds_.bottom(), first, last);
        if (first >= last) return Skip(n);
        Skip(first);
        for (long long k = first; k < last; ++k) {
            Step(QPoint(static_cast<int>(a.x() + FloorDiv(Wide{2} * k * dx + n, Wide{2} * n)),
                        static_cast<int>(a.y() + FloorDiv(Wide{2} * k * dy + n, Wide{2} * n))));
        }
        Skip(n - last);
    }
    const std::vector<QPoint>& pixels() const { return pixels_; }

  private:
    // Keeps the steps [first, last) whose coordinate along one axis lies within [low, high].
    static void Narrow(long long start, long long delta, long long n, long long low, long long high,
                       long long& first, long long& last) {
        if (delta == 0) {
            if (start < low || start > high) last = first;
            return;
        }
        long long from = FloorDiv(Wide{low - start} * n, delta), to = FloorDiv(Wide{high - start} * n, delta);
        if (from > to) std::swap(from, to);
        first = std::max(first, from - 1);
        last = std::min(last, to + 2);
        first = std::max(first, 0LL);
    }

    void Skip(long long steps) {
        if (runs_.empty() || steps <= 0) return;
        long long cycle = 0;
        for (int run : runs_) cycle += run;
        for (steps %= cycle; steps > 0; --steps) Advance();
    }
    void Advance() {
        if (++done_ == runs_[run_]) done_ = 0, run_ = (run_ + 1) % runs_.size();
    }
    void Step(QPoint p) {
        if (runs_.empty() || run_ % 2 == 0) pixels_.push_back(p);
        if (!runs_.empty()) Advance();
    }

    std::vector<int> runs_;
    QRect bounds_;
    size_t run_ = 0;
    int done_ = 0;
    std::vector<QPoint> pixels_;
};

QPainter::CompositionMode PainterMode(int rop2) {
    switch (rop2) {
        case R2_XORPEN:
            return QPainter::RasterOp_SourceXorDestination;
        case R2_NOT:
            return QPainter::RasterOp_NotDestination;
        case R2_MASKPEN:
            return QPainter::RasterOp_SourceAndDestination;
        case R2_MERGEPEN:
            return QPainter::RasterOp_SourceOrDestination;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

// Pens up to this width (device pixels) are stroked by the painter.
constexpr int kWidestStrokedPen = 64;

QPen PainterPen(const DevicePen& pen) {
    QPen qpen(QColor::fromRgb(pen.color));
    qpen.setWidth(pen.width);
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
    return qpen;
}

// Draws paths of device points, counts[i] points each, with the DC's pen; closed joins each
// path's last point to its first. All paths share one pass: one drawable area, one plot.
void StrokePaths(DeviceContext* dc, const std::vector<QPoint>& points, std::span<const int> counts,
                 bool closed) {
    const DevicePen pen = DcPen(dc);
    if (pen.none) return;
    if (pen.width <= 1 && !dc->printer) {
        ThinLine line(pen.style, DcDrawableRegion(dc).boundingRect());
        const QPoint* path = points.data();
        for (const int count : counts) {
            for (int i = 1; i < count; ++i) line.Segment(path[i - 1], path[i]);
            if (closed && count >= 2) line.Segment(path[count - 1], path[0]);
            path += count;
        }
        PlotPixels(dc, line.pixels(), pen.color, Rop2Code(dc->state.rop2));
        return;
    }
    DcPainter painter(dc);
    if (!painter.active()) return;
    if (!points.empty()) {
        const QRect span = QPolygon(QList<QPoint>(points.begin(), points.end())).boundingRect();
        painter.Bound(span.adjusted(-pen.width, -pen.width, pen.width, pen.width));
    }
    painter->setCompositionMode(PainterMode(dc->state.rop2));
    painter->setPen(PainterPen(pen));
    const QPoint* path = points.data();
    for (const int count : counts) {
        if (count >= 2) {
            const QPolygon polygon(QList<QPoint>(path, path + count));
            if (closed) {
                painter->drawPolygon(polygon);
            } else {
                painter->drawPolyline(polygon);
            }
        }
        path += count;
    }
}

void StrokePath(DeviceContext* dc, const std::vector<QPoint>& points, bool closed) {
    const int count = static_cast<int>(points.size());
    if (count >= 2) StrokePaths(dc, points, std::span<const int>(&count, 1), closed);
}

std::vector<QPoint> DevicePoints(const DeviceContext* dc, const POINT* points, int count) {
    std::vector<QPoint> device;
    device.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) device.push_back(ToDevice(dc, points[i].x, points[i].y));
    return device;
}

// Fills a shape through the painter with the DC's brush (no outline).
template <typename Draw>
void FillShape(DeviceContext* dc, Draw draw) {
    const Pattern pattern = BrushPattern(dc, dc->state.brush);
    if (pattern.none) return;
    DcPainter painter(dc);
    if (!painter.active()) return;
    painter->setCompositionMode(PainterMode(dc->state.rop2));
    painter->setPen(Qt::NoPen);
    if (pattern.tile.isNull()) {
        painter->setBrush(QColor::fromRgb(pattern.color));
    } else {
        painter->setBrush(QBrush(pattern.tile));
    }
    draw(*painter);
}

// Ellipses up to this size (device pixels, either side) are filled by the painter; a larger one,
// which a metafile stretched past the device draws, is filled row by row over the drawable area
// alone: the painter's cost grows with the whole shape, seconds for one millions of pixels across.
constexpr long long kLargestPaintedEllipse = 16384;

// The rows of the ellipse inscribed in r that fall within bounds, each as the span of pixels whose
// centres lie inside it.
QRegion EllipseSpans(const QRect& r, const QRect& bounds) {
    const double cx = (double(r.left()) + double(r.right()) + 1) / 2;
    const double cy = (double(r.top()) + double(r.bottom()) + 1) / 2;
    const double a = (double(r.right()) - r.left() + 1) / 2, b = (double(r.bottom()) - r.top() + 1) / 2;
    const int top = std::max(r.top(), bounds.top()), bottom = std::min(r.bottom(), bounds.bottom());
    std::vector<QRect> rows;
    for (int y = top; y <= bottom; ++y) {
        const double dy = (y + 0.5 - cy) / b;
        if (dy * dy >= 1) continue;
        const double half = a * std::sqrt(1 - dy * dy);
        const double left = std::max<double>(std::ceil(cx - half - 0.5), bounds.left());
        const double right = std::min<double>(std::floor(cx + half - 0.5), bounds.right());
        if (left > right) continue;
        rows.emplace_back(QPoint(int(left), y), QPoint(int(right), y));
    }
    QRegion region;
    region.setRects(rows.data(), static_cast<int>(rows.size()));
    return region;
}

bool LargeEllipse(const QRect& r) {
    return qint64{r.right()} - r.left() >= kLargestPaintedEllipse ||
           qint64{r.bottom()} - r.top() >= kLargestPaintedEllipse;
}

// FillRect and FrameRect take a system colour index plus one in place of a brush, as window class
// backgrounds give them.
std::optional<Pattern> FillPattern(const DeviceContext* dc, HBRUSH brush) {
    if (AsBrush(brush)) return BrushPattern(dc, brush);
    const auto value = reinterpret_cast<ULONG_PTR>(brush);
    if (value < 1 || value > COLOR_INFOBK + 1) return std::nullopt;
    return SolidPattern(ResolveRgb(dc, GetSysColor(static_cast<int>(value) - 1)));
}

}  // namespace

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.position;
    dc->state.position = {x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return FALSE;
    const POINT from = dc->state.position;
    StrokePath(dc, {ToDevice(dc, from.x, from.y), ToDevice(dc, x, y)}, false);
    dc->state.position = {x, y};
    return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || !points || count < 2) return FALSE;
    StrokePath(dc, DevicePoints(dc, points, count), false);
    return TRUE;
}

BOOL PolyPolyline(HDC handle, const POINT* points, const DWORD* counts, DWORD polylines) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || !points || !counts || polylines == 0 || polylines > 0x7FFFFFFF) return FALSE;
    std::vector<int> sizes;
    sizes.reserve(polylines);
    long long total = 0;
    for (DWORD i = 0; i < polylines; ++i) {
        if (counts[i] < 2 || counts[i] > 0x7FFFFFFF) return FALSE;
        sizes.push_back(static_cast<int>(counts[i]));
        total += counts[i];
        if (total > 0x7FFFFFFF) return FALSE;
    }
    StrokePaths(dc, DevicePoints(dc, points, static_cast<int>(total)), sizes, false);
    return TRUE;
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || !points || count < 2) return FALSE;
    const std::vector<QPoint> device = DevicePoints(dc, points, count);
    const QPolygon polygon(QList<QPoint>(device.begin(), device.end()));
    FillShape(dc, [&](QPainter& p) { p.drawPolygon(polygon, Qt::OddEvenFill); });
    StrokePath(dc, device, true);
    return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return FALSE;
    const QRect r = ToDeviceRect(dc, left, top, right, bottom);
    if (r.isEmpty()) return TRUE;
    const DevicePen pen = DcPen(dc);
    // Without a pen the filled area is a pixel smaller on the right and bottom, as in GDI.
    const QRect inside = pen.none ? r.adjusted(0, 0, -1, -1) : r.adjusted(1, 1, -1, -1);
    FillArea(dc, QRegion(inside), BrushPattern(dc, dc->state.brush), Rop2Code(dc->state.rop2));
    const int inset = pen.style == PS_INSIDEFRAME ? pen.width / 2 : 0;
    const QRect frame = r.adjusted(inset, inset, -inset, -inset);
    StrokePath(dc, {frame.topLeft(), frame.topRight(), frame.bottomRight(), frame.bottomLeft()}, true);
    return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return FALSE;
    const QRect r = ToDeviceRect(dc, left, top, right, bottom);
    if (LargeEllipse(r) && !dc->printer) {
        const QRegion drawable = DcDrawableRegion(dc);
        FillArea(dc, EllipseSpans(r, drawable.boundingRect()) & drawable, BrushPattern(dc, dc->state.brush),
                 Rop2Code(dc->state.rop2));
    } else {
        FillShape(dc, [&](QPainter& p) { p.drawEllipse(r); });
    }
    const DevicePen pen = DcPen(dc);
    if (pen.none) return TRUE;
    DcPainter painter(dc);
    if (!painter.active()) return TRUE;
    painter->setCompositionMode(PainterMode(dc->state.rop2));
    if (pen.width <= kWidestStrokedPen) {
        painter->setPen(PainterPen(pen));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(r);
        return TRUE;
    }
    // A very wide pen is the ring between the ellipse grown and shrunk by half its width, filled:
    // the painter's stroker spends seconds on an outline thousands of pixels wide.
    const qreal half = pen.width / 2.0;
    const QRectF shape(r);
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(shape.adjusted(-half, -half, half, half));
    if (shape.width() > pen.width && shape.height() > pen.width)
        ring.addEllipse(shape.adjusted(half, half, -half, -half));
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgb(pen.color));
    painter->drawPath(ring);
    return TRUE;
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = LiveDC(handle);
    const std::optional<Pattern> pattern = dc ? FillPattern(dc, brush) : std::nullopt;
    if (!pattern || !rect) return 0;
    const QRect r = ToDeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    FillArea(dc, QRegion(r), *pattern, RopCode(PATCOPY));
    return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = LiveDC(handle);
    const std::optional<Pattern> pattern = dc ? FillPattern(dc, brush) : std::nullopt;
    if (!pattern || !rect) return 0;
    const QRect r = ToDeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    if (r.isEmpty()) return 1;
    // The frame is one logical unit wide.
    const int w = std::max(1, ScaleXToDevice(dc, 1)), h = std::max(1, ScaleYToDevice(dc, 1));
    const QRegion frame = QRegion(r) - QRegion(r.adjusted(w, h, -w, -h));
    FillArea(dc, frame, *pattern, RopCode(PATCOPY));
    return 1;
}

COLORREF GetPixel(HDC handle, int x, int y) {
    DeviceContext* dc = LiveDC(handle);
    QImage* image = dc ? DcImage(dc) : nullptr;
    if (!image) return CLR_INVALID;
    const QPoint p = ToDevice(dc, x, y);
    if (!image->rect().contains(p) || !DcDrawableRegion(dc).contains(p)) return CLR_INVALID;
    const QRgb c = image->pixel(p);
    return RGB(static_cast<BYTE>(qRed(c)), static_cast<BYTE>(qGreen(c)), static_cast<BYTE>(qBlue(c)));
}

}  // namespace win
