// Searching the document for tagged text: run by run for HTags and NTags, block by block of
// paragraphs for PTags.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class CRyx32Ctrl;
struct CallContext;
struct RYXTEXT;

// Run search modes.
constexpr int kRunDiffers = 0;  // a run whose value differs from the given one
constexpr int kRunEquals = 1;
constexpr int kRunAny = 2;

// From the run that holds (paragraph, start) forward, or from the first run that ends at or after it
// backward, the first run that the mode accepts; its paragraph, start, end and value are written
// back. 1 when one was found, else 0.
int NextHTagRun(const RYXTEXT* document, int mode, std::int32_t* value, std::int32_t* paragraph,
                std::int32_t* start, std::int32_t* end);
int NextNTagRun(const RYXTEXT* document, int mode, std::int32_t* value, std::int32_t* paragraph,
                std::int32_t* start, std::int32_t* end);
int PrevHTagRun(const RYXTEXT* document, int mode, std::int32_t* value, std::int32_t* paragraph,
                std::int32_t* start, std::int32_t* end);
int PrevNTagRun(const RYXTEXT* document, int mode, std::int32_t* value, std::int32_t* paragraph,
                std::int32_t* start, std::int32_t* end);

// Value 0 finds any tagged run. Forward from the selection start, count 0 is the run at the caret;
// the answer is the number of runs moved over, or TAG_MIXED when none was found.
std::int32_t FindHTagForward(CallContext* context, std::int32_t value, std::int32_t count, int noSelect);
std::int32_t FindNTagForward(CallContext* context, std::int32_t value, std::int32_t count, int noSelect);
// Backward from the selection end (count below 0); always selects; answers 0 or less, or TAG_MIXED.
std::int32_t FindHTagBackward(CallContext* context, std::int32_t value, std::int32_t count);
std::int32_t FindNTagBackward(CallContext* context, std::int32_t value, std::int32_t count);
// Forward for a count of 0 or more, else backward.
std::int32_t FindHTag(CRyx32Ctrl* control, win::HWND window, std::int32_t value, std::int32_t count,
                      int noSelect);
std::int32_t FindNTag(CRyx32Ctrl* control, win::HWND window, std::int32_t value, std::int32_t count,
                      int noSelect);

// Selects the count-th block of paragraphs after (or before) the caret's whose PTag is the value (any
// nonzero PTag for 0); count 0 is the caret's own block. Answers the blocks found or TAG_MIXED.
std::int32_t FindPTagPars(CRyx32Ctrl* control, win::HWND window, std::int32_t value, std::int32_t count);
std::int32_t FindPTagParsIn(CallContext* context, std::int32_t value, std::int32_t count);
