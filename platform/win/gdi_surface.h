// Device contexts on a window's backing image: the window code makes one per DC it hands out and
// keeps it pointed at the window's current image. Qt-side header.
#pragma once

#include "platform/win/types.h"

class QImage;

namespace win {

// A DC that draws on an image owned by someone else (the window); the image must outlive the DC
// or be replaced with SetSurfaceDCTarget first.
HDC CreateSurfaceDC(QImage* surface, HWND window);
// The window's image was reallocated (resize); nullptr makes the DC draw nothing.
void SetSurfaceDCTarget(HDC dc, QImage* surface);
// BeginPaint's update rectangle in device units; nullptr clears it.
void SetSurfaceDCClip(HDC dc, const RECT* clip);
void DeleteSurfaceDC(HDC dc);
// The window a surface DC draws for (WindowFromDC), or nullptr.
HWND SurfaceDCWindow(HDC dc);
// Ends the painter that drawing calls keep open on the image (any image when nullptr), before
// something else paints on it with a painter of its own, replaces it or hands it out.
void EndSharedPainter(const QImage* image);
// Ends it when it belongs to the DC: the DC is let go (EndPaint, ReleaseDC).
void EndSharedPainter(HDC dc);

}  // namespace win
