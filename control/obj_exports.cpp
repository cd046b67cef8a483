// The C functions that read and write the parameters of the selected embedded objects, find an
// object in the document and hand out the object at the caret.
#include <cstdint>
#include <cstdio>
#include <string>

#include "control/ctrl_from_dispatch.h"
#include "control/ctrl_registry.h"
#include "control/obj_visitor.h"
#include "control/ryx32_ctrl.h"
#include "engine/call_context.h"
#include "engine/caret_object.h"
#include "engine/control_link.h"
#include "engine/export.h"
#include "platform/ole/bstr.h"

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
        SelObjectsSetParam(context, typeName, paramName, value, 0);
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
    // The control comes from a module, which may hold it past its life: only a live one is touched.
    if (!CtrlRegistryContains(control) || paragraph == nullptr || offset == nullptr ||
        !ContextFromCtrl(&context, control))
        return 1;
    const bool found = FindObjectLocation(&context, object, paragraph, offset);
    ContextRelease(&context);
    return found ? 0 : 1;
}

// The object at the caret's point, which becomes the cursor.
RYX_EXPORT ExtObject* RYX_GETEXTOBJPTR(CtrlRef ref) {
    return WithCtrlContext<ExtObject*>(ref, nullptr, ObjectAtCaretPoint);
}
