/*
 * Draws paragraph borders and styled lines with plain GDI pens. DrawStyledLine selects a solid pen
 * of the requested width. It then draws either one segment or a dash pattern built from on-pieces
 * that repeat every period, keeping the pattern's phase from an anchor. Every line is first cut to
 * the DC's clip box, widened by a margin, so huge coordinates cost only what can be seen.
 * DrawParBorder selects a one-pixel black pen and draws one or two boxes through DrawBorderBox,
 * plus an optional shadow of three parallel lines. It restores the old pen and deletes its own
 * afterwards. The module's print job decides whether each edge gets one extra end pixel.
 */
#include "render/border_draw.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/border.h"
#include "engine/gdi_safe.h"
#include "engine/paragraph.h"
#include "platform/win/gdi.h"
#include "render/print_state.h"

namespace {

// One drawn stretch of a pattern, as offsets from the start of its period: `from` is included and
// `to` is excluded.
struct OnPiece {
    std::int32_t from;
    std::int32_t to;
};

// Example: dash-dot has a period of 10, on at 0..4 and 6..8, so it draws 4 on, 2 off, 2 on and 2
// off.
struct Pattern {
    std::int32_t period;
    std::span<const OnPiece> pieces;
};

constexpr OnPiece kDash[] = {{0, 4}};
constexpr OnPiece kDot[] = {{0, 2}};
constexpr OnPiece kDashDot[] = {{0, 4}, {6, 8}};
constexpr OnPiece kDashDotDot[] = {{0, 4}, {6, 8}, {10, 12}};

// What the DC can show, widened by a margin for the pen: a line is cut to it before it is drawn,
// so that a table cell billions of pixels wide costs no more than one the width of the window.
struct Visible {
    std::int64_t low;  // along the line
    std::int64_t high;
    std::int64_t across;  // the line's position must lie within [acrossLow, acrossHigh]
    std::int64_t acrossLow;
    std::int64_t acrossHigh;
};

// Example: a clip box spanning x 0..800 lets a horizontal line run from -64 to 864.
constexpr std::int64_t kClipMargin = 64;

bool VisiblePart(win::HDC dc, bool horizontal, Visible* visible) {
    win::RECT box{};
    const int kind = win::GetClipBox(dc, &box);
    // An error or an empty clip region means nothing can be seen, so callers draw nothing.
    if (kind == win::ERROR || kind == win::NULLREGION) return false;
    const std::int64_t left = box.left - kClipMargin, right = box.right + kClipMargin;
    const std::int64_t top = box.top - kClipMargin, bottom = box.bottom + kClipMargin;
    *visible = horizontal ? Visible{left, right, 0, top, bottom} : Visible{top, bottom, 0, left, right};
    return true;
}

// Cuts from..to (either way round) to the visible stretch, keeping its direction; false when no
// part of it can be seen. Whatever is cut off lies outside the DC, so nothing visible changes.
bool ClipLine(win::HDC dc, std::int32_t* from, std::int32_t* to, std::int32_t position, bool horizontal) {
    Visible visible{};
    if (!VisiblePart(dc, horizontal, &visible)) return false;
    // A line whose fixed coordinate lies outside the widened box cannot show at all.
    if (position < visible.acrossLow || position > visible.acrossHigh) return false;
    const auto cut = [&visible](std::int32_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, visible.low, visible.high));
    };
    // The test uses min and max because DrawBorderBox draws its bottom and left edges backwards.
    if (std::max(*from, *to) < visible.low || std::min(*from, *to) > visible.high) return false;
    *from = cut(*from);
    *to = cut(*to);
    return true;
}

void Segment(win::HDC dc, std::int32_t from, std::int32_t to, std::int32_t position, bool horizontal) {
    if (!ClipLine(dc, &from, &to, position, horizontal)) return;
    if (horizontal) {
        win::MoveToEx(dc, from, position, nullptr);
        win::LineTo(dc, to, position);
    } else {
        win::MoveToEx(dc, position, from, nullptr);
        win::LineTo(dc, position, to);
    }
}

void DrawPattern(win::HDC dc, const Pattern& pattern, std::int32_t from, std::int32_t to,
                 std::int32_t position, bool horizontal, std::int32_t anchor) {
    // The pattern keeps its phase from the anchor, so the cut ends leave the visible dots where
    // they were.
    if (!ClipLine(dc, &from, &to, position, horizontal)) return;
    // Example: anchor 0, period 6, from -7 gives -7 / 6 = -1, so base is -6; that is past `from`,
    // and the next line moves it to -12.
    std::int32_t base = anchor + RoundDownTo(from - anchor, pattern.period);
    // The division truncates toward zero: before the anchor the period holding `from` starts one
    // earlier.
    if (base > from) base -= pattern.period;
    // Every piece goes to the DC in one call: a dotted line across the window is a hundred pieces.
    std::vector<win::POINT> points;
    // Each period can add two points per piece; the 64-bit difference keeps the count from
    // overflowing.
    points.reserve(static_cast<std::size_t>((static_cast<std::int64_t>(to) - base) / pattern.period + 1) *
                   pattern.pieces.size() * 2);
    const auto at = [&](std::int32_t along) {
        return horizontal ? win::POINT{along, position} : win::POINT{position, along};
    };
    // Pieces are trimmed to [from, to), and a piece that trims to nothing is skipped. Example:
    // dots (period 4) from 1 to 9 with base 0 give 1..2, 4..6 and 8..9.
    for (; base < to; base += pattern.period) {
        for (const OnPiece& piece : pattern.pieces) {
            const std::int32_t start = std::max(base + piece.from, from);
            const std::int32_t end = std::min(base + piece.to, to);
            if (start >= end) continue;
            points.push_back(at(start));
            points.push_back(at(end));
        }
    }
    if (points.empty()) return;
    // Each polyline in the call is one two-point segment.
    const std::vector<win::DWORD> counts(points.size() / 2, 2);
    win::PolyPolyline(dc, points.data(), counts.data(), static_cast<win::DWORD>(counts.size()));
}

// The space drawn above a paragraph is one less than spaceBefore and never negative; 0 and 1 both
// give 0.
std::int32_t SpaceBefore(const ParRecord* par) {
    return std::max(par->spaceBefore - 1, 0);
}

// The right shadow runs three pixels wide just past the border's thickness, reaching 4 below the
// bottom. The bottom shadow starts 2 in from the left edge. When the top and bottom are bordered
// and the top is drawn, the right shadow starts 3 lower.
void DrawShadow(win::HDC dc, const ParRecord* par, std::int32_t x0, std::int32_t y0, std::int32_t extension) {
    const std::int32_t border = par->border;
    const std::int32_t thickness = BorderLineWidth(border);
    const std::int32_t right = x0 + par->left + par->width;
    const std::int32_t bottom = y0 + par->top + par->height + par->spaceAfter;
    if (border & kBorderRight) {
        std::int32_t top = y0 + par->top - SpaceBefore(par) - 1;
        const bool boxed = (border & kBorderTop) && (border & kBorderBottom) && (border & kBorderTopDrawn);
        if (boxed) top += 3;
        const std::int32_t x = right + thickness + 1;
        DrawShadowLine(dc, x, top, x, bottom + 4, 3);
    }
    if (border & kBorderBottomDrawn) {
        const std::int32_t y = bottom + thickness + 1;
        DrawShadowLine(dc, x0 + par->left + 2, y, right + thickness + 3 + extension, y, 3);
    }
}

}  // namespace

// The division truncates toward zero, so RoundDownTo(-7, 6) is -6, not -12.
std::int32_t RoundDownTo(std::int32_t a, std::int32_t b) {
    return b * (a / b);
}

void DrawStyledLine(win::HDC dc, std::int32_t from, std::int32_t to, std::int32_t position,
                    std::int32_t width, int style, win::COLORREF color, bool horizontal,
                    std::int32_t anchor) {
    // An empty or reversed range, or a style outside solid..dash-dot-dot, draws nothing and
    // creates no pen.
    if (to <= from || style < win::PS_SOLID || style > win::PS_DASHDOTDOT) return;
    // The pen is always solid: dashes are drawn as separate pieces, so the width applies to
    // patterned lines too.
    win::HPEN pen = win::CreatePen(win::PS_SOLID, width, color);
    win::HGDIOBJ old = SelectObjectSafe(dc, pen);
    switch (style) {
        case win::PS_SOLID:
            Segment(dc, from, to, position, horizontal);
            break;
        case win::PS_DASH:
            DrawPattern(dc, {6, kDash}, from, to, position, horizontal, anchor);
            break;
        case win::PS_DOT:
            DrawPattern(dc, {4, kDot}, from, to, position, horizontal, anchor);
            break;
        case win::PS_DASHDOT:
            DrawPattern(dc, {10, kDashDot}, from, to, position, horizontal, anchor);
            break;
        default:
            // After the range check above, only dash-dot-dot reaches this branch.
            DrawPattern(dc, {14, kDashDotDot}, from, to, position, horizontal, anchor);
            break;
    }
    SelectObjectSafe(dc, old);
    DeleteObjectSafe(pen);
}

void DrawHLine(win::HDC dc, std::int32_t xFrom, std::int32_t xTo, std::int32_t y, std::int32_t width,
               int style, win::COLORREF color, std::int32_t anchor) {
    DrawStyledLine(dc, xFrom, xTo, y, width, style, color, true, anchor);
}

void DrawVLine(win::HDC dc, std::int32_t yFrom, std::int32_t yTo, std::int32_t x, std::int32_t width,
               int style, win::COLORREF color, std::int32_t anchor) {
    DrawStyledLine(dc, yFrom, yTo, x, width, style, color, false, anchor);
}

void DrawShadowLine(win::HDC dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    int count) {
    // Ends with equal x make a vertical line. Anything else is drawn horizontally along row y1,
    // and y2 plays no part.
    const bool vertical = x1 == x2;
    for (int i = 0; i < count; ++i) {
        const std::int32_t dx = vertical ? i : 0;
        const std::int32_t dy = vertical ? 0 : i;
        if (vertical) {
            Segment(dc, y1 + dy, y2 + dy, x1 + dx, false);
        } else {
            Segment(dc, x1 + dx, x2 + dx, y1 + dy, true);
        }
    }
}

void DrawBorderBox(win::HDC dc, const ParRecord* par, std::int32_t xOffset, std::int32_t originY,
                   std::int32_t inset, std::int32_t extension) {
    // Example: left 10, width 100, inset 1 and xOffset 0 give edges at 9 and 111.
    const std::int32_t left = par->left - inset + xOffset;
    const std::int32_t right = par->left + par->width + inset + xOffset;
    const std::int32_t top = par->top - SpaceBefore(par) - inset + originY;
    const std::int32_t bottom = par->top + par->height + par->spaceAfter + inset + originY;
    const std::int32_t e = extension;
    // A screen pen leaves out a line's last pixel, which the extra pixel puts back; a printer's lines
    // end where they are told.
    const PrintJob* job = ModulePrintState().job;
    // `far` is 0 only when this DC is the current print job's DC and the job is not screen-like.
    const std::int32_t far = job != nullptr && job->dc == dc && job->screenLike == 0 ? 0 : 1;
    // The edges run round the box clockwise. The bottom goes right to left and the left edge
    // bottom to top, so `far` is subtracted there to reach past the far corner.
    if (par->border & kBorderTopDrawn) Segment(dc, left - e, right + e + far, top, true);
    if (par->border & kBorderRight) Segment(dc, top - e, bottom + e + far, right, false);
    if (par->border & kBorderBottomDrawn) Segment(dc, right + e, left - e - far, bottom, true);
    if (par->border & kBorderLeft) Segment(dc, bottom + e, top - e - far, left, false);
}

void DrawParBorder(const RYXTEXT*, win::HDC dc, const ParRecord* par, std::int32_t originX,
                   std::int32_t originY, std::int32_t extension) {
    // A paragraph without any side bit gets no pen and no drawing.
    if (par == nullptr || (par->border & kBorderSides) == 0) return;
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, win::RGB(0, 0, 0));
    win::HGDIOBJ old = SelectObjectSafe(dc, pen);
    const std::int32_t style = (par->border >> kBorderStyleShift) & kBorderStyleMask;
    // A double border draws boxes at insets 1 and 3, leaving a one-pixel gap at 2.
    if (style == kBorderDouble) {
        DrawBorderBox(dc, par, originX, originY, 1, extension);
        DrawBorderBox(dc, par, originX, originY, 3, extension);
    } else if (style == kBorderThick) {
        // For a thick border, the inner box at inset 1 gets one more pixel of extension so its
        // lines reach the outer box's corners.
        DrawBorderBox(dc, par, originX, originY, 1, extension + 1);
        DrawBorderBox(dc, par, originX, originY, 2, extension);
    } else {
        DrawBorderBox(dc, par, originX, originY, 1, extension);
    }
    if (par->border & kBorderShadow) DrawShadow(dc, par, originX, originY, extension);
    SelectObjectSafe(dc, old);
    DeleteObjectSafe(pen);
}
