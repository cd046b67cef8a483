#pragma once
// The 56 colours that binary workbooks index (numbers 8 to 63), with the file's own replacements.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/workbook/model/style.h"

namespace workbook::xls {

inline constexpr int kPaletteFirst = 8;
inline constexpr int kPaletteSize = 56;
// "Automatic" colours: window text, window background, and the font's own automatic colour.
inline constexpr uint16_t kAutoForeground = 64;
inline constexpr uint16_t kAutoBackground = 65;
inline constexpr uint16_t kAutoFont = 0x7FFF;

class Palette {
  public:
    Palette();
    void Set(int slot, Colour colour) { colours_[slot] = colour; }
    // The colour of an index as cells, fonts and borders give it.
    Colour ColourAt(uint16_t index) const;
    // Chooses indexes for the colours a file uses: a colour of the standard set keeps its index,
    // others take over slots nobody uses, and when none is left the nearest colour stands in.
    void Assign(const std::vector<Colour>& used);
    uint16_t IndexOf(Colour colour) const;
    const std::array<Colour, kPaletteSize>& Colours() const { return colours_; }

  private:
    std::array<Colour, kPaletteSize> colours_;
};

}  // namespace workbook::xls
