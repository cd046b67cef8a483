// Firing an event by dispatch number into every sink of a connection point. The event's parameters
// are described by a type string: one byte per parameter, first to last, each byte a VARTYPE, with
// 0x40 added for a parameter passed by reference ("B" a short, "C" a long, "H" a string and "K" a
// boolean by reference). A by-reference parameter is the address of the caller's variable, so the
// caller sees what the sinks left in it.
#pragma once

#include <cstdarg>

#include "platform/ole/connection_point.h"

namespace ole {

// The type bytes, for building type strings.
inline constexpr char VTS_I2[] = "\x02";
inline constexpr char VTS_I4[] = "\x03";
inline constexpr char VTS_R8[] = "\x05";
inline constexpr char VTS_BSTR[] = "\x08";
inline constexpr char VTS_DISPATCH[] = "\x09";
inline constexpr char VTS_BOOL[] = "\x0B";
inline constexpr char VTS_PI2[] = "B";
inline constexpr char VTS_PI4[] = "C";
inline constexpr char VTS_PBSTR[] = "H";
inline constexpr char VTS_PBOOL[] = "K";
inline constexpr BYTE kVtsByRef = 0x40;

// The arguments follow the type string, first to last, as C variadic arguments:
//   VT_I2, VT_I4, VT_BOOL  an int (a BOOL is sent as VARIANT_TRUE or VARIANT_FALSE)
//   VT_R8                  a double
//   VT_BSTR                a const OLECHAR* (null for the empty string), copied for the call
//   VT_DISPATCH            an IDispatch* (may be null), not owned
//   by reference           SHORT*, LONG*, BSTR*, VARIANT_BOOL*, double*, IDispatch**
// A sink that replaces a string left by reference frees the old one; the caller owns what is left.
// Answers S_OK when every sink took the event; otherwise the first failure of a sink, after every
// sink was called. E_INVALIDARG for a type byte that is not one of the above (nothing is fired).
HRESULT FireEvent(ConnectionPoint& point, DISPID dispid, const char* paramTypes, ...);
HRESULT FireEventV(ConnectionPoint& point, DISPID dispid, const char* paramTypes, va_list args);

}  // namespace ole
