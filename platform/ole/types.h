// The scalar types of OLE and OLE Automation. OLE text is UTF-16 in 16-bit units.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace ole {

using win::BOOL;
using win::BYTE;
using win::DWORD;
using win::INT;
using win::LONG;
using win::SHORT;
using win::UINT;
using win::ULONG;
using win::USHORT;
using win::WORD;

using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
// Points at the text of an OLE string; the 32-bit byte length sits in the four bytes before it.
using BSTR = OLECHAR*;

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using DISPID = LONG;
using MEMBERID = DISPID;
using LCID = DWORD;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr LCID LOCALE_NEUTRAL = 0x0000;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

}  // namespace ole
