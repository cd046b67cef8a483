#include "engine/repaint.h"

#include "engine/call_context.h"
#include "engine/gdi_safe.h"

void RepaintAll(CallContext* context) {
    InvalidateRectSafe(context->window, nullptr, win::TRUE);
}
