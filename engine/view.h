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
// Brings the caret into view; with NoAutoScroll set, or no room to scroll, nothing moves.
void ShowCaretInView(CallContext* context);
