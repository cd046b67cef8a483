// Codes of the embedded objects: an object made from its creation text, the object at the caret, a
// parameter of the selected objects by the kept object-parameter path, and folded text at the caret.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/call_context.h"
#include "engine/caret_object.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/engine_props.h"
#include "engine/ext_object.h"
#include "engine/prop_request.h"
#include "engine/text_pos.h"

namespace {

constexpr std::int32_t kKindText = 0;
constexpr std::int32_t kKindPicture = 13;

// The kept path split at its first colon: the object part and the parameter part. Without a colon
// the object part is empty.
struct ParamPath {
    std::string object;
    std::string param;
};

bool SplitPath(const RYXTEXT* document, ParamPath* path) {
    if (document->extObjParam == nullptr) return false;
    const char* text = document->extObjParam;
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr) {
        *path = ParamPath{std::string(), text};
    } else {
        *path = ParamPath{std::string(text, colon), colon + 1};
    }
    return true;
}

int SetObjParam(CallContext* context, const std::string& value, std::int32_t kind) {
    ParamPath path;
    if (!SplitPath(context->document, &path)) return kPropRefused;
    return SelObjectsSetParam(context, path.object.c_str(), path.param.c_str(), value.c_str(), kind);
}

int GetObjParam(CallContext* context, std::int32_t kind, std::string* value) {
    ParamPath path;
    if (!SplitPath(context->document, &path)) return kPropRefused;
    return SelObjectsGetParam(context, path.object.c_str(), path.param.c_str(), kind, value);
}

// The object at the caret performs the control's verb and answers its name.
int GetOleObject(CallContext* context, win::LPARAM result) {
    ExtObject* object = ObjectAtCaretPoint(context);
    if (object == nullptr) return AnswerText(result, "");
    const std::int16_t verb = CtrlOleVerb(context->control);
    if (verb != kNoOleVerb) object->DoAction(context->window, verb);
    return AnswerText(result, object->GetName());
}

std::int32_t IsHiddenAtCaret(CallContext* context) {
    if (context->block->ShowHidden != 0) return 0;
    const ExtObject* object = ObjectAtCaretPoint(context);
    if (object != nullptr && object->kind == kExtObjectKindFragment) return -1;
    const SelRange sel = OrderedSelection(context->document);
    return PosEqual(sel.start, sel.end) ? 0 : SelObjectsCheck(context);
}

}  // namespace

bool SetObjectProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    switch (code) {
        case PropCode::OleObject:
            *outcome = CtrlCreateObjectFromString(context->control, PropText(value)) == 0 ? 0 : kPropRefused;
            return true;
        case PropCode::ExtObjPicture:
            // The picture goes to the objects as the decimal number of its interface.
            *outcome = SetObjParam(context, std::to_string(static_cast<std::uintptr_t>(value)), kKindPicture);
            return true;
        case PropCode::ExtObjValue:
            *outcome = SetObjParam(context, PropText(value) != nullptr ? PropText(value) : "", kKindText);
            return true;
        default:
            return false;
    }
}

bool GetObjectProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome) {
    std::string value;
    switch (code) {
        case PropCode::OleObject:
            *outcome = GetOleObject(context, result);
            return true;
        case PropCode::ExtObjPicture:
            *outcome = GetObjParam(context, kKindPicture, &value);
            if (*outcome == 0)
                *reinterpret_cast<std::uintptr_t*>(result) = std::strtoull(value.c_str(), nullptr, 10);
            return true;
        case PropCode::ExtObjValue:
            *outcome = GetObjParam(context, kKindText, &value);
            if (*outcome == 0) *outcome = AnswerText(result, value.c_str());
            return true;
        case PropCode::IsHidden:
            *outcome = AnswerShort(result, IsHiddenAtCaret(context));
            return true;
        default:
            return false;
    }
}
