// The snapshot of a paragraph's format that the RTF writer compares with the previous paragraph's,
// so that only the words that change are written.
#pragma once

#include <cstdint>
#include <vector>

struct ParRecord;
struct RYXTEXT;
class RYXSTREAM;

// All values in screen pixels, indents without the 4-pixel gutter. The dialect swaps two words against
// standard RTF: \sl carries the top indent (the paragraph's space before) and \sb the line spacing.
struct ParFormat {
    std::int32_t alignment = 0;
    std::int32_t lineSpacing = 0;
    std::int32_t leftIndent = 0;
    std::int32_t rightIndent = 0;
    std::int32_t firstIndent = 0;
    std::int32_t topIndent = 0;
    std::int32_t bottomIndent = 0;
    std::int32_t PTag = 0;
    std::vector<std::int32_t> tabs;  // tab words, positions with the gutter
    std::int32_t tabStep = 0;
    std::int32_t border = 0;
    // What the text written last left in force.
    std::int32_t lastFont = 0;
    std::int32_t lastColor = 0;
    std::int32_t lastHTag = 0;
    std::int32_t lastNTag = 0;
};

// The paragraph's format into the snapshot; the last-written values stay as they are. `index`: the
// paragraph's place in the document (-1 outside it), so that indents and tabs in a table cell are
// taken from the cell. False when the tab list could not be had (the box has been shown; the snapshot
// then has no tab stops).
bool TakeParFormat(const RYXTEXT* document, const ParRecord* par, std::int32_t index, ParFormat* format);
// Writes the words by which `next` differs from `previous`: 0, or 1 when the stream failed.
int WriteRtfParFormat(RYXSTREAM* stream, const ParFormat& previous, const ParFormat& next, int mask);
