/*
 * Writes and removes the registry keys that make an in-process server's classes known. These are
 * the CLSID key with its module path and apartment threading, the extra entries of a control, and
 * the ProgID key that points back to the class. A component-category manager object writes
 * category descriptions and the per-class Implemented Categories keys. Each operation answers S_OK
 * or REGDB_E_WRITEREGDB.
 */
#include "platform/ole/registration.h"

#include <cstdio>
#include <string>

#include "platform/ole/com_create.h"
#include "platform/ole/registry.h"
#include "platform/ole/simple_object.h"
#include "platform/win/codepage.h"
#include "platform/win/modules.h"

namespace ole {
namespace {

// One less than the 128-character description field, so a missing terminator is never read past.
constexpr std::size_t kMaxDescription = 127;

std::string ClassKey(REFCLSID clsid) {
    return "CLSID\\" + GuidToString(clsid);
}

bool IsAbsolute(std::string_view path) {
    // Only a path starting with '/' counts as absolute.
    return !path.empty() && path[0] == '/';
}

HRESULT Written(bool ok) {
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

bool WriteClassBasics(REFCLSID clsid, std::string_view typeName, std::string_view modulePath) {
    const std::string key = ClassKey(clsid);
    // The && chain stops at the first failed write, leaving the keys already written in place.
    return SetRegistryValue(key, kDefaultValue, typeName) &&
           SetRegistryValue(key + "\\InprocServer32", kDefaultValue, modulePath) &&
           SetRegistryValue(key + "\\InprocServer32", "ThreadingModel", "Apartment");
}

class ComponentCategoriesManager final : public SimpleObject<ICatRegister, IID_ICatRegister> {
  public:
    ComponentCategoriesManager() = default;

    HRESULT RegisterCategories(ULONG count, CATEGORYINFO* infos) override {
        if (count && !infos) return E_POINTER;
        bool ok = true;
        for (ULONG i = 0; i < count; ++i) {
            std::u16string description(infos[i].szDescription, Length(infos[i].szDescription));
            char locale[16];
            // The locale becomes lowercase hex without leading zeros: lcid 0x409 gives "409".
            std::snprintf(locale, sizeof locale, "%x", static_cast<unsigned>(infos[i].lcid));
            // The write comes before && ok, so every entry is still tried after one fails.
            ok = SetRegistryValue(CategoryKey(infos[i].catid), locale, win::WideToAnsi(description)) && ok;
        }
        return Written(ok);
    }
    HRESULT UnRegisterCategories(ULONG count, CATID* catids) override {
        if (count && !catids) return E_POINTER;
        bool ok = true;
        for (ULONG i = 0; i < count; ++i) ok = DeleteRegistryKey(CategoryKey(catids[i])) && ok;
        return Written(ok);
    }
    HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* catids) override {
        if (count && !catids) return E_POINTER;
        bool ok = true;
        for (ULONG i = 0; i < count; ++i)
            ok = SetRegistryValue(ImplKey(clsid, catids[i]), kDefaultValue, "") && ok;
        return Written(ok);
    }
    HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* catids) override {
        if (count && !catids) return E_POINTER;
        bool ok = true;
        for (ULONG i = 0; i < count; ++i) ok = DeleteRegistryKey(ImplKey(clsid, catids[i])) && ok;
        return Written(ok);
    }

  private:
    ~ComponentCategoriesManager() override = default;

    // Descriptions longer than the field are cut; the field need not be NUL-ended.
    static std::size_t Length(const OLECHAR* text) {
        std::size_t n = 0;
        while (n < kMaxDescription && text[n]) ++n;
        return n;
    }
    static std::string CategoryKey(REFGUID catid) { return "Component Categories\\" + GuidToString(catid); }
    static std::string ImplKey(REFCLSID clsid, REFGUID catid) {
        return ClassKey(clsid) + "\\Implemented Categories\\" + GuidToString(catid);
    }
};

}  // namespace

std::string ModulePathOf(const void* address) {
    char path[4096];
    const win::DWORD length = win::GetModuleFileName(win::ModuleOfAddress(address), path, sizeof path);
    // A length that fills the whole buffer is taken as cut short, and gives an empty string like a
    // failure does.
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

HRESULT RegisterControlClass(const ControlClassRegistration& entry) {
    // Checked before anything is written, so a refused entry leaves the registry untouched.
    if (!IsAbsolute(entry.modulePath) || !IsValidProgId(entry.progId)) return E_INVALIDARG;
    const std::string key = ClassKey(entry.clsid);
    const std::string clsid = GuidToString(entry.clsid);
    // Major 1 and minor 0 give "1.0".
    const std::string version = std::to_string(entry.major) + "." + std::to_string(entry.minor);
    bool ok = WriteClassBasics(entry.clsid, entry.typeName, entry.modulePath);
    ok = ok && SetRegistryValue(key + "\\ProgID", kDefaultValue, entry.progId);
    ok = ok && SetRegistryValue(key + "\\Control", kDefaultValue, "");
    ok = ok && SetRegistryValue(key + "\\MiscStatus", kDefaultValue, "0");
    ok = ok && SetRegistryValue(key + "\\MiscStatus\\1", kDefaultValue, std::to_string(entry.miscStatus));
    ok = ok && SetRegistryValue(key + "\\ToolboxBitmap32", kDefaultValue,
                                entry.modulePath + ", " + std::to_string(entry.toolboxBitmapId));
    ok = ok && SetRegistryValue(key + "\\TypeLib", kDefaultValue, GuidToString(entry.typeLibId));
    ok = ok && SetRegistryValue(key + "\\Version", kDefaultValue, version);
    // The Insertable key is written only when flagged.
    if (entry.insertable) ok = ok && SetRegistryValue(key + "\\Insertable", kDefaultValue, "");
    ok = ok && SetRegistryValue(entry.progId, kDefaultValue, entry.typeName);
    // The ProgID's CLSID value is what UnregisterClassEntries compares before deleting the ProgID.
    ok = ok && SetRegistryValue(entry.progId + "\\CLSID", kDefaultValue, clsid);
    return Written(ok);
}

HRESULT RegisterPropertyPageClass(REFCLSID clsid, std::string_view typeName, std::string_view modulePath) {
    if (!IsAbsolute(modulePath)) return E_INVALIDARG;
    return Written(WriteClassBasics(clsid, typeName, modulePath));
}

HRESULT UnregisterClassEntries(REFCLSID clsid, std::string_view progId) {
    // The class key is deleted before the ProgID is checked.
    bool ok = DeleteRegistryKey(ClassKey(clsid));
    if (!progId.empty()) {
        if (!IsValidProgId(progId)) return E_INVALIDARG;
        // A ProgID that another class has taken since stays with that class.
        const std::optional<std::string> owner = RegistryValue(std::string(progId) + "\\CLSID");
        // A ProgID with no CLSID value is deleted as well.
        if (!owner || *owner == GuidToString(clsid)) ok = DeleteRegistryKey(progId) && ok;
    }
    return Written(ok);
}

IUnknown* NewComponentCategoriesManager() {
    return new ComponentCategoriesManager;
}

}  // namespace ole
