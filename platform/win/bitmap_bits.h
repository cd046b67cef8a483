// Setting a bitmap's pixels from bits laid out as CreateBitmap takes them, as far as the bits go.
#pragma once

#include "platform/win/gdi.h"

namespace win {

// The first count bytes of bits into the bitmap; the pixels past them keep what they were. Answers
// the bytes taken, 0 on failure.
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);

}  // namespace win
