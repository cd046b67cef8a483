// Writing part of the document into a memory block, for the properties that read text out.
#pragma once

#include <string>

#include "platform/win/types.h"

struct CallContext;
struct TextPos;

struct WrittenText {
    bool written = false;  // the writer succeeded
    bool block = false;    // a memory block was produced
    std::string text;      // its text, when both
};

// Writes from start to end (the selection is set there for the writer and put back afterwards) into
// a memory block, whole however long: plain text for a mask of 0, else RTF under the mask.
WrittenText WriteRange(CallContext* context, const TextPos& start, const TextPos& end, int mask);
// The same into a fresh block of at most limit bytes (-1: no limit), owned by the caller; null when
// none could be made. *written tells whether the writer succeeded.
win::HGLOBAL WriteRangeBlock(CallContext* context, const TextPos& start, const TextPos& end, int mask,
                             long limit, bool* written);
