// Repainting the whole window after a change that may touch any part of it.
#pragma once

struct CallContext;

// Invalidates the context's whole window so that the next paint redraws everything. While painting
// is held (write protection 2) the repaint is only noted as owed: a command that edits all over the
// document asks for it once per edit, and the window is not painted before the hold ends anyway.
void RepaintAll(CallContext* context);
// Makes the repaint that was owed when the hold ended, if any.
void RepaintOwed(CallContext* context);
