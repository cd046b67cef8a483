// 128-bit class and interface identifiers, printed as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <compare>
#include <string>
#include <string_view>

#include "platform/ole/hresult.h"
#include "platform/ole/types.h"

namespace ole {

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
    // An order of its own, so ids can key sorted tables; it means nothing beyond that.
    friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};
inline constexpr CLSID CLSID_NULL{};

// Characters of the printed form, its braces included, without the terminating NUL.
constexpr int kGuidStringLength = 38;

// Reads exactly the braced form; hex digits in either case. Answers false for anything else.
bool GuidFromString(std::string_view text, GUID* guid);
// The braced form with upper-case hex digits.
std::string GuidToString(REFGUID guid);

// Writes the braced form and its NUL into text; answers the units written with the NUL (39), or 0
// when cchMax is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int cchMax);
// *text receives the braced form in task memory; the caller frees it with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
// Read the braced form; CO_E_CLASSSTRING for anything else, E_INVALIDARG without a destination.
// ProgIDs are not read here.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);

}  // namespace ole
