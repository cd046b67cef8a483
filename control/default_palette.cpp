// The control's default palette: a 1×1 8-bit bitmap that exists for its 256-entry colour table, the
// twenty static system colours at both ends and a colour cube with a grey ramp between them.
#include "control/default_palette.h"

#include <array>

#include "platform/ole/picture.h"
#include "platform/win/gdi.h"

namespace {

// An 8-bit bitmap can have at most 256 colour-table entries, and all of them are filled.
constexpr int kColors = 256;

// The header is followed directly by the full colour table, which is the layout of a BITMAPINFO
// with 256 entries; this is what allows the cast when the section is created.
struct PaletteDib {
    win::BITMAPINFOHEADER header;
    win::RGBQUAD colors[kColors];
};

// RGBQUAD stores blue, green, red, then a reserved byte; Quad takes red first and reorders.
win::RGBQUAD Quad(int red, int green, int blue) {
    return {static_cast<win::BYTE>(blue), static_cast<win::BYTE>(green), static_cast<win::BYTE>(red), 0};
}

void FillColors(win::RGBQUAD* colors) {
    static constexpr std::array<std::array<int, 3>, 10> kFirst = {{{0, 0, 0},
                                                                   {128, 0, 0},
                                                                   {0, 128, 0},
                                                                   {128, 128, 0},
                                                                   {0, 0, 128},
                                                                   {128, 0, 128},
                                                                   {0, 128, 128},
                                                                   {192, 192, 192},
                                                                   {192, 220, 192},
                                                                   {166, 202, 240}}};
    static constexpr std::array<std::array<int, 3>, 10> kLast = {{{255, 251, 240},
                                                                  {160, 160, 164},
                                                                  {128, 128, 128},
                                                                  {255, 0, 0},
                                                                  {0, 255, 0},
                                                                  {255, 255, 0},
                                                                  {0, 0, 255},
                                                                  {255, 0, 255},
                                                                  {0, 255, 255},
                                                                  {255, 255, 255}}};
    // The table is filled in order: 10 fixed colours at 0–9, 216 cube entries at 10–225, 20 greys
    // at 226–245, and 10 fixed colours at 246–255. The total is exactly 256, so any change must
    // keep that sum.
    int at = 0;
    for (const auto& c : kFirst) colors[at++] = Quad(c[0], c[1], c[2]);
    // A step of 51 maps levels 0–5 onto 0, 51, …, 255. For example, r=2, g=0, b=5 gives (102, 0,
    // 255) at index 10 + 2·36 + 0·6 + 5 = 87.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) colors[at++] = Quad(r * 51, g * 51, b * 51);
    // Greys run 12, 24, …, 240 in steps of 12; black and white are already present in the cube.
    for (int grey = 1; grey <= 20; ++grey) colors[at++] = Quad(grey * 12, grey * 12, grey * 12);
    for (const auto& c : kLast) colors[at++] = Quad(c[0], c[1], c[2]);
}

// Makes the bitmap; none when it cannot be had.
win::HBITMAP PaletteBitmap() {
    // Zero-initialised so the header fields not set here, such as the image size, are 0, which
    // BI_RGB accepts.
    PaletteDib dib{};
    dib.header.biSize = sizeof(win::BITMAPINFOHEADER);
    dib.header.biWidth = 1;
    dib.header.biHeight = 1;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 8;
    dib.header.biCompression = win::BI_RGB;
    dib.header.biClrUsed = kColors;
    FillColors(dib.colors);
    // The pixel memory is not written; only the colour table is of use.
    void* bits = nullptr;
    return win::CreateDIBSection(nullptr, reinterpret_cast<const win::BITMAPINFO*>(&dib), win::DIB_RGB_COLORS,
                                 &bits, nullptr, 0);
}

}  // namespace

void LoadDefaultPalette(ole::PictureHolder& holder) {
    // The holder is emptied first, so every early return leaves an empty picture.
    holder.CreateEmpty();
    win::HBITMAP bitmap = PaletteBitmap();
    if (bitmap == nullptr) return;
    ole::PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = ole::PICTYPE_BITMAP;
    desc.bmp.hbitmap = bitmap;
    ole::IPicture* picture = nullptr;
    // With fOwn TRUE the picture takes over the bitmap, so the bitmap is deleted here only when
    // creation fails.
    if (ole::FAILED(ole::OleCreatePictureIndirect(&desc, ole::IID_IPicture, win::TRUE,
                                                  reinterpret_cast<void**>(&picture)))) {
        win::DeleteObject(bitmap);
        return;
    }
    holder.TakePicture(picture);
}
