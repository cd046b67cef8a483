// Folding: while hidden text is not shown, every stretch of it is replaced by one fragment character,
// so that it is neither laid out nor painted; unfolding puts the fragments' paragraphs back.
#pragma once

#include <cstdint>

#include "engine/dyn_array.h"
#include "engine/text_pos.h"

struct CallContext;
struct FontRecord;
struct FragmentObject;
struct RYXTEXT;

// Folding with the document's ShowHidden off folds everything hidden at all.
constexpr std::int32_t kFoldLevelAll = 1;

// Finding hidden text: whether the format is hidden at the level. Finding visible text: whether it is
// below the level; a format that is not keeps the lowest hidden value met in FoldLevelTracker.
bool FoldLevelTest(const FontRecord& record, bool findHidden, std::int32_t level);

// Moves the position forward to the first character that is hidden (or visible) at the level, across
// paragraphs; for visible text the end of a paragraph counts, as a paragraph break is never hidden.
// 0 when there is none: the position is then (last paragraph, POS_END).
int FoldRangeEnd(CallContext* context, TextPos* position, bool findHidden, std::int32_t level);
// Moves the position back over the fragments of at least the level that stand directly before it; 1
// when it moved.
int FoldRangeStart(CallContext* context, TextPos* position, std::int32_t level);
// Moves the position past the fragments of at least the level that stand at it; 1 when it moved.
int FoldRangeNext(CallContext* context, TextPos* position, std::int32_t level);
// The next fragment at or after the position whose level is not above the given one, with the
// position set to it; none at the end of the document.
FragmentObject* FindFoldForward(CallContext* context, TextPos* position, std::int32_t level);

// Folds the hidden text of a range.
void FoldRanges(CallContext* context, TextPos start, TextPos end, std::int32_t level);
// Folds the hidden text just read into a folded document, from `start` to *end and no further, so
// that the reader's step, stretched to the moved *end, still takes exactly that text out again.
void FoldReadText(CallContext* context, TextPos start, TextPos* end);
// Unfolds the fragments of a range whose level is not above the given one, nested ones included.
int UnfoldRanges(CallContext* context, TextPos start, TextPos end, std::int32_t level, bool repaint);

// Folds again, newest first, the stretches an unfold put back (UnfoldedSpan entries), each into a mark
// of its old level.
void FoldSpansAgain(CallContext* context, const DynArray* spans);

// Puts the cursor at a position (clamped) with an empty selection on it.
void PlaceCursor(RYXTEXT* document, TextPos position);

// The whole document, every paragraph of it, folded at level 1 or unfolded at every level.
void FoldDocument(CallContext* context);
void UnfoldDocument(CallContext* context);
