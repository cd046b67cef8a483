/*
 * Maps the 56 indexed colours of a binary workbook to RGB values and back. A Palette starts as the
 * standard set. When a file is read, Set replaces slots with the file's colours and ColourAt
 * resolves the indexes that cells, fonts and borders give. When a file is written, Assign first
 * moves the colours the file needs into unused slots, so that IndexOf then finds each exact colour
 * or, failing that, its nearest match.
 */
#include "platform/workbook/io/xls/palette.h"

#include <algorithm>
#include <cstdlib>

namespace workbook::xls {
namespace {

// Swaps the outer bytes so that red ends up in the low byte, as Colour holds it. For example,
// Rgb(0xFF0000) is 0x0000FF.
constexpr Colour Rgb(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

constexpr std::array<Colour, kPaletteSize> kStandard{
    Rgb(0x000000), Rgb(0xFFFFFF), Rgb(0xFF0000), Rgb(0x00FF00), Rgb(0x0000FF), Rgb(0xFFFF00), Rgb(0xFF00FF),
    Rgb(0x00FFFF), Rgb(0x800000), Rgb(0x008000), Rgb(0x000080), Rgb(0x808000), Rgb(0x800080), Rgb(0x008080),
    Rgb(0xC0C0C0), Rgb(0x808080), Rgb(0x9999FF), Rgb(0x993366), Rgb(0xFFFFCC), Rgb(0xCCFFFF), Rgb(0x660066),
    Rgb(0xFF8080), Rgb(0x0066CC), Rgb(0xCCCCFF), Rgb(0x000080), Rgb(0xFF00FF), Rgb(0xFFFF00), Rgb(0x00FFFF),
    Rgb(0x800080), Rgb(0x800000), Rgb(0x008080), Rgb(0x0000FF), Rgb(0x00CCFF), Rgb(0xCCFFFF), Rgb(0xCCFFCC),
    Rgb(0xFFFF99), Rgb(0x99CCFF), Rgb(0xFF99CC), Rgb(0xCC99FF), Rgb(0xFFCC99), Rgb(0x3366FF), Rgb(0x33CCCC),
    Rgb(0x99CC00), Rgb(0xFFCC00), Rgb(0xFF9900), Rgb(0xFF6600), Rgb(0x666699), Rgb(0x969696), Rgb(0x003366),
    Rgb(0x339966), Rgb(0x003300), Rgb(0x333300), Rgb(0x993300), Rgb(0x993366), Rgb(0x333399), Rgb(0x333333)};

// Sums the absolute differences of the three colour bytes. For example, white against 0xC0C0C0
// gives 3 × 63 = 189.
int Distance(Colour a, Colour b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return d;
}

}  // namespace

Palette::Palette() : colours_(kStandard) {}

Colour Palette::ColourAt(uint16_t index) const {
    if (index >= kPaletteFirst && index < kPaletteFirst + kPaletteSize)
        return colours_[index - kPaletteFirst];
    // Indexes from 64 up give white only for kAutoBackground. Every other one, including
    // kAutoForeground and kAutoFont, gives black.
    if (index < kPaletteFirst) return kStandard[index];  // the fixed colours repeat the first eight
    return index == kAutoBackground ? Rgb(0xFFFFFF) : Rgb(0x000000);
}

void Palette::Assign(const std::vector<Colour>& used) {
    std::array<bool, kPaletteSize> taken{};
    std::vector<Colour> missing;
    for (Colour c : used) {
        // std::find marks only the first matching slot. The standard set repeats colours such as
        // 0x800000 at slots 0 and 21, so the later copy stays free for a missing colour.
        auto it = std::find(colours_.begin(), colours_.end(), c);
        if (it != colours_.end())
            taken[it - colours_.begin()] = true;
        else if (std::find(missing.begin(), missing.end(), c) == missing.end())
            missing.push_back(c);
    }
    // Slots are taken over from the end, where the rarely used colours are.
    int slot = kPaletteSize - 1;
    for (Colour c : missing) {
        while (slot >= 0 && taken[slot]) --slot;
        // Once every slot is taken, the remaining colours get no slot, and IndexOf maps them to
        // their nearest colour.
        if (slot < 0) break;
        colours_[slot] = c;
        taken[slot] = true;
    }
}

uint16_t Palette::IndexOf(Colour colour) const {
    // The comparison is strict, so a tie keeps the lowest slot. The result is the slot plus 8; for
    // example, black in slot 0 gives index 8.
    int best = 0;
    for (int i = 0; i < kPaletteSize; ++i)
        if (Distance(colours_[i], colour) < Distance(colours_[best], colour)) best = i;
    return static_cast<uint16_t>(best + kPaletteFirst);
}

}  // namespace workbook::xls
