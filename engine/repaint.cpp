#include "engine/repaint.h"

#include "engine/call_context.h"
#include "render/scroll.h"

void RepaintAll(CallContext* context) {
    RepaintAll(context->window);
}
