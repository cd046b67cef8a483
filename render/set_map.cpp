/*
 * Sets a printer DC's anisotropic mapping: the window extent is 100 mm converted from twips to
 * screen pixels, and the viewport extent is the device's pixels per 100 mm.
 */
#include "render/set_map.h"

#include "engine/error_box.h"
#include "engine/units.h"
#include "platform/win/gdi.h"

void SetMap(win::HDC dc) {
    if (dc == nullptr) {
        ErrorBox("Error DC Sending to SetMap Function", "", "");
        return;
    }
    constexpr std::int32_t kHundredMillimetres = 5670;  // twips
    win::SetMapMode(dc, win::MM_ANISOTROPIC);
    win::SetWindowExtEx(dc, TwipsToPxX(kHundredMillimetres), TwipsToPxY(kHundredMillimetres), nullptr);
    const int sizeX = win::GetDeviceCaps(dc, win::HORZSIZE);
    const int sizeY = win::GetDeviceCaps(dc, win::VERTSIZE);
    // A device reporting no physical size keeps its viewport rather than divide by zero.
    if (sizeX <= 0 || sizeY <= 0) return;
    win::SetViewportExtEx(dc, win::GetDeviceCaps(dc, win::HORZRES) * 100 / sizeX,
                          win::GetDeviceCaps(dc, win::VERTRES) * 100 / sizeY, nullptr);
}
