// The one off-screen bitmap that the paint passes of all controls draw their bands into.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// The shared bitmap, made (compatible with the DC) when missing or smaller than the band; it is made
// 100 pixels larger than asked so that small growth does not remake it. None when it cannot be made.
win::HBITMAP GetSharedOffscreenBitmap(win::HDC dc, std::int32_t width, std::int32_t height);
// Frees it; the next paint pass makes it again.
void FreeSharedOffscreenBitmap();
