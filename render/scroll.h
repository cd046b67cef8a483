// Keeping the control's view of the document in step with its scroll bars.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class CRyx32Ctrl;
struct CallContext;

// Recomputes both bars' ranges, pages, visibility and thumbs from the document and the client
// size; `caretX` is the caret's x, which the horizontal range always keeps reachable.
void UpdateScrollBars(CallContext* context, std::int32_t caretX = 0);
// Scrolls the view for WM_HSCROLL or WM_VSCROLL. `pixels` is 1 when the position is a pixel value
// the program gave (with SB_THUMBPOSITION), 0 when it comes from the scroll bar.
void OnScrollMessage(CallContext* context, win::UINT message, win::WORD code, std::int32_t position,
                     int pixels);
// Scrolls so that the caret box (document pixels) is visible, then updates the bars.
void ScrollCaretIntoView(CallContext* context, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height);
// Invalidates the whole client area by scrolling it out of view, which moves the child windows of
// embedded objects away too; they are placed again when painted.
void RepaintAll(win::HWND window);
// The same for the control's window in run mode; in design mode the client area is invalidated.
void RepaintCtrl(CRyx32Ctrl* control);
