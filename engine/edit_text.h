// The interactive editing primitives: typing, Backspace and Delete at the cursor or over the
// selection, replacing a range across paragraphs, formatting the selection, and the quiet range
// replacement that folding uses.
#pragma once

#include <cstdint>

#include "engine/text_pos.h"

struct CallContext;
struct ExtObject;
struct RYXTEXT;

// Directions of InsertText: with text, kDeleteForward means overtype.
constexpr int kInsert = 0;
constexpr int kDeleteForward = 1;
constexpr int kDeleteBackward = -1;

struct SelRange {
    TextPos start;
    TextPos end;
};
// The selection inside the document, with its start before its end.
SelRange OrderedSelection(const RYXTEXT* document);

// Whether the document holds the object (or one that calls itself the same): in a paragraph, in
// folded text or in an undo step.
bool ObjectInDocument(RYXTEXT* document, ExtObject* object);
void InsertText(CallContext* context, const char* text, int flags, int direction, ExtObject* object);
void ReplaceRange(CallContext* context, std::int32_t startPar, std::int32_t endPar, std::int32_t startOffset,
                  std::int32_t endOffset, const char* text, int flags, ExtObject* object);
// Deletes the selection for text to be read in its place, as an empty insert does. Where a table
// keeps part of it, the selection still collapses onto its start, so that the text read there is
// recorded over an empty place. True when the deletion recorded a step of its own.
bool DeleteSelForRead(CallContext* context);
void FormatSelRange(CallContext* context);
void DocReplaceRange(CallContext* context, std::int32_t startPar, std::int32_t startOffset,
                     std::int32_t startHint, std::int32_t endPar, std::int32_t endOffset,
                     std::int32_t endHint, const char* text, ExtObject* object);
