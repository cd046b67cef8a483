/*
 * Turns class ids and ProgIDs into objects. CoCreateInstance serves the platform's built-in
 * classes itself and otherwise goes through CoGetClassObject. That reads the class's
 * InprocServer32 path from the registry, loads the library once through a process-wide cache and
 * calls its DllGetClassObject for the factory. ProgIDs pass IsValidProgId before their CLSID key
 * is read.
 */
#include "platform/ole/com_create.h"

#include <cctype>
#include <map>
#include <string>

#include "platform/ole/bstr.h"
#include "platform/ole/registration.h"
#include "platform/ole/registry.h"
#include "platform/win/codepage.h"
#include "platform/win/modules.h"

namespace ole {
namespace {

// The server libraries loaded for classes, by path; each holds one load until it is freed as unused.
std::map<std::string, win::HMODULE>& ServerLibraries() {
    // Allocated once and never destroyed, so a loaded library stays loaded for the life of the
    // process.
    static auto* libraries = new std::map<std::string, win::HMODULE>;
    return *libraries;
}

std::string ClassKey(REFCLSID clsid) {
    return "CLSID\\" + GuidToString(clsid);
}

win::HMODULE ServerLibrary(const std::string& path) {
    auto& libraries = ServerLibraries();
    if (const auto it = libraries.find(path); it != libraries.end()) return it->second;
    win::HMODULE module = win::LoadLibrary(path.c_str());
    // A failed load is not cached, so the next call for the same path tries to load it again.
    if (module) libraries[path] = module;
    return module;
}

// Classes the platform serves itself, without a library.
IUnknown* NewBuiltInObject(REFCLSID clsid) {
    if (clsid == CLSID_StdComponentCategoriesMgr) return NewComponentCategoriesManager();
    return nullptr;
}

HRESULT QueryAndRelease(IUnknown* made, REFIID iid, void** object) {
    const HRESULT hr = made->QueryInterface(iid, object);
    made->Release();
    return hr;
}

}  // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // A context without the in-process server bit, such as CLSCTX_LOCAL_SERVER alone (0x4), finds
    // no class.
    if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
    const std::optional<std::string> path = RegistryValue(ClassKey(clsid) + "\\InprocServer32");
    // Servers are loaded by absolute path only, never looked for.
    if (!path || path->empty() || (*path)[0] != '/') return REGDB_E_CLASSNOTREG;
    win::HMODULE module = ServerLibrary(*path);
    if (!module) return CO_E_DLLNOTFOUND;
    auto getClassObject =
        reinterpret_cast<DllGetClassObjectProc>(win::GetProcAddress(module, "DllGetClassObject"));
    if (!getClassObject) return CO_E_ERRORINDLL;
    return getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IUnknown* builtIn = NewBuiltInObject(clsid))
        return outer ? (builtIn->Release(), CLASS_E_NOAGGREGATION) : QueryAndRelease(builtIn, iid, object);
    IClassFactory* factory = nullptr;
    HRESULT hr =
        CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(outer, iid, object);
    // The factory reference from CoGetClassObject is dropped whether or not CreateInstance
    // succeeded.
    factory->Release();
    return hr;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
    if (!progId || !clsid) return E_INVALIDARG;
    const std::string name = win::WideToAnsi(progId);
    // The name is checked before the registry is read, so a root key such as CLSID is never read
    // as a ProgID.
    if (!IsValidProgId(name)) return CO_E_CLASSSTRING;
    const std::optional<std::string> text = RegistryValue(name + "\\CLSID");
    if (!text || !GuidFromString(*text, clsid)) return CO_E_CLASSSTRING;
    return S_OK;
}

HRESULT CLSIDFromProgIDOrString(LPCOLESTR text, CLSID* clsid) {
    // Only a leading brace picks the class id form. Anything else, a null text included, goes to
    // CLSIDFromProgID, which answers E_INVALIDARG for null.
    if (text && text[0] == u'{') return CLSIDFromString(text, clsid);
    return CLSIDFromProgID(text, clsid);
}

bool IsValidProgId(std::string_view text) {
    constexpr std::size_t kMaxProgIdLength = 39;
    if (text.empty() || text.size() > kMaxProgIdLength) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
    // The registry's own root keys are no ProgIDs: unregistering one would wipe them.
    for (std::string_view root : {"CLSID", "TypeLib", "Interface", "AppID"})
        if (win::CompareNoCase(text, root) == 0) return false;
    return true;
}

}  // namespace ole
