// The cursor, the selection and the caret of a document: every move of the cursor goes through
// CursorMoveTo or the selection routines here.
#pragma once

#include <climits>
#include <cstdint>

#include "engine/font_record.h"
#include "engine/text_pos.h"

struct CallContext;
struct ParRecord;
struct RYXTEXT;

// An `extend` with this bit moves cursor and caret and leaves the selection as it is.
constexpr std::int32_t kExtendKeepSel = 0x1000;

// Moves the cursor, clamped to the text; a nonzero extend grows the selection to it, 0 collapses the
// selection there. `setGoal` makes the caret's x the goal of vertical moves; `scroll` brings the
// caret into view.
void CursorMoveTo(CallContext* context, std::int32_t paragraph, std::int32_t offset, std::int32_t extend,
                  int setGoal, int scroll);
// Moves the selection's free end to the position, redrawing only the change.
void SelExtendTo(CallContext* context, const TextPos& position);
// Makes the selection empty at the position; none: at the selection start.
void SelCollapse(CallContext* context, const TextPos* position);
// Computes the caret for the position and shows it.
void CaretUpdate(CallContext* context, TextPos position, int setGoal);
// Shows the caret at the cursor that a change of the whole document placed, keeping the format that
// typing will use.
void CaretFollowCursor(CallContext* context);

// Position to caret geometry, line number and the current format and tags.
void CursorToXY(CallContext* context, std::int32_t paragraph, std::int32_t offset);
// The same for the caret that follows the selection, without its page numbers while painting is held
// (level 2): those are read through CursorToXY, which lays the whole document out.
void CaretToXY(CallContext* context, std::int32_t paragraph, std::int32_t offset);
// A point in document pixels to a position: 1 when it hit a character, 0 when it lay beyond a
// line's or the paragraph's end.
int XYToCursor(CallContext* context, std::int32_t x, std::int32_t y, TextPos* position);

// The selection highlight: inverting an area twice removes it.
void InvertRange(CallContext* context, const TextPos& from, const TextPos& to);
void InvertCharRange(CallContext* context, std::int32_t paragraph, std::int32_t from, std::int32_t to);
// Shows the selected part of a paragraph again after its document rows [top, bottom) have been
// repainted.
void PaintSelPart(CallContext* context, std::int32_t paragraph, std::int32_t top = INT_MIN,
                  std::int32_t bottom = INT_MAX);

// The current format and tags, kept across a caret placement that must not change them.
struct CurrentValues {
    int font;
    FontRecord pending;
    std::int32_t color;
    std::int32_t hTag;
    std::int32_t nTag;
    std::int32_t hTagAtCaret;
    std::int32_t nTagAtCaret;
};
CurrentValues SaveCurrentValues(const RYXTEXT* document);
// Puts back the format, colour and tags for typed text, and with `caretTags` the tags at the caret.
void RestoreCurrentValues(RYXTEXT* document, const CurrentValues& saved, bool caretTags);

// Shared with the key and mouse handling: the line of a paragraph that holds an offset, and the
// document y of a line's top.
std::int32_t ParLineOfOffset(const ParRecord* par, std::int32_t offset);
std::int32_t LineTop(const ParRecord* par, std::int32_t line);
// Makes sure the paragraph has lines: false when it could not be laid out.
bool EnsureLines(CallContext* context, std::int32_t paragraph);
