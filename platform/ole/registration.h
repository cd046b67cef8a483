// What a server's DllRegisterServer and DllUnregisterServer write: its classes with their ProgIDs and
// the component categories they implement, as keys of the per-user registry (see registry.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/ole/unknown.h"

namespace ole {

// The absolute path of the loaded library that holds an address (a server passes one of its own).
std::string ModulePathOf(const void* address);

struct ControlClassRegistration {
    CLSID clsid;
    std::string progId;
    std::string typeName;
    std::string modulePath;  // absolute
    int toolboxBitmapId;
    bool insertable;
    DWORD miscStatus;
    GUID typeLibId;
    WORD major;
    WORD minor;
};

// Each answers S_OK, E_INVALIDARG for a module path that is not absolute or a ProgID that
// CLSIDFromProgID would refuse, or REGDB_E_WRITEREGDB when the registry cannot be written.
HRESULT RegisterControlClass(const ControlClassRegistration& entry);
HRESULT RegisterPropertyPageClass(REFCLSID clsid, std::string_view typeName, std::string_view modulePath);
// Removes the class's key and, when given, its ProgID's key unless the ProgID names another class.
HRESULT UnregisterClassEntries(REFCLSID clsid, std::string_view progId);

using CATID = GUID;
struct CATEGORYINFO {
    CATID catid;
    LCID lcid;
    OLECHAR szDescription[128];
};

inline constexpr CLSID CLSID_StdComponentCategoriesMgr{
    0x0002E005, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_ICatRegister{
    0x0002E012, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The component-category manager, made by CoCreateInstance(CLSID_StdComponentCategoriesMgr).
class ICatRegister : public IUnknown {
  public:
    // "Component Categories\{catid}", the description under the locale in hex ("409").
    virtual HRESULT RegisterCategories(ULONG count, CATEGORYINFO* infos) = 0;
    virtual HRESULT UnRegisterCategories(ULONG count, CATID* catids) = 0;
    // "CLSID\{clsid}\Implemented Categories\{catid}".
    virtual HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* catids) = 0;
    virtual HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* catids) = 0;

  protected:
    ~ICatRegister() = default;
};

// The manager object itself, for CoCreateInstance; a new reference owned by the caller.
IUnknown* NewComponentCategoriesManager();

}  // namespace ole
