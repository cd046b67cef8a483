// Repainting the whole window after a change that may touch any part of it.
#pragma once

struct CallContext;

// Invalidates the context's whole window so that the next paint redraws everything.
void RepaintAll(CallContext* context);
