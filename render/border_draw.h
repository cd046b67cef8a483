// Paragraph borders and the patterned lines that borders, underlines and table frames use.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct ParRecord;
struct RYXTEXT;

// b x (a / b), the division truncating.
std::int32_t RoundDownTo(std::int32_t a, std::int32_t b);

// A line from `from` up to (not including) `to` at `position`, in a pen style (0 solid, 1 dash,
// 2 dot, 3 dash-dot, 4 dash-dot-dot; others draw nothing). Dash patterns are anchored at multiples
// of their period from `anchor`, so pieces of one line drawn apart join seamlessly; a line that
// scrolls with the text is anchored where the document's 0 lands, so that its dots move with it.
void DrawStyledLine(win::HDC dc, std::int32_t from, std::int32_t to, std::int32_t position,
                    std::int32_t width, int style, win::COLORREF color, bool horizontal,
                    std::int32_t anchor = 0);
void DrawHLine(win::HDC dc, std::int32_t xFrom, std::int32_t xTo, std::int32_t y, std::int32_t width,
               int style, win::COLORREF color, std::int32_t anchor = 0);
void DrawVLine(win::HDC dc, std::int32_t yFrom, std::int32_t yTo, std::int32_t x, std::int32_t width,
               int style, win::COLORREF color, std::int32_t anchor = 0);
// `count` parallel one-pixel lines with the selected pen, each one further right (a vertical line)
// or further down (a horizontal one).
void DrawShadowLine(win::HDC dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    int count);

// One box of a paragraph's border, `inset` pixels outside its extent, with the selected pen; each
// line starts `extension` before its corner and ends `extension` past the opposite one. The offsets
// are added to document coordinates.
void DrawBorderBox(win::HDC dc, const ParRecord* par, std::int32_t xOffset, std::int32_t originY,
                   std::int32_t inset, std::int32_t extension);
// The paragraph's border (single, thick or double, with its shadow); the origin is where document
// (0, 0) lands in the DC.
void DrawParBorder(const RYXTEXT* document, win::HDC dc, const ParRecord* par, std::int32_t originX,
                   std::int32_t originY, std::int32_t extension);
