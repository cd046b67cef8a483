#include "render/border_draw.h"

#include <algorithm>
#include <span>

#include "engine/border.h"
#include "engine/gdi_safe.h"
#include "engine/paragraph.h"
#include "platform/win/gdi.h"
#include "render/print_state.h"

namespace {

struct OnPiece {
    std::int32_t from;
    std::int32_t to;
};

struct Pattern {
    std::int32_t period;
    std::span<const OnPiece> pieces;
};

constexpr OnPiece kDash[] = {{0, 4}};
constexpr OnPiece kDot[] = {{0, 2}};
constexpr OnPiece kDashDot[] = {{0, 4}, {6, 8}};
constexpr OnPiece kDashDotDot[] = {{0, 4}, {6, 8}, {10, 12}};

void Segment(win::HDC dc, std::int32_t from, std::int32_t to, std::int32_t position, bool horizontal) {
    if (horizontal) {
        win::MoveToEx(dc, from, position, nullptr);
        win::LineTo(dc, to, position);
    } else {
        win::MoveToEx(dc, position, from, nullptr);
        win::LineTo(dc, position, to);
    }
}

void DrawPattern(win::HDC dc, const Pattern& pattern, std::int32_t from, std::int32_t to,
                 std::int32_t position, bool horizontal) {
    std::int32_t base = RoundDownTo(from, pattern.period);
    // The division truncates toward zero: left of 0 the period holding `from` starts one earlier.
    if (base > from) base -= pattern.period;
    for (; base < to; base += pattern.period) {
        for (const OnPiece& piece : pattern.pieces) {
            const std::int32_t start = std::max(base + piece.from, from);
            const std::int32_t end = std::min(base + piece.to, to);
            if (start < end) Segment(dc, start, end, position, horizontal);
        }
    }
}

std::int32_t SpaceBefore(const ParRecord* par) {
    return std::max(par->spaceBefore - 1, 0);
}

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

std::int32_t RoundDownTo(std::int32_t a, std::int32_t b) {
    return b * (a / b);
}

void DrawStyledLine(win::HDC dc, std::int32_t from, std::int32_t to, std::int32_t position,
                    std::int32_t width, int style, win::COLORREF color, bool horizontal) {
    if (to <= from || style < win::PS_SOLID || style > win::PS_DASHDOTDOT) return;
    win::HPEN pen = win::CreatePen(win::PS_SOLID, width, color);
    win::HGDIOBJ old = SelectObjectSafe(dc, pen);
    switch (style) {
        case win::PS_SOLID:
            Segment(dc, from, to, position, horizontal);
            break;
        case win::PS_DASH:
            DrawPattern(dc, {6, kDash}, from, to, position, horizontal);
            break;
        case win::PS_DOT:
            DrawPattern(dc, {4, kDot}, from, to, position, horizontal);
            break;
        case win::PS_DASHDOT:
            DrawPattern(dc, {10, kDashDot}, from, to, position, horizontal);
            break;
        default:
            DrawPattern(dc, {14, kDashDotDot}, from, to, position, horizontal);
            break;
    }
    SelectObjectSafe(dc, old);
    DeleteObjectSafe(pen);
}

void DrawHLine(win::HDC dc, std::int32_t xFrom, std::int32_t xTo, std::int32_t y, std::int32_t width,
               int style, win::COLORREF color) {
    DrawStyledLine(dc, xFrom, xTo, y, width, style, color, true);
}

void DrawVLine(win::HDC dc, std::int32_t yFrom, std::int32_t yTo, std::int32_t x, std::int32_t width,
               int style, win::COLORREF color) {
    DrawStyledLine(dc, yFrom, yTo, x, width, style, color, false);
}

void DrawShadowLine(win::HDC dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    int count) {
    const bool vertical = x1 == x2;
    for (int i = 0; i < count; ++i) {
        const std::int32_t dx = vertical ? i : 0;
        const std::int32_t dy = vertical ? 0 : i;
        win::MoveToEx(dc, x1 + dx, y1 + dy, nullptr);
        win::LineTo(dc, x2 + dx, y2 + dy);
    }
}

void DrawBorderBox(win::HDC dc, const ParRecord* par, std::int32_t xOffset, std::int32_t originY,
                   std::int32_t inset, std::int32_t extension) {
    const std::int32_t left = par->left - inset + xOffset;
    const std::int32_t right = par->left + par->width + inset + xOffset;
    const std::int32_t top = par->top - SpaceBefore(par) - inset + originY;
    const std::int32_t bottom = par->top + par->height + par->spaceAfter + inset + originY;
    const std::int32_t e = extension;
    // A screen pen leaves out a line's last pixel, which the extra pixel puts back; a printer's lines
    // end where they are told.
    const PrintJob* job = ModulePrintState().job;
    const std::int32_t far = job != nullptr && job->dc == dc && job->screenLike == 0 ? 0 : 1;
    if (par->border & kBorderTopDrawn) Segment(dc, left - e, right + e + far, top, true);
    if (par->border & kBorderRight) Segment(dc, top - e, bottom + e + far, right, false);
    if (par->border & kBorderBottomDrawn) Segment(dc, right + e, left - e - far, bottom, true);
    if (par->border & kBorderLeft) Segment(dc, bottom + e, top - e - far, left, false);
}

void DrawParBorder(const RYXTEXT*, win::HDC dc, const ParRecord* par, std::int32_t originX,
                   std::int32_t originY, std::int32_t extension) {
    if (par == nullptr || (par->border & kBorderSides) == 0) return;
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, win::RGB(0, 0, 0));
    win::HGDIOBJ old = SelectObjectSafe(dc, pen);
    const std::int32_t style = (par->border >> kBorderStyleShift) & kBorderStyleMask;
    if (style == kBorderDouble) {
        DrawBorderBox(dc, par, originX, originY, 1, extension);
        DrawBorderBox(dc, par, originX, originY, 3, extension);
    } else if (style == kBorderThick) {
        DrawBorderBox(dc, par, originX, originY, 1, extension + 1);
        DrawBorderBox(dc, par, originX, originY, 2, extension);
    } else {
        DrawBorderBox(dc, par, originX, originY, 1, extension);
    }
    if (par->border & kBorderShadow) DrawShadow(dc, par, originX, originY, extension);
    SelectObjectSafe(dc, old);
    DeleteObjectSafe(pen);
}
