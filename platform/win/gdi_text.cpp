// Text output and measurement. Each character advances by its own whole-pixel width in device
// units and is drawn on its own at that place, so measuring and painting agree to the pixel and a
// string drawn in pieces looks the same as drawn whole. Text is Windows-1252.
#include <algorithm>
#include <cstring>

#include <QGlyphRun>

#include "platform/win/codepage.h"
#include "platform/win/font.h"
#include "platform/win/gdi_dc.h"
#include "platform/win/gdi_object.h"

namespace win {

namespace {

// A logical length scaled to the device that is not 0 unless it was.
int ScaleNonZero(int length, int scaled) {
    if (length != 0 && scaled == 0) return length < 0 ? -1 : 1;
    return scaled;
}

std::shared_ptr<const RealizedFont> DcFont(DeviceContext* dc) {
    FontObject* object = AsFont(dc->state.font);
    if (!object) object = AsFont(GetStockObject(SYSTEM_FONT));
    LOGFONT font = object->font;
    font.lfHeight = ScaleNonZero(font.lfHeight, ScaleYToDevice(dc, font.lfHeight));
    font.lfWidth = ScaleNonZero(font.lfWidth, ScaleXToDevice(dc, font.lfWidth));
    const int dpi = DcResolution(dc);
    auto& last = object->realized;
    if (last.height == font.lfHeight && last.width == font.lfWidth && last.dpi == dpi) {
        if (auto realized = last.font.lock()) return realized;
    }
    auto realized = RealizeFont(font, dpi);
    last.height = font.lfHeight, last.width = font.lfWidth, last.dpi = dpi;
    last.font = realized;
    return realized;
}

int DeviceWidth(const RealizedFont& font, const char* text, int count) {
    int width = 0;
    for (int i = 0; i < count; ++i) width += font.Width(static_cast<unsigned char>(text[i]));
    return width;
}

// The device x of every character and of the end of the text, before alignment.
std::vector<int> Positions(DeviceContext* dc, const RealizedFont& font, int x, int y, const char* text,
                           int count, const int* dx) {
    std::vector<int> positions(static_cast<size_t>(count) + 1);
    const int start = ToDevice(dc, x, y).x();
    long long logical = x;
    int device = start;
    for (int i = 0; i <= count; ++i) {
        positions[static_cast<size_t>(i)] = dx ? ToDevice(dc, static_cast<int>(logical), y).x() : device;
        if (i == count) break;
        if (dx) logical += dx[i];
        device += font.Width(static_cast<unsigned char>(text[i]));
    }
    return positions;
}

void DrawGlyphs(DeviceContext* dc, const RealizedFont& font, const std::vector<int>& positions, int baseline,
                const char* text, int count, const QRect* clip, bool fillCell) {
    DcPainter painter(dc);
    if (!painter.active()) return;
    if (clip) painter->setClipRect(*clip, Qt::IntersectClip);
    const int left = positions.front(), right = positions.back();
    const TEXTMETRIC& tm = font.metrics;
    // The character cells, widened by a character on each side for overhangs, and the underline.
    const int bottom = baseline + std::max<int>(tm.tmDescent, font.underlineOffset + font.lineThickness);
    const QRect reach(QPoint(std::min(left, right) - tm.tmMaxCharWidth, baseline - tm.tmAscent),
                      QPoint(std::max(left, right) + tm.tmMaxCharWidth, bottom));
    painter.Bound(clip ? reach & *clip : reach);
    if (fillCell && right != left) {
        const QRect cell(QPoint(std::min(left, right), baseline - tm.tmAscent),
                         QPoint(std::max(left, right) - 1, baseline + tm.tmDescent - 1));
        painter->fillRect(cell, ResolveColor(dc, dc->state.bkColor));
    }
    const QColor color = ResolveColor(dc, dc->state.textColor);
    painter->setFont(font.font);
    painter->setPen(color);
    // Each character is laid out by itself, so one that cannot show is passed over: a line that
    // reaches far beyond the window costs only what is visible. The margin covers overhangs.
    const bool clipping = painter->hasClipping();
    const QRect visible = painter->clipBoundingRect().toAlignedRect();
    const long long margin = std::max<long long>(tm.tmMaxCharWidth, tm.tmHeight);
    const bool rowShows = !clipping || (baseline + tm.tmDescent + margin >= visible.top() &&
                                        baseline - tm.tmAscent - margin <= visible.bottom());
    const auto shows = [&](long long x) {
        return !clipping || (x + margin >= visible.left() && x - margin <= visible.right());
    };
    // Glyphs the face holds go to the painter together, each at its own place; the rest one by one
    // through the text layout, which finds them in another face.
    QList<quint32> glyphs;
    QList<QPointF> places;
    if (rowShows) {
        glyphs.reserve(count);
        places.reserve(count);
    }
    for (int i = 0; i < count && rowShows; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        const int x = positions[static_cast<size_t>(i)];
        if (byte == ' ' || !shows(x)) continue;
        if (const quint32 glyph = font.Glyph(byte)) {
            glyphs.append(glyph);
            places.append(QPointF(x, baseline));
        } else {
            painter->drawText(QPoint(x, baseline), QString(CharFromByte(byte)));
        }
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(font.raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(places);
        painter->drawGlyphRun(QPointF(0, 0), run);
    }
    const int width = right - left;
    if (tm.tmUnderlined && width > 0) {
        painter->fillRect(QRect(left, baseline + font.underlineOffset, width, font.lineThickness), color);
    }
    if (tm.tmStruckOut && width > 0) {
        painter->fillRect(QRect(left, baseline - font.strikeOutOffset, width, font.lineThickness), color);
    }
}

}  // namespace

BOOL ExtTextOut(HDC handle, int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                const int* dx) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || (count > 0 && !text) || count > 0x7FFFFFFF) return FALSE;
    const int n = static_cast<int>(count);
    QRect deviceRect;
    if (rect) deviceRect = ToDeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    if (rect && (options & ETO_OPAQUE)) {
        DcPainter painter(dc);
        painter.Bound(deviceRect);
        if (painter.active()) painter->fillRect(deviceRect, ResolveColor(dc, dc->state.bkColor));
    }
    // Text stands with its top left corner at (x, y), the default alignment, the only one used here.
    const auto font = DcFont(dc);
    const std::vector<int> positions = Positions(dc, *font, x, y, text, n, dx);
    const int baseline = ToDevice(dc, x, y).y() + font->metrics.tmAscent;
    if (n > 0) {
        const bool clipped = rect && (options & ETO_CLIPPED);
        DrawGlyphs(dc, *font, positions, baseline, text, n, clipped ? &deviceRect : nullptr,
                   dc->state.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE)));
    }
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int count) {
    if (count < 0) return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32(HDC handle, const char* text, int count, SIZE* size) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
    const auto font = DcFont(dc);
    size->cx = ScaleXToLogical(dc, DeviceWidth(*font, text, count));
    size->cy = ScaleYToLogical(dc, font->metrics.tmHeight);
    return TRUE;
}

BOOL GetCharWidth32(HDC handle, UINT first, UINT last, INT* widths) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || !widths || first > last || last > 0xFF) return FALSE;
    const auto font = DcFont(dc);
    for (UINT c = first; c <= last; ++c)
        *widths++ = ScaleXToLogical(dc, font->Width(static_cast<unsigned char>(c)));
    return TRUE;
}

BOOL GetTextMetrics(HDC handle, TEXTMETRIC* metrics) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc || !metrics) return FALSE;
    const auto font = DcFont(dc);
    *metrics = font->metrics;
    for (LONG* height : {&metrics->tmHeight, &metrics->tmAscent, &metrics->tmDescent,
                         &metrics->tmInternalLeading, &metrics->tmExternalLeading}) {
        *height = ScaleYToLogical(dc, *height);
    }
    for (LONG* width : {&metrics->tmAveCharWidth, &metrics->tmMaxCharWidth, &metrics->tmOverhang}) {
        *width = ScaleXToLogical(dc, *width);
    }
    return TRUE;
}

int GetTextFace(HDC handle, int count, char* face) {
    DeviceContext* dc = LiveDC(handle);
    if (!dc) return 0;
    const std::string name = WideToAnsi(DcFont(dc)->face.toStdU16String());
    if (!face || count <= 0) return static_cast<int>(name.size()) + 1;
    const size_t n = std::min(name.size(), static_cast<size_t>(count) - 1);
    std::memcpy(face, name.data(), n);
    face[n] = '\0';
    return static_cast<int>(n) + 1;
}

}  // namespace win
