// The OLE string functions under their own C names, for hosts in C that free the texts the control
// hands them and make the texts they hand it.
#include "engine/export.h"
#include "platform/ole/bstr.h"

RYX_EXPORT RyxBstr SysAllocString(const RyxOleChar* text) {
    return ole::SysAllocString(text);
}

RYX_EXPORT RyxBstr SysAllocStringLen(const RyxOleChar* text, unsigned int length) {
    return ole::SysAllocStringLen(text, length);
}

RYX_EXPORT RyxBstr SysAllocStringByteLen(const char* bytes, unsigned int length) {
    return ole::SysAllocStringByteLen(bytes, length);
}

RYX_EXPORT void SysFreeString(RyxBstr text) {
    ole::SysFreeString(text);
}

RYX_EXPORT unsigned int SysStringLen(RyxBstr text) {
    return ole::SysStringLen(text);
}

RYX_EXPORT unsigned int SysStringByteLen(RyxBstr text) {
    return ole::SysStringByteLen(text);
}
