// Logical palettes. The device shows true colour, so realising a palette maps nothing and every
// colour is its own nearest; palette indexes still resolve through the selected palette.
#include "platform/win/gdi_dc.h"
#include "platform/win/gdi_object.h"

namespace win {

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return nullptr;
    auto object = std::make_unique<PaletteObject>();
    object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return RegisterObject(std::move(object));
}

UINT RealizePalette(HDC handle) {
    return LiveDC(handle) ? 0 : GDI_ERROR;
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries) {
    const PaletteObject* palette = AsPalette(handle);
    if (!palette) return 0;
    const UINT size = static_cast<UINT>(palette->entries.size());
    if (!entries) return size;
    if (start >= size) return 0;
    const UINT n = std::min(count, size - start);
    std::copy_n(palette->entries.begin() + start, n, entries);
    return n;
}

}  // namespace win
