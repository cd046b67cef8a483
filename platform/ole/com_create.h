// Making objects by class id or ProgID. The per-user registry names each class's server library by
// its absolute path; the library is loaded once (the same copy a program links, so its state exists
// once) and asked for the class's factory through its DllGetClassObject.
#pragma once

#include <string_view>

#include "platform/ole/class_factory.h"

namespace ole {

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC | CLSCTX_LOCAL_SERVER;

constexpr HRESULT CO_E_DLLNOTFOUND = HresultFromBits(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = HresultFromBits(0x800401F9);

// REGDB_E_CLASSNOTREG when the class has no server library in the registry (or only a relative
// path), CO_E_DLLNOTFOUND when the library cannot be loaded, CO_E_ERRORINDLL when it lacks
// DllGetClassObject; otherwise the library's own answer. Only in-process servers exist.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID iid, void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

// A ProgID is letters, digits, "_" and ".", at most 39 of them, and not one of the registry's root
// keys ("CLSID", "TypeLib", "Interface", "AppID"), so it can only name a ProgID key.
bool IsValidProgId(std::string_view text);
// CO_E_CLASSSTRING for text that is not a valid ProgID and for one that is not registered.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// A class id in braces, or else a ProgID.
HRESULT CLSIDFromProgIDOrString(LPCOLESTR text, CLSID* clsid);

}  // namespace ole
