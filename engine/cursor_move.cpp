/*
 * Moves a text position (paragraph, offset) by one unit of a chosen size and answers 1 when it
 * changed, 0 otherwise. Every mover first passes through Start, which refuses an empty document
 * and clamps the position. Character and paragraph moves need only paragraph lengths, while item
 * and line moves lay the paragraph out through Par first. Vertical moves place the caret with
 * CursorToXY to learn its y, pick a y in the next or previous line, table cell or row, and
 * hit-test that point at the goal x through XYToCursor. Page moves lay out the whole document
 * first, so the distance they cover is measured rather than estimated.
 */
#include "engine/cursor_move.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/cursor.h"
#include "engine/cursor_lines.h"
#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/table_record.h"
#include "engine/text_pos.h"
#include "render/item_record.h"
#include "render/line_record.h"

namespace {

// Sets the position when it differs: 1 when it moved.
int MoveTo(TextPos* position, std::int32_t par, std::int32_t offset) {
    // An unchanged position keeps its third field; any real move sets it to 0.
    if (position->par == par && position->offset == offset) return 0;
    *position = TextPos{par, offset, 0};
    return 1;
}

int MoveToHit(TextPos* position, const TextPos& hit) {
    return MoveTo(position, hit.par, hit.offset);
}

// EnsureLines runs first so the record returned has the laid-out lines and items that the item and
// line moves read.
const ParRecord* Par(CallContext* context, std::int32_t index) {
    EnsureLines(context, index);
    return DocPar(context->document, index);
}

bool LastPar(const CallContext* context, const TextPos& position) {
    return position.par + 1 >= context->document->parCount;
}

// Sums the lengths of the items before `item`: for items of lengths 3 and 4, item 1 starts at 3
// and item 2 at 7.
std::int32_t ItemStartOf(const ParRecord* par, std::int32_t item) {
    std::int32_t start = 0;
    for (std::int32_t i = 0; i < item; ++i)
        start += ItemLength(*DAAt<ItemRecord>(&par->items, static_cast<std::uint32_t>(i)));
    return start;
}

// Where a vertical move aims: the goal x plus the caret's width.
std::int32_t GoalX(const CallContext* context) {
    return context->document->caret.goalX + context->document->caret.width;
}

int MoveToPoint(CallContext* context, TextPos* position, std::int32_t y) {
    TextPos hit;
    // The hit test's answer is ignored: whether or not the point fell inside the text, the
    // position takes the offset it found.
    XYToCursor(context, GoalX(context), y, &hit);
    return MoveToHit(position, hit);
}

bool Start(CallContext* context, TextPos* position) {
    // The empty check comes before the clamp, so an empty document leaves the position exactly as
    // given.
    if (context->document->parCount == 0) return false;
    PosClamp(context->document, position);
    return true;
}

}  // namespace

// Walks the items summing their lengths and stops at the first item that ends beyond the offset.
// With items of lengths 3 and 4, offset 5 gives item 1 starting at 3, and offset 7 (at or past the
// last item's end) gives the item count 2 with start 7.
std::int32_t ParItemOfOffset(const ParRecord* par, std::int32_t offset, std::int32_t* itemStart) {
    std::int32_t start = 0;
    std::uint32_t i = 0;
    for (; i < par->items.count; ++i) {
        const std::int32_t end = start + ItemLength(*DAAt<ItemRecord>(&par->items, i));
        if (offset < end) break;
        start = end;
    }
    if (itemStart != nullptr) *itemStart = start;
    return static_cast<std::int32_t>(i);
}

int PosMoveCharLeft(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    if (position->offset > 0) return MoveTo(position, position->par, position->offset - 1);
    if (position->par == 0) return 0;
    // From offset 0 the move crosses to the previous paragraph and lands at its end, its length.
    return MoveTo(position, position->par - 1, DocPar(context->document, position->par - 1)->length);
}

int PosMoveCharRight(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    if (position->offset < DocPar(context->document, position->par)->length)
        return MoveTo(position, position->par, position->offset + 1);
    // At a paragraph's end the move goes to the next paragraph's start; on the last paragraph
    // nothing moves.
    if (LastPar(context, *position)) return 0;
    return MoveTo(position, position->par + 1, 0);
}

int PosMoveItemLeft(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    std::int32_t start = 0;
    const std::int32_t item = ParItemOfOffset(Par(context, position->par), position->offset, &start);
    // Inside an item the first step goes back to that item's start, and only from an item start
    // does it reach the previous item. With items 3 and 4, offset 5 goes to 3 and offset 3 goes to
    // 0.
    if (position->offset > start) return MoveTo(position, position->par, start);
    if (item > 0)
        return MoveTo(position, position->par,
                      ItemStartOf(DocPar(context->document, position->par), item - 1));
    if (position->par == 0) return 0;
    const ParRecord* previous = Par(context, position->par - 1);
    const auto count = static_cast<std::int32_t>(previous->items.count);
    // From a paragraph's first item the move lands on the start of the last item of the paragraph
    // before, or at its offset 0 when it has no items.
    return MoveTo(position, position->par - 1, count > 0 ? ItemStartOf(previous, count - 1) : 0);
}

int PosMoveItemRight(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    const ParRecord* par = Par(context, position->par);
    if (position->offset < par->length) {
        std::int32_t start = 0;
        const std::int32_t item = ParItemOfOffset(par, position->offset, &start);
        // From any offset inside an item the move goes to the next item's start, capped at the
        // paragraph length. With items 3 and 4, offset 1 goes to 3 and offset 5 goes to 7.
        return MoveTo(position, position->par, std::min(ItemStartOf(par, item + 1), par->length));
    }
    if (LastPar(context, *position)) return 0;
    return MoveTo(position, position->par + 1, 0);
}

int PosMoveLineHome(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    const ParRecord* par = Par(context, position->par);
    // Without laid-out lines the paragraph counts as one line starting at 0.
    if (LaidOutLineCount(par) == 0) return MoveTo(position, position->par, 0);
    return MoveTo(position, position->par, ParLine(par, ParLineOfOffset(par, position->offset))->start);
}

int PosMoveLineEnd(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    const ParRecord* par = Par(context, position->par);
    const std::int32_t line = ParLineOfOffset(par, position->offset);
    // A paragraph without laid-out lines also takes this branch, since ParLineOfOffset answers 0
    // and the count is 0.
    if (line + 1 >= LaidOutLineCount(par)) return MoveTo(position, position->par, par->length);
    // Other lines stop one before the next line's start, so the caret stays on this line rather
    // than at the head of the next, and never before the line's own start. With lines starting at
    // 10 and 25, offset 12 goes to 24.
    return MoveTo(position, position->par,
                  std::max<std::int32_t>(ParLineEnd(par, line) - 1, ParLine(par, line)->start));
}

namespace {

// Below a paragraph's last line, the y to look under the goal x: in a table the next paragraph of
// the cell, else the next row, else the paragraph after the table; -1 when there is none.
std::int32_t YBelow(CallContext* context, std::int32_t index) {
    const RYXTEXT* document = context->document;
    const ParRecord* par = DocPar(document, index);
    TableRecord* table = TableCellOf(par) != nullptr ? par->table : nullptr;
    // Each target y lies 2 pixels below the top of the paragraph or row aimed at, rather than on
    // its top edge.
    if (table == nullptr) return index + 1 < document->parCount ? Par(context, index + 1)->top + 2 : -1;
    std::int32_t first = 0;
    std::int32_t end = 0;
    // The test index + 1 < end looks for a paragraph of the same cell below this one.
    if (TableGetCellPars(table, par->row, par->cell, &first, &end) == 0 && index + 1 < end)
        return Par(context, index + 1)->top + 2;
    if (par->row + 1 < table->rows) return table->cells[par->row + 1][0].top + 2;
    // The paragraph after the table is the table's first paragraph plus the table's paragraph
    // count.
    const std::int32_t after = TableFirstPar(table) + table->parCount;
    return after < document->parCount ? Par(context, after)->top + 2 : -1;
}

// Above a paragraph's first line: in a table the cell's paragraph before, else the row above, else
// what stands before the table; below a table, its last row.
std::int32_t YAbove(CallContext* context, std::int32_t index) {
    const RYXTEXT* document = context->document;
    const ParRecord* par = DocPar(document, index);
    // This is read before the table test, so index must be above 0; PosMoveLineUp returns earlier
    // for the first paragraph's first line.
    const ParRecord* above = Par(context, index - 1);
    TableRecord* table = TableCellOf(par) != nullptr ? par->table : nullptr;
    if (table == nullptr) {
        // Right under a table the point is taken 5 pixels above this paragraph's top, not at the
        // bottom pixel of the paragraph above.
        if (TableCellOf(above) != nullptr) return par->top - 5;
        return above->top + above->height - 1;
    }
    std::int32_t first = 0;
    std::int32_t end = 0;
    // The cell's hit test gives a paragraph the pixels of its space before: the bottom pixel of the
    // paragraph above may count as this one's, and Up would not move.
    if (TableGetCellPars(table, par->row, par->cell, &first, &end) == 0 && index > first)
        return std::min(above->top + above->height - 1, par->top - par->spaceBefore - 1);
    // The first paragraph of a lower row aims 4 pixels above its own top, toward the row above.
    if (par->row > 0) return par->top - 4;
    const std::int32_t before = TableFirstPar(table) - 1;
    // A table at the document's start has nothing above its first row, and -1 sends PosMoveLineUp
    // to the document start.
    if (before < 0) return -1;
    const ParRecord* outside = Par(context, before);
    return TableCellOf(outside) != nullptr ? par->top - 9 : outside->top + outside->height - 1;
}

}  // namespace

int PosMoveLineDown(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    const ParRecord* par = Par(context, position->par);
    const std::int32_t line = ParLineOfOffset(par, position->offset);
    const bool lastLine = line + 1 >= LaidOutLineCount(par);
    // The last line of the last paragraph moves to the paragraph's end, so Down there can still
    // answer 1.
    if (lastLine && LastPar(context, *position)) return MoveTo(position, position->par, par->length);
    // CursorToXY lays the document out from its mark and fills the caret's y, so the tops read
    // below are current.
    CursorToXY(context, position->par, position->offset);
    const CaretState& caret = context->document->caret;
    const std::int32_t y =
        lastLine ? YBelow(context, position->par) : caret.y + ParLine(par, line)->height + 3;
    if (y < 0) return MoveTo(position, position->par, par->length);
    return MoveToPoint(context, position, y);
}

int PosMoveLineUp(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    // The layout runs before Par reads this paragraph, so its line count and top are current.
    LayoutFromMark(context);
    const ParRecord* par = Par(context, position->par);
    const std::int32_t line = ParLineOfOffset(par, position->offset);
    if (line == 0 && position->par == 0) return MoveTo(position, 0, 0);
    CursorToXY(context, position->par, position->offset);
    // caret.y - 1 is the bottom pixel of the line above within the same paragraph.
    const std::int32_t y = line == 0 ? YAbove(context, position->par) : context->document->caret.y - 1;
    if (y < 0) return MoveTo(position, 0, 0);
    return MoveToPoint(context, position, y);
}

int PosMoveParUp(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    // Away from a paragraph's start the first step goes to that start; only from offset 0 does it
    // reach the previous paragraph.
    if (position->offset > 0) return MoveTo(position, position->par, 0);
    if (position->par == 0) return 0;
    return MoveTo(position, position->par - 1, 0);
}

int PosMoveParDown(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    // On the last paragraph the move goes to its end instead of failing.
    if (LastPar(context, *position))
        return MoveTo(position, position->par, DocPar(context->document, position->par)->length);
    return MoveTo(position, position->par + 1, 0);
}

int PosMovePageDown(CallContext* context, TextPos* position, std::int32_t windowHeight) {
    if (!Start(context, position)) return 0;
    // Every paragraph is laid out first, so the step crosses real line heights and docHeight is
    // final.
    LayoutAllLines(context);
    // The step is the window height less 10 pixels: a 400-pixel window steps 390.
    const std::int32_t step = windowHeight - 10;
    const ParRecord* par = Par(context, position->par);
    const std::int32_t line = ParLineOfOffset(par, position->offset);
    const bool lastLine = line + 1 >= LaidOutLineCount(par);
    // Unlike Line Down, Page Down on the document's last line does not move.
    if (lastLine && LastPar(context, *position)) return 0;
    const std::int32_t height = LaidOutLineCount(par) > 0 ? ParLine(par, line)->height : par->height;
    // Leaving a paragraph's last line crosses that line plus the space after it and the space
    // before the next paragraph; within a paragraph the cost is the line's height plus 1.
    const std::int32_t needed =
        lastLine ? height + par->spaceAfter + DocPar(context->document, position->par + 1)->spaceBefore
                 : height + 1;
    // When that much does not fit in one step, the move falls back to a single line.
    if (needed > step) return PosMoveLineDown(context, position);
    CursorToXY(context, position->par, position->offset);
    const RYXTEXT* document = context->document;
    // The target is one step below the caret's top, clipped to the document height, plus 1: caret
    // y 100 with step 390 aims at 491, or at docHeight + 1 when the document ends sooner.
    return MoveToPoint(context, position, std::min(document->caret.y + step, document->docHeight) + 1);
}

int PosMovePageUp(CallContext* context, TextPos* position, std::int32_t windowHeight) {
    if (!Start(context, position)) return 0;
    LayoutAllLines(context);
    const std::int32_t step = windowHeight - 10;
    const ParRecord* par = Par(context, position->par);
    const std::int32_t line = ParLineOfOffset(par, position->offset);
    if (line == 0 && position->par == 0) return 0;
    const std::int32_t height = LaidOutLineCount(par) > 0 ? ParLine(par, line)->height : par->height;
    const std::int32_t needed =
        line == 0 ? height + par->spaceBefore + DocPar(context->document, position->par - 1)->spaceAfter
                  : height + 1;
    if (needed > step) return PosMoveLineUp(context, position);
    CursorToXY(context, position->par, position->offset);
    return MoveToPoint(context, position, std::max(context->document->caret.y - step, 0));
}

int PosMoveDocHome(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    return MoveTo(position, 0, 0);
}

int PosMoveDocEnd(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    // parCount is at least 1 here because Start refused an empty document.
    const std::int32_t last = context->document->parCount - 1;
    return MoveTo(position, last, DocPar(context->document, last)->length);
}
