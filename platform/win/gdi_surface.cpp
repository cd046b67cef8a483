// Device contexts on windows' backing images.
#include "platform/win/gdi_surface.h"

#include "platform/win/gdi_dc.h"

namespace win {

namespace {

// Answers the live DC only when it is a surface DC, so every function below ignores stale handles
// and DCs of any other kind.
DeviceContext* LiveSurfaceDC(HDC handle) {
    DeviceContext* dc = LiveDC(handle);
    return dc && dc->kind == DcKind::Surface ? dc : nullptr;
}

}  // namespace

HDC CreateSurfaceDC(QImage* surface, HWND window) {
    auto dc = std::make_unique<DeviceContext>(DcKind::Surface);
    dc->surface = surface;
    dc->window = window;
    return RegisterDC(std::move(dc));
}

void SetSurfaceDCTarget(HDC handle, QImage* surface) {
    DeviceContext* dc = LiveSurfaceDC(handle);
    if (!dc) return;
    // The painter that drawing calls keep open on the old image is ended before the target
    // changes, so no later drawing reaches an image that may have been reallocated or released.
    EndSharedPainter(dc);
    dc->surface = surface;
}

void SetSurfaceDCClip(HDC handle, const RECT* clip) {
    DeviceContext* dc = LiveSurfaceDC(handle);
    if (!dc) return;
    if (clip) {
        // RECT's right and bottom are exclusive while QRect's corners are inclusive: a clip of
        // (0,0)-(10,5) becomes the 10 by 5 rectangle from (0,0) to (9,4).
        dc->paintClip =
            QRegion(QRect(QPoint(clip->left, clip->top), QPoint(clip->right - 1, clip->bottom - 1)));
    } else {
        dc->paintClip.reset();
    }
}

void DeleteSurfaceDC(HDC handle) {
    if (LiveSurfaceDC(handle)) DestroyDC(handle);
}

HWND SurfaceDCWindow(HDC handle) {
    DeviceContext* dc = LiveSurfaceDC(handle);
    return dc ? dc->window : nullptr;
}

}  // namespace win
