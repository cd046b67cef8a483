// JPEG files for the picture object: decoded by libjpeg, colour-quantised to at most 256 colours
// and collected into an 8-bit bitmap with its palette.
#pragma once

#include "platform/win/gdi.h"

struct JpegImage {
    win::HBITMAP bitmap = nullptr;    // the caller's
    win::HPALETTE palette = nullptr;  // the caller's
    int width = 0;
    int height = 0;
};

// Decodes the file; a missing file gives no bitmap quietly, every decoding error shows its text in
// a "Message" box. Nothing stays allocated but what the result holds.
JpegImage DecodeJpegFile(const char* path);
