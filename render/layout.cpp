/*
 * Brings a paragraph up to date in two steps, items first and then lines, because line breaking
 * reads the items. A failure in either step answers 0.
 */
#include "render/layout.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/par_cursor.h"
#include "engine/paragraph.h"
#include "render/items.h"
#include "render/line_break.h"

namespace {

int EnsureLaidOut(CallContext* context, ParRecord* par, RYXTEXT* document, std::int32_t index) {
    if (par == nullptr) return 0;
    // Items are rebuilt when they were never built or when there is text without items. The lines
    // are marked invalid first, so that they are broken again below.
    if ((par->flags & kParItemsBuilt) == 0 || (par->items.count == 0 && par->length > 0)) {
        par->flags &= ~kParLinesValid;
        if (ParRebuildItems(context, par) == 0) return 0;
        // A paragraph without text has no items to build, and so nothing stale either.
        par->flags |= kParItemsBuilt;
    }
    if ((par->flags & kParLinesValid) == 0) {
        ParRelayout(context, par);
        if ((par->flags & kParLinesValid) == 0) return 0;
        // When lines were broken here, the document's deferred relayout mark is lowered to this
        // paragraph's index.
        document->deferredRelayout = std::min(document->deferredRelayout, index);
    }
    return 1;
}

}  // namespace

int ParEnsureLaidOut(CallContext* context, const ParCursor* cursor) {
    return EnsureLaidOut(context, cursor->par, cursor->document, cursor->index);
}

int LayoutParRecord(RYXTEXT* document, ParRecord* par) {
    CallContext context;
    ContextFromDoc(&context, document);
    return EnsureLaidOut(&context, par, document, 0);
}
