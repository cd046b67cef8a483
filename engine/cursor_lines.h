// The display lines of a paragraph as the cursor code reads them.
#pragma once

#include <cstdint>

struct CallContext;
struct LineRecord;
struct ParRecord;

const LineRecord* ParLine(const ParRecord* par, std::int32_t line);
std::int32_t LaidOutLineCount(const ParRecord* par);
// The offset just past the line: the next line's start, or the paragraph's length.
std::int32_t ParLineEnd(const ParRecord* par, std::int32_t line);
// The window x where the line's text begins, by the paragraph's alignment and indent.
std::int32_t LineStartX(const ParRecord* par, std::int32_t line);
// An item of a paragraph and the offset where it starts: where a walk over the items may begin.
struct ItemStart {
    std::uint32_t item = 0;
    std::int32_t offset = 0;
};
// The width of the line's text from its start up to the offset. With `from`, an item at or before
// the line's start (unchanged paragraph), the walk to the line begins there, and it is left at the
// line's first item: lines measured in order cost their own items, not all the items before them.
std::int32_t LineWidthTo(CallContext* context, const ParRecord* par, std::int32_t line, std::int32_t to,
                         ItemStart* from = nullptr);
// Lays the document out from its relayout mark, so that paragraph tops can be trusted.
void LayoutFromMark(CallContext* context);
// Runs the layout that caret moves left owed while painting was held (CaretToXY), so that whoever
// reads the paragraph tops below the caret, the document height, the pages or the line numbers finds
// them as a layout to the end leaves them. Nothing when nothing is owed.
void LayoutOwed(CallContext* context);
// Lays out every paragraph not laid out yet, with what held caret moves left owed, and stacks and
// paginates the text from the first that changed; the window is repainted when any was laid out. A
// move by a page or to a line or page number counts the text it crosses, which would otherwise stand
// at its estimated heights wherever the view has not needed it yet.
void LayoutAllLines(CallContext* context);
// The offset of the first line's text from the paragraph's left edge.
std::int32_t LineIndentOffsetOf(const ParRecord* par);
