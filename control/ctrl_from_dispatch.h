// Resolving the host's reference to a control, as the C exports receive it: the address of a
// variable that holds an interface pointer of the control.
#pragma once

#include "engine/call_context.h"
#include "engine/export.h"

// How the C exports receive a control.
using CtrlRef = RyxCtrlRef;

// CtrlFromDispatch, exported and declared in the public header: the control that the reference's
// RyxStruct method names, asked anew on every call; none when the reference holds no interface of a
// live control, the method fails (as it does in design mode) or names no live control.

// Runs the body with a call context on the referenced control, released before returning; the
// failure value when the reference resolves to none or the control has no document.
template <typename Result, typename Body>
Result WithCtrlContext(CtrlRef ref, Result failure, Body body) {
    CRyx32Ctrl* control = CtrlFromDispatch(ref);
    CallContext context;
    if (control == nullptr || !ContextFromCtrl(&context, control)) return failure;
    const Result result = body(&context);
    ContextRelease(&context);
    return result;
}
