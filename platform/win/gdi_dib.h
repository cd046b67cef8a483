// Device-independent bitmaps in memory: reading them into images and writing images into them.
// Qt-side header, for the drawing code of this folder only.
#pragma once

#include <QImage>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/win/gdi.h"

namespace win {

struct PaletteObject;

// Bytes in one row of a DIB: rows are padded to four bytes.
std::size_t DibStride(LONG width, int bitCount);
// The colour table entries that follow the header (0 for 16, 24 and 32 bits without a table).
int DibColorCount(const BITMAPINFOHEADER& header);
// Size of header plus colour table (plus the three masks of BI_BITFIELDS).
std::size_t DibHeaderSize(const BITMAPINFOHEADER& header);
// Whether the header describes a DIB that we read and write: sane size, depth and compression.
// Old-style DIBs with a BITMAPCOREHEADER are read too (DecodeDib), but never written.
bool DibHeaderValid(const BITMAPINFOHEADER& header);

// Width and signed height of a DIB (negative for top-down rows), whichever header it has.
QSize DibSize(const BITMAPINFO* info);

// Reads rows [firstRow, firstRow + rows) of the DIB (counted from the bottom for a bottom-up DIB)
// into a top-down RGB32 image of the whole height; rows not read stay white. DIB_PAL_COLORS indexes
// the given palette.
bool DecodeDib(const BITMAPINFO* info, const void* bits, UINT usage, const PaletteObject* palette,
               int firstRow, int rows, QImage* out);
// The same rows into an image of those rows only; *top is the row of the whole image it starts at.
bool DecodeDibBand(const BITMAPINFO* info, const void* bits, UINT usage, const PaletteObject* palette,
                   int firstRow, int rows, QImage* out, int* top);
// For depths of 8 bits and less: fill the colour table with the colours used (or a fixed table
// when there are too many), or keep the table there and write the nearest of its colours.
enum class DibTable { Fill, Keep };
// Writes rows [firstRow, firstRow + rows) of the image into bits in the layout of info's header.
bool EncodeDib(const QImage& image, int firstRow, int rows, BITMAPINFO* info, void* bits, DibTable use);
// One row of 32-bit pixels into a DIB row of the header's depth; depths of 8 bits and less take the
// nearest colour of the table.
void EncodeRow(const QRgb* line, const BITMAPINFOHEADER& header, const std::vector<QRgb>& table,
               unsigned char* row);

struct DibFormat;

// Single rows of a DIB, by their place in the image (counted from the top), as 32-bit pixels: a
// few rows of a large DIB read without decoding the rest. The header and bits stay the caller's.
class DibRowReader {
  public:
    DibRowReader(const BITMAPINFO* info, const void* bits, UINT usage, const PaletteObject* palette);
    ~DibRowReader();
    DibRowReader(const DibRowReader&) = delete;
    DibRowReader& operator=(const DibRowReader&) = delete;

    bool Valid() const { return format_ != nullptr; }
    // Width and (positive) height.
    QSize Size() const;
    // Image row y into line, which holds the DIB's width of pixels.
    void Read(int y, QRgb* line) const;
    // The pixels of image row y at the columns given into out, one for each column; a column of -1
    // reads as black.
    void ReadAt(int y, const std::vector<int>& columns, QRgb* out) const;

  private:
    const unsigned char* Row(int y) const;
    std::unique_ptr<DibFormat> format_;
    const unsigned char* bits_;
};

}  // namespace win
