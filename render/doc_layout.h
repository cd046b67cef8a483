// Stacking the paragraphs of a document: their tops, the document's height and width.
#pragma once

#include <cstdint>

struct CallContext;
struct RYXTEXT;

// Recomputes the tops from paragraph `first` (`count` paragraphs, 0: to the end) and the document
// height.
void DocLayoutFrom(RYXTEXT* document, std::int32_t first, std::int32_t count);
// Stacks the paragraphs from the relayout mark through `last` and moves the mark past them: their tops
// can be trusted. Those below, the document height and the page walk stay owed to the next layout
// to the end. Their lines must be laid out.
void DocStackThrough(RYXTEXT* document, std::int32_t last);
// Leaves the layout from paragraph `first` on, its pages included, owed to the next reader of the
// layout (see LayoutOwed), as a layout of the whole document would have done it now.
void DocLayoutLater(RYXTEXT* document, std::int32_t first);
// The paragraph at a document y: the last one whose top is at or above it (0 without paragraphs).
std::int32_t ParAtY(const RYXTEXT* document, std::int32_t y, std::int32_t x);
// Changes the document width, and with it every paragraph's text width, those folded away or kept by
// undo included; a width that leaves some paragraph's indents (or 40 pixels) no room changes nothing.
void DocSetWidth(CallContext* context, std::int32_t width);
