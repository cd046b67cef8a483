// The common way to walk the paragraph array.
#pragma once

#include <cstdint>

struct RYXTEXT;
struct ParRecord;

struct ParCursor {
    RYXTEXT* document = nullptr;  // not owned
    std::int32_t index = 0;
    ParRecord* par = nullptr;  // the paragraph at the index, none past the last one
};

// The cursor does not stop at the paragraph count: callers do.
void ParCursorInit(ParCursor* cursor, RYXTEXT* document, std::int32_t index);
void ParCursorNext(ParCursor* cursor);
