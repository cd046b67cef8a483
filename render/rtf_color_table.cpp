#include "engine/colors.h"
#include "engine/document.h"
#include "engine/paragraph.h"
#include "render/rtf_write_state.h"
#include "render/ryx_stream.h"

namespace {

constexpr std::uint32_t kPaletteMark = 0xFF000000;

bool PaletteMarked(std::int32_t color) {
    return (static_cast<std::uint32_t>(color) & kPaletteMark) == kPaletteMark;
}

void WriteEntry(RYXSTREAM* stream, win::COLORREF color, const char* after) {
    stream->Printf("\\red%d\\green%d\\blue%d;%s", win::GetRValue(color), win::GetGValue(color),
                   win::GetBValue(color), after);
}

// Colours beyond the defaults get the next index and an entry, in order of first use.
void AddRunColors(RtfWriteState& state, const ParRecord* par) {
    for (std::uint32_t i = 0; i < par->colorRuns.count; ++i) {
        const std::int32_t color = DAAt<Run>(&par->colorRuns, i)->value;
        if (PaletteMarked(color)) continue;
        if (ColorHashAdd(state.colors, static_cast<win::COLORREF>(color)))
            WriteEntry(state.stream, static_cast<win::COLORREF>(color), "\r\n");
    }
}

}  // namespace

int WriteRtfColorTable(RtfWriteState& state, std::int32_t firstPar, std::int32_t lastPar) {
    RYXSTREAM* stream = state.stream;
    stream->Put("{\\colortbl\r\n", -1);
    for (int i = 0; i < 16; ++i) WriteEntry(stream, DefaultColorTable[i], i % 4 == 3 ? "\r\n" : "");
    if (!state.colors->limited) {
        for (const win::COLORREF color : DefaultColorTable) ColorHashAdd(state.colors, color);
        for (std::int32_t i = firstPar; i <= lastPar && i < state.document->parCount; ++i) {
            const ParRecord* par = DocPar(state.document, i);
            AddRunColors(state, par);
            ForEachFoldedPar(par, 0, par->length,
                             [&](const ParRecord* carried) { AddRunColors(state, carried); });
        }
    }
    stream->Put("}\r\n", -1);
    state.colorTableWritten = true;
    return stream->error != kStreamOk ? 1 : 0;
}

std::int32_t RtfColorIndex(const RtfWriteState& state, std::int32_t color) {
    if (PaletteMarked(color)) {
        // Under a colour table the reader takes the number as an entry of the table, and an entry
        // past the sixteen defaults as the first: the palette colour is written as that, or the
        // document would read back otherwise than it was saved.
        const std::int32_t index = color & 0xFF;
        return state.colorTableWritten && index >= 16 ? 0 : index;
    }
    if (state.colors->limited) return ColorToIndex(static_cast<win::COLORREF>(color));
    return ColorHashIndex(state.colors, static_cast<win::COLORREF>(color));
}
