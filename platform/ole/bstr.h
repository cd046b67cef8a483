// OLE strings. A BSTR points at its text; the four bytes before it hold the text's length in bytes,
// and two NUL bytes follow it. The length makes room for any bytes, so a BSTR can carry wide text
// or, made by SysAllocStringByteLen, 8-bit text byte for byte (odd lengths and NULs included).
// nullptr is a valid BSTR and reads as the empty string.
#pragma once

#include <string>
#include <string_view>

#include "platform/ole/types.h"

namespace ole {

// Each answers a new BSTR that the caller frees with SysFreeString, or nullptr when memory is short.
// A null text gives nullptr from SysAllocString; the Len forms then give len zeroed units or bytes.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT len);
BSTR SysAllocStringByteLen(const char* bytes, UINT len);
// Takes ownership; nullptr is allowed.
void SysFreeString(BSTR bstr);
// Whole 16-bit units: the byte length halved, rounded down.
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);

// The text of a BSTR as 16-bit units, valid while the BSTR lives.
std::u16string_view BstrView(BSTR bstr);
// 8-bit text carried byte for byte, as the control hands its text to hosts.
BSTR BstrFromBytes(std::string_view bytes);
std::string BytesFromBstr(BSTR bstr);
// 8-bit Windows-1252 text converted to and from wide text.
BSTR BstrFromAnsi(std::string_view text);
std::string AnsiFromBstr(BSTR bstr);

}  // namespace ole
