// Character formats in RTF: the full format of a font after \plain, and the difference between two.
#pragma once

class RYXSTREAM;
struct FontRecord;
struct FontTable;

// After "\plain ": every word of the font's format that differs from plain text.
void WriteRtfFullCharFormat(RYXSTREAM* stream, const FontTable& fonts, int font, int mask);
// The words that turn the `from` format into the `to` format; indexes outside the table read as font 0.
void WriteRtfCharFormat(RYXSTREAM* stream, const FontTable& fonts, int from, int to, int mask);
// The same from a format the reader holds that no font of the table need have (hidden text ended).
void WriteRtfCharFormatFrom(RYXSTREAM* stream, const FontRecord& from, const FontTable& fonts, int to,
                            int mask);
