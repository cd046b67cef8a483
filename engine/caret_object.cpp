/*
 * Finds the embedded object at the caret point. It turns the cursor into coordinates and hit-tests
 * one pixel below the caret's y, moving the cursor to the hit position and keeping the selection.
 * A paragraph without items is searched by offset; otherwise the item holding the offset gives the
 * object.
 */
#include "engine/caret_object.h"

#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/cursor.h"
#include "engine/cursor_move.h"
#include "engine/document.h"
#include "engine/dyn_array.h"
#include "engine/par_objects.h"
#include "engine/paragraph.h"
#include "render/item_record.h"

ExtObject* ObjectAtCaretPoint(CallContext* context) {
    RYXTEXT* document = context->document;
    if (document->parCount == 0) return nullptr;
    // Current values are saved before these position probes and restored after them.
    const CurrentValues kept = SaveCurrentValues(document);
    CursorToXY(context, document->cursor.par, document->cursor.offset);
    TextPos position{};
    XYToCursor(context, document->caret.x, document->caret.y + 1, &position);
    RestoreCurrentValues(document, kept, true);
    CursorMoveTo(context, position.par, position.offset, kExtendKeepSel, 1, 0);
    const ParRecord* par = DocPar(document, position.par);
    if (par == nullptr) return nullptr;
    // A paragraph with no items is asked directly for an object at the offset.
    if (par->items.count == 0) return ParObjectAt(par, position.offset);
    const std::int32_t index = ParItemOfOffset(par, position.offset, nullptr);
    // An offset past the last item finds no object.
    if (index >= static_cast<std::int32_t>(par->items.count)) return nullptr;
    const ItemRecord* item = DAAt<ItemRecord>(&par->items, static_cast<std::uint32_t>(index));
    return ItemObject(par, *item);
}
