/*
 * Writes the document's selection to a stream as plain text. WriteText clamps both ends of the
 * selection, walks the paragraphs from the start one to the end one, and puts CR LF before every
 * paragraph after the first. WriteParText copies one paragraph's slice in runs between newline
 * marks and writes the OleCode character in place of a mark when that object is not a fragment.
 * The stream is flushed once at the end, and 1 comes back only if no step failed.
 */
#include "render/text_writer.h"

#include <cstring>

#include "engine/document.h"
#include "engine/error_box.h"
#include "engine/fragment_object.h"
#include "engine/paragraph.h"
#include "render/rtf_write_state.h"
#include "render/ryx_stream.h"

namespace {

// [from, to) of the paragraph; object marks become the OleCode character, folded text is left out.
void WriteParText(RYXSTREAM* stream, const RYXTEXT* document, const ParRecord* par, std::int32_t from,
                  std::int32_t to) {
    // A start at or past the paragraph's end writes nothing. The end is clipped to the paragraph
    // length, so passing par->length as to copies the whole tail.
    if (from >= par->length) return;
    const std::int32_t end = to < par->length ? to : par->length;
    std::int32_t runStart = from;
    // Each search covers only the rest of the slice, so a mark past end is never seen. The last
    // run, after the final mark, is written by the Put that follows the loop.
    while (const void* found =
               std::memchr(par->text + runStart, '\n', static_cast<std::size_t>(end - runStart))) {
        const auto offset = static_cast<std::int32_t>(static_cast<const char*>(found) - par->text);
        stream->Put(par->text + runStart, offset - runStart);
        runStart = offset + 1;
        // The mark's own byte is never copied. It is replaced by OleCode, or dropped when the
        // object there is a fragment or OleCode is 0.
        if (AsFragment(RtfObjectAt(par, offset)) != nullptr || document->OleCode == 0) continue;
        const char mark = static_cast<char>(document->OleCode);
        stream->Put(&mark, 1);
    }
    stream->Put(par->text + runStart, end - runStart);
}

}  // namespace

int WriteText(RYXSTREAM* stream, RYXTEXT* document) {
    // This is set before any early return, so even an empty document or empty selection leaves the
    // stream in no-line-break mode.
    stream->noLineBreaks = 1;
    if (document->parCount <= 0) return 1;
    TextPos start = document->selStart;
    TextPos end = document->selEnd;
    // Both ends are clamped before they are compared, so a selection lying wholly past the text
    // collapses and returns 1 with nothing written.
    PosClamp(document, &start);
    PosClamp(document, &end);
    if (PosEqual(start, end)) return 1;
    for (std::int32_t i = start.par; i <= end.par; ++i) {
        const ParRecord* par = DocPar(document, i);
        // Only the first and last paragraphs are partial. The ones between run from 0 to their
        // full length.
        const std::int32_t from = i == start.par ? start.offset : 0;
        const std::int32_t to = i == end.par ? end.offset : par->length;
        // A negative width means the end offset lies before the start offset within the same
        // paragraph. This is reported and nothing more is written.
        if (to - from < 0) {
            ErrorBox("Selected Text is Too Large", nullptr, nullptr);
            return 0;
        }
        if (i > start.par) stream->Put("\r\n", 2);
        WriteParText(stream, document, par, from, to);
        // The stream's error is checked after each paragraph, so a failed write stops the walk
        // early instead of running on to the flush.
        if (stream->error != kStreamOk) return 0;
    }
    return stream->Flush() == 0 ? 1 : 0;
}
