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
#include <memory>

#include "platform/win/gdi.h"

namespace win {

struct RealizedFont {
    QFont font;
    QString face;                   // the face name GetTextFace answers
    TEXTMETRIC metrics{};           // in device pixels
    std::array<int, 256> widths{};  // advance of each Windows-1252 byte, in device pixels
    int underlineOffset = 0;        // below the baseline
    int strikeOutOffset = 0;        // above the baseline
    int lineThickness = 1;
    // The primary face's glyph of each byte, drawn straight from it; 0 where the byte must go
    // through the painter's text layout (no glyph in the face, or not a printable character).
    QRawFont raw;
    std::array<quint32, 256> glyphs{};
};

// The font for a LOGFONT whose height and width were already scaled to the device; dpi is the
// device's resolution (it sets the size of a font that asks for the default height). Realised
// fonts are kept, so asking again is cheap.
std::shared_ptr<const RealizedFont> RealizeFont(const LOGFONT& font, int dpi);

// A Windows-1252 byte as the character it stands for.
QChar CharFromByte(unsigned char byte);

}  // namespace win
