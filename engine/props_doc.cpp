// Codes of the document as a whole: undo, showing hidden text and the object-parameter path.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/cursor.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/engine_props.h"
#include "engine/folding.h"
#include "engine/notify.h"
#include "engine/prop_request.h"
#include "engine/undo.h"
#include "engine/view.h"

namespace {

int SetUndoAction(CallContext* context, std::int32_t value) {
    // 0 clears the undo history, 1 performs one joined undo, and any other value is refused
    // without doing anything.
    if (value == 0) {
        UndoClear(context->document);
    } else if (value == 1) {
        // The undo puts the cursor back; the caret follows it there, as after undoing by key.
        if (UndoPerformJoined(context) != 0) {
            CaretUpdate(context, context->document->cursor, 1);
            ShowCaretInView(context);
        }
    } else {
        return kPropRefused;
    }
    return 0;
}

// Showing or hiding hidden text is undoable but never marks the document modified.
int SetShowHidden(CallContext* context, std::int32_t value) {
    EngineBlock* block = context->block;
    const std::int8_t show = value != 0 ? -1 : 0;
    // Compared as booleans, so any nonzero stored value matches -1; when nothing changes, no undo
    // mark is recorded and no notification is sent.
    if ((block->ShowHidden != 0) == (show != 0)) return 0;
    // The extender's changed state is taken before the mark and the fold, and NotifyChange hands
    // that same value back.
    const std::int32_t changed = GetExtenderDataChanged(context->control);
    UndoRecordMark(context, show);
    block->ShowHidden = show;
    if (show != 0) {
        UnfoldDocument(context);
    } else {
        FoldDocument(context);
    }
    // The caret follows the cursor to the document's start.
    CaretFollowCursor(context);
    NotifyChange(context->control, kChangeData, changed);
    return 0;
}

int SetExtObjParam(RYXTEXT* document, const char* path) {
    // The old path is always freed; a null path just clears it, and a failed allocation also
    // leaves it null and refuses the request.
    std::free(document->extObjParam);
    document->extObjParam = nullptr;
    if (path == nullptr) return 0;
    // The +1 makes room for the terminator, which memcpy copies along with the text.
    const std::size_t size = std::strlen(path) + 1;
    document->extObjParam = static_cast<char*>(std::malloc(size));
    if (document->extObjParam == nullptr) return kPropRefused;
    std::memcpy(document->extObjParam, path, size);
    return 0;
}

}  // namespace

bool SetDocProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    const std::int32_t v = PropValue(value);
    switch (code) {
        case PropCode::UnDoAction:
            *outcome = SetUndoAction(context, v);
            return true;
        case PropCode::ShowHidden:
            *outcome = SetShowHidden(context, v);
            return true;
        case PropCode::ExtObjParam:
            *outcome = SetExtObjParam(context->document, PropText(value));
            return true;
        default:
            break;
    }
    // False tells the caller that the code belongs to another handler.
    return false;
}

bool GetDocProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome) {
    const RYXTEXT* document = context->document;
    switch (code) {
        case PropCode::UnDoAction:
            *outcome = AnswerShort(result, UndoStepsLeft(document));
            return true;
        case PropCode::ShowHidden:
            *outcome = AnswerShort(result, PropBool(context->block->ShowHidden));
            return true;
        case PropCode::ExtObjParam:
            *outcome = AnswerText(result, document->extObjParam);
            return true;
        default:
            break;
    }
    return false;
}
