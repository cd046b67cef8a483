// The RTF writer: a range of the document in the control's own dialect, under an option mask that
// says which parts of a complete document are written.
#pragma once

class RYXSTREAM;
struct RYXTEXT;
struct TextPos;

using RtfWriteMask = int;
constexpr RtfWriteMask RTFW_FONTTABLE = 0x01;     // font table; font changes as full format differences
constexpr RtfWriteMask RTFW_COLORTABLE = 0x02;    // colour table (always when colours are not limited)
constexpr RtfWriteMask RTFW_FORMAT = 0x04;        // document and paragraph formats and the text itself
constexpr RtfWriteMask RTFW_OBJECTS = 0x08;       // objects and folded text in full, not by number
constexpr RtfWriteMask RTFW_SPECIALCHARS = 0x10;  // control words and \'hh for special characters
constexpr RtfWriteMask RTFW_HEADERS = 0x20;       // header and footer groups
constexpr RtfWriteMask RTFW_DOCUMENT = 0x3F;      // everything, wrapped as a complete document

// Writes the range from start to end (paragraph indexes are clamped to the document) and flushes the
// stream: 1 written, 0 when the stream failed.
int RYX2RTF(RYXSTREAM* stream, RYXTEXT* document, TextPos* start, TextPos* end, RtfWriteMask mask);
