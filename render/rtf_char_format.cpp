#include "render/rtf_char_format.h"

#include <cmath>
#include <cstdlib>

#include "engine/font_record.h"
#include "engine/font_table.h"
#include "render/rtf_writer.h"
#include "render/ryx_stream.h"

namespace {

constexpr int kUnderlineDotted = 3;
constexpr int kUnderlineHeavy = 0x100;

// Twice the size in whole points, as \fs and \RYXwd take it.
int HalfPoints(int pixels) {
    return 2 * static_cast<int>(std::fabs(pixels * FontPointsPerPixel()) + 0.5);
}

// A height of exactly 10 points is what the reader assumes without \fs.
bool IsDefaultHeight(int height) {
    return static_cast<double>(height) == -10.0 / FontPointsPerPixel();
}

const char* StandardUnderline(int word) {
    const UnderlineParts parts = UnpackUnderline(word);
    if (word == 0 || parts.style == 0) return "\\ulnone ";
    if (parts.style == kUnderlineDotted) return "\\uld ";
    return (word & kUnderlineHeavy) ? "\\uldb " : "\\ul ";
}

bool Special(int mask) {
    return (mask & RTFW_SPECIALCHARS) != 0;
}

void WriteHidden(RYXSTREAM* stream, int hidden, int mask) {
    if (Special(mask)) stream->Put(hidden ? "\\v " : "\\v0 ", -1);
    stream->Printf("\\RYXv%d ", hidden);
}

void WriteUnderline(RYXSTREAM* stream, int underline, int mask) {
    if (Special(mask)) stream->Put(StandardUnderline(underline), -1);
    stream->Printf("\\RYXul%d ", underline);
}

void WriteShadow(RYXSTREAM* stream, int shadow, int mask) {
    if (Special(mask)) stream->Put(shadow ? "\\shad " : "\\shad0 ", -1);
    stream->Printf("\\RYXsh%d ", shadow);
}

void WriteRaise(RYXSTREAM* stream, int raise) {
    if (raise > 0) stream->Printf("\\up%d ", raise);
    if (raise < 0) stream->Printf("\\dn%d ", -raise);
}

}  // namespace

void WriteRtfFullCharFormat(RYXSTREAM* stream, const FontTable& fonts, int font, int mask) {
    const FontRecord& record = FontAt(fonts, font);
    if (!IsDefaultHeight(record.height)) stream->Printf("\\fs%d ", HalfPoints(record.height));
    if (record.width != 0) stream->Printf("\\RYXwd%d ", HalfPoints(record.width));
    if (record.bold) stream->Put("\\b ", -1);
    if (record.italic) stream->Put("\\i ", -1);
    if (record.hidden != 0) WriteHidden(stream, record.hidden, mask);
    if (record.underline != 0) WriteUnderline(stream, record.underline, mask);
    if (record.strike) stream->Put("\\strike ", -1);
    if (record.shadow != 0) WriteShadow(stream, record.shadow, mask);
    WriteRaise(stream, record.raise);
}

void WriteRtfCharFormat(RYXSTREAM* stream, const FontTable& fonts, int from, int to, int mask) {
    WriteRtfCharFormatFrom(stream, FontAt(fonts, from), fonts, to, mask);
}

void WriteRtfCharFormatFrom(RYXSTREAM* stream, const FontRecord& from, const FontTable& fonts, int to,
                            int mask) {
    // Copies: a host event during a flush may take the document's table away.
    const FontRecord a = from;
    const FontRecord b = FontAt(fonts, to);
    // Fonts that share an entry of the table read back as one: \f names the entry, not the font.
    if (a.rtfNumber != b.rtfNumber) stream->Printf("\\f%d ", b.rtfNumber);
    // Sizes are written in whole points: two heights that write the same number read back as one,
    // and a second \fs of that number would be gone from the next save.
    if (HalfPoints(a.height) != HalfPoints(b.height)) stream->Printf("\\fs%d ", HalfPoints(b.height));
    if (HalfPoints(a.width) != HalfPoints(b.width)) stream->Printf("\\RYXwd%d ", HalfPoints(b.width));
    if (!a.bold != !b.bold) stream->Put(b.bold ? "\\b " : "\\b0 ", -1);
    if (!a.italic != !b.italic) stream->Put(b.italic ? "\\i " : "\\i0 ", -1);
    if (a.hidden != b.hidden) WriteHidden(stream, b.hidden, mask);
    if (a.underline != b.underline) WriteUnderline(stream, b.underline, mask);
    if (!a.strike != !b.strike) stream->Put(b.strike ? "\\strike " : "\\strike0 ", -1);
    if (a.shadow != b.shadow) WriteShadow(stream, b.shadow, mask);
    if (a.raise != b.raise) {
        WriteRaise(stream, b.raise);
        if (b.raise == 0) stream->Put(a.raise < 0 ? "\\dn0 " : "\\up0 ", -1);
    }
}
