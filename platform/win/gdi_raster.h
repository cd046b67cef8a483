// Raster operations on a DC's pixels: the ternary and binary raster codes, brush patterns and the
// fills and pixel plots that the drawing functions are made of. Qt-side header, drawing code only.
#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <vector>

#include "platform/win/gdi.h"

namespace win {

struct DeviceContext;

// The result of raster code (the high word's low byte of a ROP3) for pattern, source and
// destination bits; colours are 0xRRGGBB.
std::uint32_t Rop3(std::uint32_t pattern, std::uint32_t source, std::uint32_t dest, BYTE code);
BYTE RopCode(DWORD rop);
// The ternary code that applies a binary raster mode (SetROP2) with the pen or brush as pattern.
BYTE Rop2Code(int rop2);
bool RopUsesSource(BYTE code);

// A brush as the raster code sees it: a solid colour or a tile anchored at the device's origin (the
// brush origin stays at its default).
struct Pattern {
    bool none = true;
    QRgb color = 0;
    QImage tile;
    QRgb At(int x, int y) const;
};
Pattern BrushPattern(const DeviceContext* dc, HBRUSH brush);
Pattern SolidPattern(QRgb color);

// Fills the device area (clipped to the DC) with the pattern through the raster code.
void FillArea(DeviceContext* dc, const QRegion& area, const Pattern& pattern, BYTE code);
// Sets single device pixels, as thin lines are drawn, through the raster code.
void PlotPixels(DeviceContext* dc, const std::vector<QPoint>& pixels, QRgb color, BYTE code);

}  // namespace win
