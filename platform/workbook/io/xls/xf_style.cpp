/*
 * Translates between FONT and XF record bytes and the workbook's FontSpec and Style, in both
 * directions. Colours go through the Palette: reading turns stored indices into colours with
 * ColourAt, and writing turns colours back with IndexOf. ReadXf needs the fonts, FORMAT strings
 * and palette gathered in an XfContext beforehand. WriteXf takes the font and format numbers from
 * its caller. Where the record holds more detail than the model, such as line styles or alignment
 * codes, reading folds it down.
 */
#include "platform/workbook/io/xls/xf_style.h"

#include <algorithm>
#include <cmath>

#include "platform/workbook/io/xls/number_formats.h"

namespace workbook::xls {
namespace {

constexpr uint16_t kItalic = 0x02, kStrike = 0x08;
constexpr uint16_t kNormalWeight = 400, kBoldWeight = 700;
constexpr int kMaxPattern = 18;

// The automatic font colour index reads as colour 0.
Colour FontColour(uint16_t index, const Palette& palette) {
    return index == kAutoFont ? 0 : palette.ColourAt(index);
}

// The finer line styles of the format fold into the nearest of ours.
int LineStyle(uint32_t line) {
    // Codes 0-7 are kept and codes 8-13 become 2 or 3. Any code past the table reads as 1.
    static constexpr int kFolded[] = {0, 1, 2, 3, 4, 5, 6, 7, 2, 3, 2, 3, 2, 2};
    return line < std::size(kFolded) ? kFolded[line] : 1;
}

// Code 6 reads as Centre, and 5 and 7 as Justify. Code 0 and any code not listed read as General.
HorizontalAlignment Horizontal(int code) {
    switch (code) {
        case 1:
            return HorizontalAlignment::Left;
        case 2:
        case 6:  // centred across the selection
            return HorizontalAlignment::Centre;
        case 3:
            return HorizontalAlignment::Right;
        case 4:
            return HorizontalAlignment::Fill;
        case 5:
        case 7:
            return HorizontalAlignment::Justify;
        default:
            return HorizontalAlignment::General;
    }
}

// 0 reads as Top and 1 as Centre; every other code reads as Bottom.
VerticalAlignment Vertical(int code) {
    return code == 0   ? VerticalAlignment::Top
           : code == 1 ? VerticalAlignment::Centre
                       : VerticalAlignment::Bottom;
}

}  // namespace

FontSpec ReadFont(const Record& record, const Palette& palette) {
    RecordReader r(record);
    FontSpec font;
    // The stored value is divided by 20, so 240 gives 12. The result is then clamped to the font
    // size limits.
    font.size = std::clamp(r.U16() / 20.0, kMinFontSize, kMaxFontSize);
    uint16_t flags = r.U16();
    font.italic = flags & kItalic;
    font.strike = flags & kStrike;
    font.colour = FontColour(r.U16(), palette);
    // Weights of 700 and above count as bold, so 600 reads as not bold.
    font.bold = r.U16() >= kBoldWeight;
    r.Skip(2);  // super- and subscript
    font.underline = r.U8() != 0;
    r.Skip(3);  // family, character set, reserved
    font.name = r.String(1);
    return font;
}

void WriteFont(ByteWriter& w, const FontSpec& font, const Palette& palette) {
    // This is the inverse of the read: the size times 20, rounded and clamped to 20-8191. A size
    // of 10.5 writes 210.
    w.U16(static_cast<uint32_t>(std::clamp(std::lround(font.size * 20), 20L, 8191L)));
    w.U16((font.italic ? kItalic : 0) | (font.strike ? kStrike : 0));
    w.U16(palette.IndexOf(font.colour));
    w.U16(font.bold ? kBoldWeight : kNormalWeight);
    w.U16(0);
    w.U8(font.underline ? 1 : 0);
    w.U8(0);
    w.U8(0);
    w.U8(0);
    WriteString(w, font.name, 1);
}

Style ReadXf(const Record& record, const XfContext& context) {
    RecordReader r(record);
    Style style;
    uint16_t fontNumber = r.U16();
    // Numbers 0-3 map straight to font indices. From 5 up they shift down by one, so number 5 is
    // the fifth font record, index 3+1 = 4. A number with no font leaves the default font.
    size_t fontIndex = fontNumber < 4 ? fontNumber : fontNumber - 1u;
    if (fontIndex < context.fonts.size()) style.font = context.fonts[fontIndex];
    uint16_t format = r.U16();
    auto it = context.formats.find(format);
    // A FORMAT record with the same number takes precedence over the built-in format.
    style.numberFormat = it != context.formats.end() ? it->second : BuiltInFormat(format);
    uint16_t protection = r.U16();
    style.locked = protection & 0x01;
    style.hidden = protection & 0x02;
    uint8_t align = r.U8();
    // In the alignment byte, the low three bits hold the horizontal code, bit 3 holds wrap and
    // bits 4-6 hold the vertical code.
    style.horizontal = Horizontal(align & 0x07);
    style.wrap = align & 0x08;
    style.vertical = Vertical((align >> 4) & 0x07);
    r.Skip(3);  // rotation, indent, attributes used
    uint32_t lines = r.U32();
    uint32_t lines2 = r.U32();
    uint16_t fill = r.U16();
    const Palette& p = context.palette;
    // Border line styles sit in the four nibbles of the first word. The left and right colours are
    // 7-bit fields at bits 16 and 23 of that word; the top and bottom colours are at bits 0 and 7
    // of the second.
    style.left = {LineStyle(lines & 0x0F), p.ColourAt((lines >> 16) & 0x7F)};
    style.right = {LineStyle((lines >> 4) & 0x0F), p.ColourAt((lines >> 23) & 0x7F)};
    style.top = {LineStyle((lines >> 8) & 0x0F), p.ColourAt(lines2 & 0x7F)};
    style.bottom = {LineStyle((lines >> 12) & 0x0F), p.ColourAt((lines2 >> 7) & 0x7F)};
    // A side with no line gets colour 0, so an unused colour index cannot make two otherwise
    // identical styles differ.
    for (BorderSide* side : {&style.left, &style.right, &style.top, &style.bottom})
        if (side->style == 0) side->colour = 0;
    // The pattern is the top six bits of the second word, and codes above 18 read as 1. Pattern
    // colours are read only when there is a pattern.
    int pattern = static_cast<int>((lines2 >> 26) & 0x3F);
    style.pattern = pattern <= kMaxPattern ? pattern : 1;
    if (style.pattern != 0) {
        style.patternForeground = p.ColourAt(fill & 0x7F);
        style.patternBackground = p.ColourAt((fill >> 7) & 0x7F);
    }
    return style;
}

void WriteXf(ByteWriter& w, const Style& style, uint16_t fontIndex, uint16_t formatIndex,
             const Palette& palette) {
    auto colour = [&](const BorderSide& side) -> uint32_t {
        return side.style ? palette.IndexOf(side.colour) : kAutoForeground;
    };
    w.U16(fontIndex);
    w.U16(formatIndex);
    w.U16((style.locked ? 0x01 : 0) | (style.hidden ? 0x02 : 0));  // parent: style XF 0
    // The byte is built from each enum's integer value minus one, so those values must be the
    // record codes plus one.
    w.U8((static_cast<int>(style.horizontal) - 1) | (style.wrap ? 0x08 : 0) |
         ((static_cast<int>(style.vertical) - 1) << 4));
    w.U8(0);
    w.U8(0);
    w.U8(0xFC);  // every attribute is the cell's own
    // This mirrors the read layout. A side with no line writes kAutoForeground instead of a
    // palette index.
    w.U32(static_cast<uint32_t>(style.left.style) | (style.right.style << 4) | (style.top.style << 8) |
          (style.bottom.style << 12) | (colour(style.left) << 16) | (colour(style.right) << 23));
    w.U32(colour(style.top) | (colour(style.bottom) << 7) | (static_cast<uint32_t>(style.pattern) << 26));
    bool filled = style.pattern != 0;
    // Without a pattern, both fill colours are written as automatic.
    w.U16((filled ? palette.IndexOf(style.patternForeground) : kAutoForeground) |
          ((filled ? palette.IndexOf(style.patternBackground) : kAutoBackground) << 7));
}

}  // namespace workbook::xls
