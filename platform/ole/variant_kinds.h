// What the variant routines share about the types they handle; not for use outside this folder.
#pragma once

#include "platform/ole/variant.h"

namespace ole {

// The plain types handled here (VT_EMPTY, VT_NULL, VT_I2, VT_I4, VT_R4, VT_R8, VT_BSTR, VT_DISPATCH,
// VT_ERROR, VT_BOOL, VT_UNKNOWN).
bool IsHandledValueType(VARTYPE vt);
// Those, their by-reference forms (but for VT_EMPTY and VT_NULL) and VT_VARIANT | VT_BYREF.
bool IsHandledType(VARTYPE vt);
// The interface a VT_UNKNOWN or VT_DISPATCH variant holds; null for other types.
IUnknown* InterfaceOf(const VARIANT& var);

}  // namespace ole
