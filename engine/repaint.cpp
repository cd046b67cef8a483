/*
 * Invalidates the window, or while write protection holds painting at level 2 only notes that a
 * repaint is owed, which RepaintOwed makes later.
 */
#include "engine/repaint.h"

#include "engine/call_context.h"
#include "engine/document.h"
#include "render/scroll.h"

namespace {

constexpr int kNoPaint = 2;

}  // namespace

void RepaintAll(CallContext* context) {
    if (RYXTEXT* document = context->document) {
        if (document->writeProtect == kNoPaint) {
            document->repaintOwed = 1;
            return;
        }
        document->repaintOwed = 0;
    }
    // A context without a document still has its window invalidated; only the owed flag is
    // skipped.
    RepaintAll(context->window);
}

void RepaintOwed(CallContext* context) {
    RYXTEXT* document = context->document;
    if (document != nullptr && document->repaintOwed != 0) RepaintAll(context);
}
