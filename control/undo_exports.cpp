// Undo grouping of the C interface: a host that makes many edits for one command (a replace over the
// whole text) opens a group before them and closes it after, and the user's undo takes them back at once.
#include <cstdint>

#include "control/ctrl_from_dispatch.h"
#include "engine/export.h"
#include "engine/undo.h"

// 1, or 0 when the reference names no live control.
RYX_EXPORT std::int32_t RYX_UNDO_GROUP(CtrlRef ref, std::int32_t open) {
    return WithCtrlContext<std::int32_t>(ref, 0, [&](CallContext* context) {
        if (open != 0) {
            UndoGroupBegin(context->document);
        } else {
            UndoGroupEnd(context->document);
        }
        return 1;
    });
}
