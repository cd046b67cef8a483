// Splitting and joining paragraphs, and putting paragraph records into the document at a position.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct CallContext;
struct ExtObject;
struct ParRecord;
struct RYXTEXT;
struct TextPos;

// Breaks paragraph `index` in two at the offset (the head comes first), or makes a paragraph from the
// current attributes when there is none at the index: 0, -1, or the pending error index.
int SplitPar(CallContext* context, std::int32_t index, std::int32_t offset);
// Appends the next paragraph to this one: 0 (also for the last paragraph), or -1. Two paragraphs whose
// text together would pass the paragraph limit stay apart (-1), so that nothing is lost.
int JoinPars(CallContext* context, std::int32_t index);
// The readers' quiet split: 1, or -1 for an index outside the document.
int ParSplitTail(CallContext* context, std::int32_t index, std::int32_t offset);
// Puts a paragraph record read from a file at the position: 0 when it became a paragraph of its own
// (its storage taken over), 1 when its content went into the paragraph there. The document's insertion
// position moves behind what was inserted.
int InsertParAtPos(CallContext* context, TextPos position, ParRecord* record, bool split,
                   ExtObject* const* objects, int objectCount, std::int32_t removal, bool tableFlag);
// Insert or delete a paragraph and bring the window up to date: 0, or an error.
int InsertParShow(RYXTEXT* document, std::int32_t index, const ParRecord* record, win::HWND window,
                  std::int32_t scrollVert);
int DeleteParShow(RYXTEXT* document, std::int32_t index, ParRecord* keep, win::HWND window,
                  std::int32_t scrollVert);
// Moves the window content below y (document pixels) by the height change.
void RelayoutAndScroll(win::HWND window, RYXTEXT* document, std::int32_t index, std::int32_t y,
                       std::int32_t heightChange, std::int32_t scrollVert);
