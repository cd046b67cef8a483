// What the parts of one RTF write share: the stream, the document, the mask, the colour table being
// written and the format of the paragraph written last.
#pragma once

#include <cstdint>
#include <functional>

#include "render/color_hash.h"
#include "render/rtf_par_format.h"

class RYXSTREAM;
struct ExtObject;
struct ParRecord;
struct RYXTEXT;

struct RtfWriteState {
    RYXSTREAM* stream;  // not owned
    RYXTEXT* document;  // not owned
    int mask;
    ColorHash* colors;          // not owned
    ParFormat previous;         // all zero before the first paragraph
    std::int32_t firstPar = 0;  // the paragraphs of the range, for the table rows that lie in it
    std::int32_t lastPar = 0;
    // Folded text was just written and ended with its hidden words: the reader holds its last
    // format without the hidden value, which the text after it is written against.
    bool foldEnded = false;
    bool colorTableWritten = false;
};

// The embedded object whose mark stands at the offset, from the items when they are built; in a
// paragraph that a fragment carries as well.
ExtObject* RtfObjectAt(const ParRecord* par, std::int32_t offset);
// Visits the paragraphs that folded fragments among [from, to) of the paragraph carry, nested ones
// included.
void ForEachFoldedPar(const ParRecord* par, std::int32_t from, std::int32_t to,
                      const std::function<void(const ParRecord*)>& visit);

int WriteRtfFontTable(RtfWriteState& state, std::int32_t firstPar, std::int32_t firstOffset,
                      std::int32_t lastPar, std::int32_t lastOffset);
int WriteRtfColorTable(RtfWriteState& state, std::int32_t firstPar, std::int32_t lastPar);
// The table index that \cf takes for the colour.
std::int32_t RtfColorIndex(const RtfWriteState& state, std::int32_t color);
// Writes [from, to) of the paragraph; a `to` past its last character writes the paragraph end.
// `index`: the paragraph's place in the document, -1 for one that a fragment carries. `withFormat`
// false leaves the previous paragraph format in force. 0, or 1 when the stream failed.
int WriteRtfPar(RtfWriteState& state, ParRecord* par, std::int32_t index, std::int32_t from, std::int32_t to,
                bool withFormat);
