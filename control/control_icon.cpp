/*
 * Builds the control's 32-pixel icon at run time from a character picture. Each character names an
 * entry in a small palette. IconBits packs the picture into the in-memory icon resource layout: a
 * header, a 16-entry colour table, 4-bit colour rows and a 1-bit mask. CreateControlIcon hands
 * those bytes to the Win32 icon loader. Only the constant tables are shared, so each call builds a
 * fresh byte vector and returns a fresh handle.
 */
#include "control/control_icon.h"

#include <array>
#include <cstring>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/icon.h"

namespace {

// Width and height in pixels. Every kPixels row must hold exactly kSide characters, and the
// strides in IconBits divide kSide by 2 and by 8.
constexpr int kSide = 32;

// One character a pixel, top row first: '.' lets the background through.
constexpr std::array<const char*, kSide> kPixels{
    "................................", "................................",
    ".....KKKKKKKKKKKKKKKK...........", ".....KWWWWWWWWWWWWWWKK..........",
    ".....KWWWWWWWWWWWWWWKGK.........", ".....KWWWWWWWWWWWWWWKGGK........",
    ".....KWWWWWWWWWWWWWWKGGGK.......", ".....KWWWWWWWWWWWWWWKGGGGK......",
    ".....KWWWWWWWWWWWWWWKKKKKKK.....", ".....KWWNNNNNNNNNNNNNNWWWWK.....",
    ".....KWWWWWWWWWWWWWWWWWWWWK.....", ".....KWWWWWWWWWWWWWWWWWWWWK.....",
    ".....KWWNNNNNNNNNNNNNNNNWWK.....", ".....KWWWWWWWWWWWWWWWWWWWWK.....",
    ".....KWWWWWWWWWWWWWrrrWWWWK.....", ".....KWWNNNNNNNNNNNWrWWWWWK.....",
    ".....KWWWWWWWWWWWWWWrWWWWWK.....", ".....KWWWWWWWWWWWWWWrWWWWWK.....",
    ".....KWWNNNNNNNNNNNNrNNNWWK.....", ".....KWWWWWWWWWWWWWrrrWWWWK.....",
    ".....KWWWWWWWWWWWWWWWWWWWWK.....", ".....KWWNNNNNNNNNNNNNNNWWWK.....",
    ".....KWWWWWWWWWWWWWWWWWWWWK.....", ".....KWWWWWWWWWWWWWWWWWWWWK.....",
    ".....KWWNNNNNNNNNWWWWWWWWWK.....", ".....KWWWWWWWWWWWWWWWWWWWWK.....",
    ".....KWWWWWWWWWWWWWWWWWWWWK.....", ".....KWWWWWWWWWWWWWWWWWWWWK.....",
    ".....KWWWWWWWWWWWWWWWWWWWWK.....", ".....KKKKKKKKKKKKKKKKKKKKKK.....",
    "................................", "................................",
};

// Maps a picture character to its colour; the entry's position in kPalette is the 4-bit colour
// index written into the bitmap.
struct PaletteEntry {
    char key;
    win::BYTE red, green, blue;
};
// At most 16 entries fit the 4-bit colour table. '.' sits at index 0 and is shown transparent
// through the mask, not through its colour.
constexpr std::array<PaletteEntry, 6> kPalette{{
    {'.', 0, 0, 0},
    {'K', 0, 0, 0},
    {'W', 255, 255, 255},
    {'G', 192, 192, 192},
    {'N', 0, 0, 128},
    {'r', 192, 0, 0},
}};

// A linear search that returns the key's position. A character not in the palette falls back to
// index 0, the same as '.', but only '.' also sets a mask bit.
win::BYTE IndexOf(char key) {
    for (std::size_t i = 0; i < kPalette.size(); ++i)
        if (kPalette[i].key == key) return static_cast<win::BYTE>(i);
    return 0;
}

// The icon as a module would carry it: a 4-bit DIB of twice its height, colour rows then the mask,
// both bottom row first.
std::vector<win::BYTE> IconBits() {
    // Rows take 16 bytes of colour (two pixels a byte) and 4 bytes of mask (eight pixels a byte).
    // Both are already multiples of four bytes, so no row padding is added.
    constexpr std::size_t kColorStride = kSide / 2;
    constexpr std::size_t kMaskStride = kSide / 8;
    win::BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = kSide;
    header.biHeight = 2 * kSide;
    header.biPlanes = 1;
    header.biBitCount = 4;
    header.biCompression = win::BI_RGB;
    // All 16 RGBQUAD slots are laid out; those past the six palette entries stay zero from the
    // vector's zero fill.
    header.biClrUsed = 16;
    // The vector starts zeroed, and the |= packing below relies on that: each nibble and each mask
    // bit is written once onto zero.
    std::vector<win::BYTE> bits(sizeof(header) + 16 * sizeof(win::RGBQUAD) +
                                (kColorStride + kMaskStride) * kSide);
    std::memcpy(bits.data(), &header, sizeof(header));
    auto* colors = bits.data() + sizeof(header);
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        // RGBQUAD stores blue, green and red, then a reserved zero byte.
        const win::RGBQUAD quad{kPalette[i].blue, kPalette[i].green, kPalette[i].red, 0};
        std::memcpy(colors + i * sizeof(quad), &quad, sizeof(quad));
    }
    win::BYTE* color = colors + 16 * sizeof(win::RGBQUAD);
    win::BYTE* mask = color + kColorStride * kSide;
    for (int y = 0; y < kSide; ++y) {
        // Flips the picture: text row y=0 lands in bitmap row 31, and text row 31 lands in bitmap
        // row 0.
        const std::size_t row = static_cast<std::size_t>(kSide - 1 - y);
        for (int x = 0; x < kSide; ++x) {
            const char key = kPixels[static_cast<std::size_t>(y)][x];
            // Even x takes the high nibble, so x=5 goes to the low nibble of byte 2 of its row.
            const int shift = x % 2 == 0 ? 4 : 0;
            color[row * kColorStride + static_cast<std::size_t>(x / 2)] |=
                static_cast<win::BYTE>(IndexOf(key) << shift);
            // The mask bit for x=10 is 0x80>>2 = 0x20, in byte 1 of the row.
            if (key == '.')
                mask[row * kMaskStride + static_cast<std::size_t>(x / 8)] |=
                    static_cast<win::BYTE>(0x80 >> (x % 8));
        }
    }
    return bits;
}

}  // namespace

// Builds the bytes afresh on each call and frees them on return, once the loader call has
// finished. TRUE asks for an icon rather than a cursor.
win::HICON CreateControlIcon() {
    const std::vector<win::BYTE> bits = IconBits();
    return win::CreateIconFromResource(bits.data(), static_cast<win::DWORD>(bits.size()), win::TRUE,
                                       0x00030000);
}
