// The C functions that read and write the parameters of the selected embedded objects, find an
// object in the document and hand out the object at the caret.
#include <cstdint>
#include <cstdio>
#include <string>

#include "control/ctrl_from_dispatch.h"
#include "control/obj_visitor.h"
#include "control/ryx32_ctrl.h"
#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/cursor.h"
#include "engine/cursor_move.h"
#include "engine/document.h"
#include "engine/export.h"
#include "engine/notify.h"
#include "engine/par_objects.h"
#include "engine/paragraph.h"
#include "engine/repaint.h"
#include "platform/ole/bstr.h"
#include "render/item_record.h"

namespace {

using i16 = std::int16_t;
using i32 = std::int32_t;

constexpr i16 kDone = 0;
constexpr i16 kRefused = 1;

bool BadParamName(const char* name) {
    return name == nullptr || name[0] == '\0' || name[0] == ' ';
}

// "%03d=" and the name for every name, in collection order.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        char length[16];
        std::snprintf(length, sizeof length, "%03d=", static_cast<int>(name.size()) + 1);
        joined.append(length).append(name);
    }
    return joined;
}

ObjParamVisitor MakeVisitor(ObjParamMode mode, const char* typeName, const char* paramName) {
    ObjParamVisitor visitor;
    visitor.mode = mode;
    visitor.typeName = typeName;
    visitor.paramName = paramName;
    return visitor;
}

// The caller's variable receives a new string, which the caller frees.
void PutText(ole::BSTR* out, const std::string& text) {
    *out = ole::BstrFromBytes(text);
}

}  // namespace

RYX_EXPORT i16 RYX_GETOBJ_NAMES(CtrlRef ref, const char* typeName, ole::BSTR* names) {
    return WithCtrlContext<i16>(ref, kRefused, [=](CallContext* context) {
        if (names == nullptr) return kRefused;
        ObjParamVisitor visitor = MakeVisitor(ObjParamMode::Names, typeName, nullptr);
        VisitSelObjects(context, &visitor);
        PutText(names, JoinNames(visitor.nameList));
        return kDone;
    });
}

RYX_EXPORT i16 RYX_GETOBJ_PARAM(CtrlRef ref, const char* typeName, const char* paramName, ole::BSTR* value) {
    return WithCtrlContext<i16>(ref, kRefused, [=](CallContext* context) {
        if (BadParamName(paramName) || value == nullptr) return kRefused;
        ObjParamVisitor visitor = MakeVisitor(ObjParamMode::Get, typeName, paramName);
        VisitSelObjects(context, &visitor);
        PutText(value, visitor.hasValue ? visitor.value : std::string());
        return kDone;
    });
}

RYX_EXPORT i16 RYX_SETOBJ_PARAM(CtrlRef ref, const char* typeName, const char* paramName, const char* value) {
    return WithCtrlContext<i16>(ref, kRefused, [=](CallContext* context) {
        if (BadParamName(paramName)) return kRefused;
        ObjParamVisitor visitor = MakeVisitor(ObjParamMode::Set, typeName, paramName);
        visitor.value = value != nullptr ? value : "";
        VisitSelObjects(context, &visitor);
        if (visitor.anyChanged) RepaintAll(context);
        if (visitor.valueSet) NotifyChange(context->control, kChangeData, -1);
        return kDone;
    });
}

RYX_EXPORT i16 RYX_GETOBJ_PARAMTYPE(CtrlRef ref, const char* typeName, const char* paramName,
                                    ParamTypeRecord* record) {
    return WithCtrlContext<i16>(ref, kRefused, [=](CallContext* context) {
        if (BadParamName(paramName)) return kRefused;
        ObjParamVisitor visitor = MakeVisitor(ObjParamMode::Type, typeName, paramName);
        visitor.typeRecord = record;
        VisitSelObjects(context, &visitor);
        return kDone;
    });
}

RYX_EXPORT i16 GETOBJ_LOCATION(CRyx32Ctrl* control, ExtObject* object, i32* paragraph, i32* offset) {
    CallContext context;
    if (control == nullptr || paragraph == nullptr || offset == nullptr ||
        !ContextFromCtrl(&context, control))
        return 1;
    const bool found = FindObjectLocation(&context, object, paragraph, offset);
    ContextRelease(&context);
    return found ? 0 : 1;
}

// The position one pixel below the caret's top becomes the cursor; the object there, if any, is the
// answer. The object stays the document's.
RYX_EXPORT ExtObject* RYX_GETEXTOBJPTR(CtrlRef ref) {
    return WithCtrlContext<ExtObject*>(ref, nullptr, [](CallContext* context) -> ExtObject* {
        RYXTEXT* document = context->document;
        if (document->parCount == 0) return nullptr;
        CursorToXY(context, document->cursor.par, document->cursor.offset);
        TextPos position{};
        XYToCursor(context, document->caret.x, document->caret.y + 1, &position);
        CursorMoveTo(context, position.par, position.offset, 0, 1, 0);
        const ParRecord* par = DocPar(document, position.par);
        if (par == nullptr) return nullptr;
        if (par->items.count == 0) return ParObjectAt(par, position.offset);
        const std::int32_t index = ParItemOfOffset(par, position.offset, nullptr);
        const ItemRecord* item = DAAt<ItemRecord>(&par->items, static_cast<std::uint32_t>(index));
        return item != nullptr && ItemKind(*item) == kItemObject ? item->object : nullptr;
    });
}
