// Fonts as the drawing code realises them: a LOGFONT at a height in device pixels becomes a QFont
// with its metrics and whole-pixel character widths. Qt-side header, for the drawing code only.
//
// Text is measured and drawn without kerning or shaping: every character advances by its own
// whole-pixel width, so the width of a string is the sum of its characters' widths and each glyph
// is drawn exactly there.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/win/gdi.h"

namespace win {

struct RealizedFont {
    QFont font;
    QString face;             // the face name GetTextFace answers
    TEXTMETRIC metrics{};     // in device pixels
    int underlineOffset = 0;  // below the baseline
    int strikeOutOffset = 0;  // above the baseline
    int lineThickness = 1;
    QRawFont raw;  // the primary face, which draws the glyphs that Glyph answers

    // The advance of a Windows-1252 byte, in device pixels.
    int Width(unsigned char byte) const {
        Measure(byte);
        return widths_[byte];
    }
    // The primary face's glyph of the byte, drawn straight from it; 0 where the byte must go through
    // the painter's text layout (no glyph in the face, or not a printable character).
    quint32 Glyph(unsigned char byte) const {
        Measure(byte);
        return glyphs_[byte];
    }

  private:
    // A hinted advance costs a glyph load, and a document uses few of the 256 bytes: they are
    // measured a range of 16 at a time, when one of the range is first asked for.
    static constexpr int kRangeShift = 4;
    void Measure(unsigned char byte) const {
        if (!((measured_ >> (byte >> kRangeShift)) & 1u)) MeasureRange(byte >> kRangeShift);
    }
    void MeasureRange(int range) const;
    mutable std::array<int, 256> widths_{};
    mutable std::array<quint32, 256> glyphs_{};
    mutable std::uint16_t measured_ = 0;  // bit r: bytes 16r to 16r + 15 measured
};

// The font for a LOGFONT whose height and width were already scaled to the device; dpi is the
// device's resolution (it sets the size of a font that asks for the default height). Realised
// fonts are kept, so asking again is cheap.
std::shared_ptr<const RealizedFont> RealizeFont(const LOGFONT& font, int dpi);

// A Windows-1252 byte as the character it stands for.
QChar CharFromByte(unsigned char byte);

}  // namespace win
