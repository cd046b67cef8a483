// Codes of the document as a whole: undo, showing hidden text, the object-parameter path, the data
// types of file transfer; and the codes whose workers this engine does not have yet.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/engine_props.h"
#include "engine/folding.h"
#include "engine/notify.h"
#include "engine/prop_request.h"
#include "engine/undo.h"

namespace {

// Requests that need layout, painting, pagination, printing, tables, the caret's point, the readers
// and writers or embedded-object parameters; they are refused until those are in place. The back
// picture and the palette (22, 142) are only announced: the control keeps them and a load announces
// them, so they are taken.
constexpr std::int32_t kNotServedSets[] = {63, 104, 123, 124, 125, 127, 129, 130};
constexpr std::int32_t kNotServedGets[] = {63, 104, 124, 125, 127, 129, 130, 141};

template <std::size_t N>
bool RefuseNotServed(const std::int32_t (&codes)[N], PropCode code, int* outcome) {
    if (!Listed(codes, static_cast<std::int32_t>(code))) return false;
    *outcome = kPropRefused;
    return true;
}

int SetUndoAction(CallContext* context, std::int32_t value) {
    if (value == 0) {
        UndoClear(context->document);
    } else if (value == 1) {
        UndoPerformJoined(context);
    } else {
        return kPropRefused;
    }
    return 0;
}

// Showing or hiding hidden text is undoable but never marks the document modified.
int SetShowHidden(CallContext* context, std::int32_t value) {
    EngineBlock* block = context->block;
    const std::int8_t show = value != 0 ? -1 : 0;
    if ((block->ShowHidden != 0) == (show != 0)) return 0;
    const std::int32_t changed = GetExtenderDataChanged(context->control);
    UndoRecordMark(context, show);
    block->ShowHidden = show;
    if (show != 0) {
        UnfoldDocument(context);
    } else {
        FoldDocument(context);
    }
    NotifyChange(context->control, kChangeData, changed);
    return 0;
}

int SetExtObjParam(RYXTEXT* document, const char* path) {
    std::free(document->extObjParam);
    document->extObjParam = nullptr;
    if (path == nullptr) return 0;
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
    return RefuseNotServed(kNotServedSets, code, outcome);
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
    return RefuseNotServed(kNotServedGets, code, outcome);
}
