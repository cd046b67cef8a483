// Breaking a paragraph's items into display lines, re-breaking only what a change touches.
#pragma once

#include <cstdint>

struct CallContext;
struct FontRecord;
struct LineRecord;
struct ParRecord;

// How far a format's raise moves its text up, in pixels (negative: down).
std::int32_t RaisePixels(const FontRecord& font);

// The horizontal offset the first-line indent gives a line: a positive indent moves line 0, a
// negative one every other line.
std::int32_t LineIndentOffset(const ParRecord* par, std::int32_t line);

// What a re-break reports: the text it re-broke, the line holding the caret, and the y within the
// paragraph below which the old content only moves by the height change.
struct BreakResult {
    std::int32_t startOffset = 0;
    std::int32_t endOffset = 0;
    std::int32_t caretLine = 0;
    std::int32_t oldBottom = 0;
};

// Re-breaks the lines touched by a change that replaced `removed` items from item `first` and
// changed the item count by `itemDelta` and the text length by `charDelta`; with no lines, breaks
// the whole paragraph. `caretOffset` (or -1) marks the caret's piece of a split word. Answers the
// first re-broken line, none when nothing was broken (or on failure: lines dropped, context failed).
LineRecord* ParBreakLines(CallContext* context, ParRecord* par, std::int32_t first, std::int32_t removed,
                          std::int32_t itemDelta, std::int32_t charDelta, BreakResult* result,
                          std::int32_t caretOffset);
// Drops the lines and breaks the whole paragraph.
void ParRelayout(CallContext* context, ParRecord* par);
