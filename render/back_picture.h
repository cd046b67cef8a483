// The background picture under the text: into a paint band on the screen, and onto a printed page.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct CallContext;
struct RYXTEXT;

// Into the context's band at the picture's place; false when no DC could be made for it.
bool DrawBackPicture(CallContext* context);
// Onto a page whose document top `pageTop` is drawn at `paperY`, shifted right by `xOffset`; nothing
// on a device that cannot copy bitmaps.
void DrawBackPictureOnDC(win::HDC dc, const RYXTEXT* document, std::int32_t xOffset, std::int32_t paperY,
                         std::int32_t pageTop);
