/*
 * Orders and compares text positions by paragraph and then offset, and clamps a position into the
 * paragraphs the document actually has.
 */
#include "engine/text_pos.h"

#include "engine/document.h"
#include "engine/paragraph.h"

bool PosLess(const TextPos& a, const TextPos& b) {
    return a.par < b.par || (a.par == b.par && a.offset < b.offset);
}

bool PosEqual(const TextPos& a, const TextPos& b) {
    return a.par == b.par && a.offset == b.offset;
}

// Example: with 3 paragraphs, paragraph 5 becomes the end of paragraph 2. An offset of -4 becomes
// 0. A document with no paragraphs gives (0, 0).
void PosClamp(const RYXTEXT* document, TextPos* position) {
    const TextPos before = *position;
    const std::int32_t count = document->parCount;
    if (count <= 0) {
        position->par = 0;
        position->offset = 0;
    } else if (position->par >= count) {
        position->par = count - 1;
        position->offset = DocPar(document, count - 1)->length;
    } else {
        if (position->par < 0) position->par = 0;
        const std::int32_t length = DocPar(document, position->par)->length;
        if (position->offset > length) position->offset = length;
        if (position->offset < 0) position->offset = 0;
    }
    // The item hint is kept only when nothing changed, so a position that was already valid keeps
    // its cached item.
    if (!PosEqual(before, *position)) position->item = 0;
}
