#include "engine/cursor_move.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/cursor.h"
#include "engine/cursor_lines.h"
#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/text_pos.h"
#include "render/item_record.h"
#include "render/line_record.h"

namespace {

// Sets the position when it differs: 1 when it moved.
int MoveTo(TextPos* position, std::int32_t par, std::int32_t offset) {
    if (position->par == par && position->offset == offset) return 0;
    *position = TextPos{par, offset, 0};
    return 1;
}

int MoveToHit(TextPos* position, const TextPos& hit) {
    return MoveTo(position, hit.par, hit.offset);
}

const ParRecord* Par(CallContext* context, std::int32_t index) {
    EnsureLines(context, index);
    return DocPar(context->document, index);
}

bool LastPar(const CallContext* context, const TextPos& position) {
    return position.par + 1 >= context->document->parCount;
}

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
    XYToCursor(context, GoalX(context), y, &hit);
    return MoveToHit(position, hit);
}

bool Start(CallContext* context, TextPos* position) {
    if (context->document->parCount == 0) return false;
    PosClamp(context->document, position);
    return true;
}

}  // namespace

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
    return MoveTo(position, position->par - 1, DocPar(context->document, position->par - 1)->length);
}

int PosMoveCharRight(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    if (position->offset < DocPar(context->document, position->par)->length)
        return MoveTo(position, position->par, position->offset + 1);
    if (LastPar(context, *position)) return 0;
    return MoveTo(position, position->par + 1, 0);
}

int PosMoveItemLeft(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    std::int32_t start = 0;
    const std::int32_t item = ParItemOfOffset(Par(context, position->par), position->offset, &start);
    if (position->offset > start) return MoveTo(position, position->par, start);
    if (item > 0)
        return MoveTo(position, position->par,
                      ItemStartOf(DocPar(context->document, position->par), item - 1));
    if (position->par == 0) return 0;
    const ParRecord* previous = Par(context, position->par - 1);
    const auto count = static_cast<std::int32_t>(previous->items.count);
    return MoveTo(position, position->par - 1, count > 0 ? ItemStartOf(previous, count - 1) : 0);
}

int PosMoveItemRight(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    const ParRecord* par = Par(context, position->par);
    if (position->offset < par->length) {
        std::int32_t start = 0;
        const std::int32_t item = ParItemOfOffset(par, position->offset, &start);
        return MoveTo(position, position->par, std::min(ItemStartOf(par, item + 1), par->length));
    }
    if (LastPar(context, *position)) return 0;
    return MoveTo(position, position->par + 1, 0);
}

int PosMoveLineHome(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    const ParRecord* par = Par(context, position->par);
    if (LaidOutLineCount(par) == 0) return MoveTo(position, position->par, 0);
    return MoveTo(position, position->par, ParLine(par, ParLineOfOffset(par, position->offset))->start);
}

int PosMoveLineEnd(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    const ParRecord* par = Par(context, position->par);
    const std::int32_t line = ParLineOfOffset(par, position->offset);
    if (line + 1 >= LaidOutLineCount(par)) return MoveTo(position, position->par, par->length);
    return MoveTo(position, position->par, std::max(ParLineEnd(par, line) - 1, ParLine(par, line)->start));
}

int PosMoveLineDown(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    const ParRecord* par = Par(context, position->par);
    const std::int32_t line = ParLineOfOffset(par, position->offset);
    const bool lastLine = line + 1 >= LaidOutLineCount(par);
    if (lastLine && LastPar(context, *position)) return MoveTo(position, position->par, par->length);
    CursorToXY(context, position->par, position->offset);
    const CaretState& caret = context->document->caret;
    const std::int32_t y =
        lastLine ? Par(context, position->par + 1)->top + 2 : caret.y + ParLine(par, line)->height + 3;
    return MoveToPoint(context, position, y);
}

int PosMoveLineUp(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    LayoutFromMark(context);
    const ParRecord* par = Par(context, position->par);
    const std::int32_t line = ParLineOfOffset(par, position->offset);
    if (line == 0 && position->par == 0) return MoveTo(position, 0, 0);
    CursorToXY(context, position->par, position->offset);
    std::int32_t y = context->document->caret.y - 1;
    if (line == 0) {
        const ParRecord* above = Par(context, position->par - 1);
        y = above->top + above->height - 1;
    }
    return MoveToPoint(context, position, y);
}

int PosMoveParUp(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    if (position->offset > 0) return MoveTo(position, position->par, 0);
    if (position->par == 0) return 0;
    return MoveTo(position, position->par - 1, 0);
}

int PosMoveParDown(CallContext* context, TextPos* position) {
    if (!Start(context, position)) return 0;
    if (LastPar(context, *position))
        return MoveTo(position, position->par, DocPar(context->document, position->par)->length);
    return MoveTo(position, position->par + 1, 0);
}

int PosMovePageDown(CallContext* context, TextPos* position, std::int32_t windowHeight) {
    if (!Start(context, position)) return 0;
    const std::int32_t step = windowHeight - 10;
    const ParRecord* par = Par(context, position->par);
    const std::int32_t line = ParLineOfOffset(par, position->offset);
    const bool lastLine = line + 1 >= LaidOutLineCount(par);
    if (lastLine && LastPar(context, *position)) return 0;
    const std::int32_t height = LaidOutLineCount(par) > 0 ? ParLine(par, line)->height : par->height;
    const std::int32_t needed =
        lastLine ? height + par->spaceAfter + DocPar(context->document, position->par + 1)->spaceBefore
                 : height + 1;
    if (needed > step) return PosMoveLineDown(context, position);
    CursorToXY(context, position->par, position->offset);
    const RYXTEXT* document = context->document;
    return MoveToPoint(context, position, std::min(document->caret.y + step, document->docHeight) + 1);
}

int PosMovePageUp(CallContext* context, TextPos* position, std::int32_t windowHeight) {
    if (!Start(context, position)) return 0;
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
    const std::int32_t last = context->document->parCount - 1;
    return MoveTo(position, last, DocPar(context->document, last)->length);
}
