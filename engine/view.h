// The window's view of the document as the cursor code needs it: its size, where it stands, and the
// caret within it.
#pragma once

#include <cstdint>

struct CallContext;

std::int32_t ViewHeight(const CallContext* context);
std::int32_t ViewWidth(const CallContext* context);
std::int32_t ViewScrollX(const CallContext* context);
// Hides the module caret when this control's window owns it.
void HideOwnCaret(const CallContext* context);
// Set while a mouse operation or a property moves the cursor: the view is left where it is.
extern int NoAutoScroll;

// Shows the caret at the cursor's place in the scrolled window.
void CaretShowInWindow(const CallContext* context);
// Brings the caret into view, both ways, with the scroll bars updated; with NoAutoScroll set only the
// bars are updated.
void ShowCaretInView(CallContext* context);
