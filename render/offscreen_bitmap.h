// The one off-screen bitmap that the paint passes of all controls draw their bands into.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// The shared bitmap, made (compatible with the DC) when missing or smaller than the band: 100 pixels
// larger than the largest live control's window or the band, the width rounded up to a multiple of
// 16 and the height to one of 8. None when it cannot be made.
win::HBITMAP GetSharedOffscreenBitmap(win::HDC dc, std::int32_t width, std::int32_t height);
// Frees it; the next paint pass makes it again.
void FreeSharedOffscreenBitmap();
