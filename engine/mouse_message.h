// The mouse: clicks, the drag-selection, and the pointer over tagged text.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct CallContext;
struct RYXTEXT;
struct TextPos;

// WM_MOUSEMOVE to WM_RBUTTONDOWN: always 0.
win::LONG OnMouseMessage(CallContext* context, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
// One pass of the drag-selection (drop mode 0: the point is the stored drag point), or the caret
// following a drag over the control (drop mode 1).
void DragSelectStep(CallContext* context, int dropMode, win::POINT point);
// The pointer over text that carries an HTag; `useCurrent` takes the mouse position now.
void UpdatePointerShape(CallContext* context, win::POINT point, int useCurrent);
// The HTag of the text under a document point, 0 when the point is not on text.
std::int32_t HTagAtPoint(CallContext* context, std::int32_t x, std::int32_t y);
// Whether a document point lies inside the selection, ends included; the position under it goes out.
bool SelContainsPoint(RYXTEXT* document, std::int32_t x, std::int32_t y, TextPos* position);
// Keeps a copy of the call context for a drag that an armed press may start; a copy left from
// before is reported and dropped.
void KeepDragContext(CallContext* context);
// Releases and frees the kept copy, if any.
void FreeDragContext(RYXTEXT* document);
// The system cursor for each value of the control's MousePointer and of MouseHPointer.
win::LPCSTR PointerCursorName(int value);
