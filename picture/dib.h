// Bitmap files, packed DIBs, device-dependent bitmaps with palettes, and placeable metafiles: the
// forms a picture is read in, drawn from and stored as.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/ole/picture.h"
#include "platform/win/gdi.h"

// 1 when all count bytes were read (at most 32,767 at a time), 0 at the first short read.
int ReadFileInPieces(std::FILE* file, void* buffer, std::size_t count);
// A packed DIB (moveable global block: header, colour table, bits) from an open .bmp file, or null.
win::HGLOBAL ReadDibFromFile(std::FILE* file);
// The same from a path, with the wait cursor shown while it reads.
win::HGLOBAL OpenDibFile(const char* path);

// The header is a BITMAPINFOHEADER (40 bytes) or a BITMAPCOREHEADER (12 bytes).
int DibWidth(const void* header);
int DibHeight(const void* header);
int DibNumColors(const void* header);
int DibPaletteSize(const void* header);
// The pixel bits of a packed DIB: after the header and the colour table.
const unsigned char* FindDibBits(const void* header);

// A palette of the DIB's colour table (the caller's), or null when it has none.
win::HPALETTE CreateDibPalette(win::HGLOBAL dib);
// A device-dependent bitmap of the packed DIB (the caller's), or null.
win::HBITMAP BitmapFromDib(win::HGLOBAL dib, win::HPALETTE palette);
void DrawBitmapWithPalette(win::HDC dc, const win::RECT& target, win::HBITMAP bitmap, const win::RECT& source,
                           win::HPALETTE palette);
void InitBitmapInfoHeader(win::BITMAPINFOHEADER* header, int width, int height, int bitsPerPixel);
// A packed DIB of the bitmap (the caller's), or null.
win::HGLOBAL DibFromBitmap(win::HBITMAP bitmap, win::HPALETTE palette);
// The info header of the bitmap's packed DIB; false when it is no bitmap.
bool DibHeaderOfBitmap(win::HBITMAP bitmap, win::BITMAPINFOHEADER* header);
// Rows [first, first + count) of the bitmap's DIB (counted from the bottom) into bits, in the layout
// of dib's header (and into its colour table); the rows read, 0 on failure. A large bitmap's DIB is
// read this way a band at a time.
int DibRowsFromBitmap(win::HBITMAP bitmap, win::HPALETTE palette, win::BITMAPINFO* dib, int first, int count,
                      void* bits);

// Reads a placeable metafile into desc (type metafile, extents in twips); 1, or 0.
int ReadPlaceableMetafile(const char* path, ole::PICTDESC* desc);
