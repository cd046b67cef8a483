/*
 * Binds a paragraph cursor to an index, clamping negative indexes to zero and leaving the
 * paragraph pointer null past the last paragraph.
 */
#include "engine/par_cursor.h"

#include "engine/document.h"

namespace {

void Bind(ParCursor* cursor, std::int32_t index) {
    if (index < 0) index = 0;
    const RYXTEXT* document = cursor->document;
    // A missing or empty document pins the index at 0.
    if (document == nullptr || document->parCount == 0) {
        cursor->index = 0;
        cursor->par = nullptr;
        return;
    }
    cursor->index = index;
    cursor->par = index < document->parCount ? DocPar(document, index) : nullptr;
}

}  // namespace

void ParCursorInit(ParCursor* cursor, RYXTEXT* document, std::int32_t index) {
    cursor->document = document;
    Bind(cursor, index);
}

void ParCursorNext(ParCursor* cursor) {
    Bind(cursor, cursor->index + 1);
}
