#include "render/rtf_writer.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "engine/document.h"
#include "engine/header_footer.h"
#include "engine/paragraph.h"
#include "engine/units.h"
#include "render/rtf_char_format.h"
#include "render/rtf_write_state.h"
#include "render/ryx_stream.h"

namespace {

int Failed(const RtfWriteState& state) {
    return state.stream->error != kStreamOk ? 1 : 0;
}

std::int32_t ClampPar(const RYXTEXT* document, std::int32_t index) {
    if (index >= document->parCount) index = document->parCount - 1;
    return index < 0 ? 0 : index;
}

// The header and footer groups keep the raw text that was read; a long one reaches the stream whole.
// A text read from a group still begins with the space that ended the group's word; that space
// then ends the word again, or the text would grow by a space with every save and load.
int WriteHeadersFooters(RtfWriteState& state) {
    const HeaderFooter* texts = state.document->headerFooter;
    if (texts == nullptr) return 0;
    static const char* const kHeaderWords[] = {"\\header", "\\headerl", "\\headerr", "\\headerf"};
    static const char* const kFooterWords[] = {"\\footer", "\\footerl", "\\footerr", "\\footerf"};
    for (const bool headers : {true, false}) {
        for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
            const char* text = headers ? texts->headers[slot] : texts->footers[slot];
            if (text == nullptr || text[0] == '\0') continue;
            // The group is one piece: a line break that the stream put inside it would be read
            // back as part of the text, and written again with every save.
            std::string group = std::string("{") + (headers ? kHeaderWords[slot] : kFooterWords[slot]);
            if (text[0] != ' ') group += ' ';
            group += text;
            group += '}';
            state.stream->Put(group.data(), static_cast<long>(group.size()));
            if (Failed(state)) return 1;
        }
    }
    return 0;
}

int WriteComment(RtfWriteState& state) {
    const char* comment = state.document->comment;
    if (comment == nullptr || comment[0] == '\0') return 0;
    // Braces and backslashes are escaped as in text, or the group would end early or read as words.
    std::string escaped = "{\\*\\RYXcomment ";
    for (const char* c = comment; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '{' || *c == '}') escaped += '\\';
        escaped += *c;
    }
    escaped += '}';
    state.stream->Put(escaped.data(), static_cast<long>(escaped.size()));
    return Failed(state);
}

void WriteDocumentSettings(RtfWriteState& state) {
    const RYXTEXT* document = state.document;
    state.stream->Printf("\\paperw%ld ", static_cast<long>(PxToTwipsX(document->docWidth)));
    state.stream->Put("\\margr0\\margl0", -1);
    if (document->pageHeight > 0 && document->pageHeight < INT_MAX)
        state.stream->Printf("\\RYXph%ld ", static_cast<long>(PxToTwipsX(document->pageHeight)));
    else
        state.stream->Put("\\RYXph0 ", -1);
}

int WritePars(RtfWriteState& state, const TextPos& start, const TextPos& end) {
    RYXTEXT* document = state.document;
    state.firstPar = start.par;
    state.lastPar = end.par;
    if (start.par == end.par)
        return WriteRtfPar(state, DocPar(document, start.par), start.par, start.offset, end.offset, true);
    if (WriteRtfPar(state, DocPar(document, start.par), start.par, start.offset, POS_END, true) != 0)
        return 1;
    for (std::int32_t i = start.par + 1; i < end.par; ++i) {
        if (WriteRtfPar(state, DocPar(document, i), i, 0, POS_END, true) != 0) return 1;
    }
    return WriteRtfPar(state, DocPar(document, end.par), end.par, 0, end.offset, true);
}

int WriteBody(RtfWriteState& state, const TextPos& start, const TextPos& end) {
    const int mask = state.mask;
    if (mask == RTFW_DOCUMENT) state.stream->Put("{\\rtf1\\ansi\\deff0\\deflang1033 ", -1);
    if ((mask & RTFW_FONTTABLE) &&
        WriteRtfFontTable(state, start.par, start.offset, end.par, end.offset) != 0)
        return 1;
    if ((!state.colors->limited || (mask & RTFW_COLORTABLE)) &&
        WriteRtfColorTable(state, start.par, end.par) != 0)
        return 1;
    if ((mask & RTFW_HEADERS) && WriteHeadersFooters(state) != 0) return 1;
    if (WriteComment(state) != 0) return 1;
    if (mask & RTFW_FORMAT) {
        if (mask != RTFW_FORMAT) WriteDocumentSettings(state);
        state.stream->Put("\\plain ", -1);
        WriteRtfFullCharFormat(state.stream, state.document->fonts, 0, mask);
        if (Failed(state) || (state.document->parCount > 0 && WritePars(state, start, end) != 0)) return 1;
    }
    if (mask == RTFW_DOCUMENT) state.stream->Put("}", 1);
    return Failed(state);
}

}  // namespace

int RYX2RTF(RYXSTREAM* stream, RYXTEXT* document, TextPos* start, TextPos* end, RtfWriteMask mask) {
    if (stream == nullptr || document == nullptr) return 0;
    const std::int32_t wasBusy = document->busy;
    document->busy = 1;
    auto colors = std::make_unique<ColorHash>();
    ColorHashInit(colors.get(), document->LimitFontColors);
    RtfWriteState state{stream, document, mask, colors.get(), ParFormat{}};
    TextPos from = *start;
    TextPos to = *end;
    from.par = ClampPar(document, from.par);
    to.par = ClampPar(document, to.par);
    // Offsets past a paragraph's text are its end; below its start there is nothing.
    from.offset = std::max(from.offset, 0);
    to.offset = std::max(to.offset, 0);
    const int failed = WriteBody(state, from, to);
    const int flushed = failed == 0 ? stream->Flush() : 1;
    // An event of the stream may have destroyed the control; the stream then serves no document.
    if (stream->document != nullptr) stream->document->busy = wasBusy;
    return failed == 0 && flushed == 0 ? 1 : 0;
}
