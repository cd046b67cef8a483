/*
 * Maps any COLORREF onto an index of the 16-entry default palette: each component is rounded up to
 * 0, 128, 192 or 255, and the result is looked up.
 */
#include "engine/colors.h"

using win::RGB;

const win::COLORREF DefaultColorTable[16] = {
    RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
    RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255),
};

win::BYTE QuantizeColorComponent(win::BYTE component) {
    if (component == 0) return 0;
    if (component <= 128) return 128;
    if (component <= 192) return 192;
    return 255;
}

// Example: RGB(100, 30, 0) quantises to RGB(128, 128, 0), which is index 6. RGB(255, 128, 0)
// matches no entry and gives 0, the same as black.
int ColorToIndex(win::COLORREF color) {
    if ((color >> 24) == 0xFF) return static_cast<int>(color & 0x0F);
    const win::COLORREF quantised =
        RGB(QuantizeColorComponent(win::GetRValue(color)), QuantizeColorComponent(win::GetGValue(color)),
            QuantizeColorComponent(win::GetBValue(color)));
    for (int i = 0; i < 16; ++i) {
        if (DefaultColorTable[i] == quantised) return i;
    }
    return 0;
}
