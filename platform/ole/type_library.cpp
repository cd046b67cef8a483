/*
 * Serves in-memory ITypeLib and ITypeInfo views over a server's static type tables, and records
 * those libraries in the registry. Each TypeLibrary builds one Info per type row, and each Info
 * reads its row through the library by index. While a TypeLibrary is alive it sits in a
 * process-wide list. LoadRegTypeLib reads a module path from the registry, loads that module so
 * its libraries get constructed, and then finds the library in that list. Reference counts are
 * constants, so every object lives exactly as long as the TypeLibrary that owns it.
 */
#include "platform/ole/type_library.h"

#include <algorithm>
#include <mutex>

#include "platform/ole/bstr.h"
#include "platform/ole/registry.h"
#include "platform/win/codepage.h"
#include "platform/win/modules.h"

namespace ole {
namespace {

// Allocated once and never destroyed, so the list still exists whenever a TypeLibrary destructor
// erases itself from it, even during static destruction at exit.
std::vector<TypeLibrary*>& LiveLibraries() {
    static auto* libraries = new std::vector<TypeLibrary*>;
    return *libraries;
}

// Linear search that returns the first library whose libid and exact major and minor version all
// match.
TypeLibrary* FindLiveLibrary(REFGUID libid, WORD major, WORD minor) {
    for (TypeLibrary* library : LiveLibraries())
        if (library->LibId() == libid && library->Major() == major && library->Minor() == minor)
            return library;
    return nullptr;
}

// A null name never matches; otherwise the UTF-16 name is converted to ANSI and compared without
// regard to case.
bool SameName(LPCOLESTR wanted, const char* name) {
    return wanted && win::CompareNoCase(win::WideToAnsi(wanted), name) == 0;
}

// Skips null outputs, so callers may ask for any subset of strings; the caller frees each string
// it receives.
void SetText(BSTR* out, const std::string& text) {
    if (out) *out = BstrFromAnsi(text);
}

// The version numbers are written in decimal, so major 2 and minor 10 give "TypeLib\" + the guid's
// text + "\2.10".
std::string VersionKey(REFGUID libid, WORD major, WORD minor) {
    return "TypeLib\\" + GuidToString(libid) + "\\" + std::to_string(major) + "." + std::to_string(minor);
}

}  // namespace

// The type info of one table row; it lives as long as its library.
class TypeLibrary::Info final : public ITypeInfo {
  public:
    Info(TypeLibrary& library, UINT index) : library_(library), index_(index) {}
    Info(const Info&) = delete;
    Info& operator=(const Info&) = delete;
    ~Info() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_ITypeInfo) return E_NOINTERFACE;
        *object = static_cast<ITypeInfo*>(this);
        return S_OK;
    }
    // Constant counts: an Info is deleted only by its library's destructor, never by Release.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    HRESULT GetGuid(GUID* guid) override {
        if (!guid) return E_POINTER;
        *guid = Desc().guid;
        return S_OK;
    }
    HRESULT GetTypeKind(TYPEKIND* kind) override {
        if (!kind) return E_POINTER;
        *kind = Desc().kind;
        return S_OK;
    }
    HRESULT GetMemberCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<UINT>(Desc().members.size());
        return S_OK;
    }
    HRESULT GetMemberId(UINT index, MEMBERID* id) override {
        if (!id) return E_POINTER;
        if (index >= Desc().members.size()) return TYPE_E_ELEMENTNOTFOUND;
        *id = Desc().members[index].id;
        return S_OK;
    }
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
    HRESULT GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) override;
    HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* helpContext, BSTR* helpFile) override;
    HRESULT GetVarValue(MEMBERID id, VARIANT* value) override {
        // The member is looked up before the null check, but a null value still returns E_POINTER;
        // a member of a non-enum type reports TYPE_E_ELEMENTNOTFOUND.
        const MemberDesc* member = Member(id);
        if (!value) return E_POINTER;
        if (!member || Desc().kind != TKIND_ENUM) return TYPE_E_ELEMENTNOTFOUND;
        VariantInit(value);
        value->vt = VT_I4;
        value->lVal = member->value;
        return S_OK;
    }
    HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) override {
        // The library is handed out without AddRef, since its counts are constant.
        if (lib) *lib = &library_;
        if (index) *index = index_;
        return S_OK;
    }

  private:
    // index_ stays valid because the constructor fixes types_ and nothing here changes it
    // afterwards.
    const TypeDesc& Desc() const { return library_.types_[index_]; }
    const MemberDesc* Member(MEMBERID id) const {
        for (const MemberDesc& member : Desc().members)
            if (member.id == id) return &member;
        return nullptr;
    }

    TypeLibrary& library_;
    UINT index_;
};

// Every id starts as MEMBERID_NIL, so each unmatched name reports NIL. When several members or
// parameters match a name, the last one wins. For example, names {"Move", "y"} on Move(x, y) give
// {Move's id, 1}. An unknown parameter still fills the other ids but returns DISP_E_UNKNOWNNAME.
HRESULT TypeLibrary::Info::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    std::fill(ids, ids + count, MEMBERID_NIL);
    const MemberDesc* found = nullptr;
    for (const MemberDesc& member : Desc().members)
        if (SameName(names[0], member.name)) found = &member;
    if (!found) return DISP_E_UNKNOWNNAME;
    ids[0] = found->id;
    HRESULT hr = S_OK;
    // A parameter's id is its position among the member's parameters.
    for (UINT i = 1; i < count; ++i) {
        for (std::size_t p = 0; p < found->params.size(); ++p)
            if (SameName(names[i], found->params[p].name)) ids[i] = static_cast<MEMBERID>(p);
        if (ids[i] == MEMBERID_NIL) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT TypeLibrary::Info::GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) {
    if (!names || !count) return E_POINTER;
    *count = 0;
    const MemberDesc* member = Member(id);
    if (!member) return TYPE_E_ELEMENTNOTFOUND;
    // An existing member with max 0 succeeds with *count 0.
    if (max == 0) return S_OK;
    names[(*count)++] = BstrFromAnsi(member->name);
    for (const ParamDesc& param : member->params) {
        // Stops at max. For example, a member with three parameters and max 2 yields its own name
        // and the first parameter's name, with *count 2.
        if (*count == max) break;
        names[(*count)++] = BstrFromAnsi(param.name);
    }
    return S_OK;
}

HRESULT TypeLibrary::Info::GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* helpContext,
                                            BSTR* helpFile) {
    const MemberDesc* member = id == MEMBERID_NIL ? nullptr : Member(id);
    if (id != MEMBERID_NIL && !member) return TYPE_E_ELEMENTNOTFOUND;
    SetText(name, member ? member->name : Desc().name);
    // Members carry no doc text, so they get an empty string; the help file is always the
    // library's.
    SetText(doc, member ? "" : Desc().doc);
    if (helpContext) *helpContext = 0;
    SetText(helpFile, library_.helpFile_);
    return S_OK;
}

TypeLibrary::TypeLibrary(REFGUID libid, const char* name, WORD major, WORD minor, const char* helpString,
                         const char* helpFile, std::vector<TypeDesc> types)
    : libid_(libid),
      name_(name),
      major_(major),
      minor_(minor),
      helpString_(helpString),
      helpFile_(helpFile),
      types_(std::move(types)) {
    // infos_ is parallel to types_, so GetTypeInfo and Find can use the same index for both.
    for (UINT i = 0; i < types_.size(); ++i) infos_.push_back(new Info(*this, i));
    // From this point LoadRegTypeLib can find this library.
    LiveLibraries().push_back(this);
}

// Removed from the list first, so FindLiveLibrary cannot return a library that is being destroyed.
TypeLibrary::~TypeLibrary() {
    std::erase(LiveLibraries(), this);
    for (Info* info : infos_) delete info;
}

// Returns the first row with this guid.
ITypeInfo* TypeLibrary::Find(REFGUID guid) {
    for (UINT i = 0; i < types_.size(); ++i)
        if (types_[i].guid == guid) return infos_[i];
    return nullptr;
}

HRESULT TypeLibrary::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_ITypeLib) return E_NOINTERFACE;
    *object = static_cast<ITypeLib*>(this);
    return S_OK;
}

UINT TypeLibrary::GetTypeInfoCount() {
    return static_cast<UINT>(types_.size());
}

HRESULT TypeLibrary::GetTypeInfo(UINT index, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = index < infos_.size() ? infos_[index] : nullptr;
    return *info ? S_OK : TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeLibrary::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = Find(guid);
    return *info ? S_OK : TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeLibrary::GetLibId(GUID* libid, WORD* major, WORD* minor) {
    if (libid) *libid = libid_;
    if (major) *major = major_;
    if (minor) *minor = minor_;
    return S_OK;
}

HRESULT TypeLibrary::GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* helpContext, BSTR* helpFile) {
    // Index -1 documents the library itself; any other valid index is passed to that type's own
    // GetDocumentation with MEMBERID_NIL.
    if (index == -1) {
        SetText(name, name_);
        SetText(doc, helpString_);
        if (helpContext) *helpContext = 0;
        SetText(helpFile, helpFile_);
        return S_OK;
    }
    if (index < 0 || static_cast<UINT>(index) >= infos_.size()) return TYPE_E_ELEMENTNOTFOUND;
    return infos_[static_cast<UINT>(index)]->GetDocumentation(MEMBERID_NIL, name, doc, helpContext, helpFile);
}

HRESULT RegisterTypeLib(const TypeLibrary& library, const std::string& modulePath,
                        const std::string& helpDir) {
    // Emptiness is checked before indexing; only a path starting with '/' is accepted.
    if (modulePath.empty() || modulePath[0] != '/') return TYPE_E_CANTLOADLIBRARY;
    const std::string key = VersionKey(library.LibId(), library.Major(), library.Minor());
    const std::string libid = GuidToString(library.LibId());
    // After the first failed write no further writes are attempted, and values already written are
    // not removed.
    bool ok = SetRegistryValue(key, kDefaultValue, library.HelpString());
    ok = ok && SetRegistryValue(key + "\\0\\linux", kDefaultValue, modulePath);
    ok = ok && SetRegistryValue(key + "\\HELPDIR", kDefaultValue, helpDir);
    for (const TypeDesc& type : library.Types()) {
        // Only interface and dispatch types get an Interface key; enums, records, modules and
        // coclasses get none.
        if (type.kind != TKIND_DISPATCH && type.kind != TKIND_INTERFACE) continue;
        const std::string interfaceKey = "Interface\\" + GuidToString(type.guid);
        ok = ok && SetRegistryValue(interfaceKey, kDefaultValue, type.name);
        ok = ok && SetRegistryValue(interfaceKey + "\\TypeLib", kDefaultValue, libid);
    }
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID) {
    const std::string key = VersionKey(libid, major, minor);
    if (!RegistryKeyExists(key)) return TYPE_E_LIBNOTREGISTERED;
    // Interface keys can be removed only when the library is live in this process, because their
    // guids come from its tables. Failures to delete them are ignored, and only deleting the
    // version key decides the result.
    if (TypeLibrary* library = FindLiveLibrary(libid, major, minor)) {
        for (const TypeDesc& type : library->Types())
            if (type.kind == TKIND_DISPATCH || type.kind == TKIND_INTERFACE)
                DeleteRegistryKey("Interface\\" + GuidToString(type.guid));
    }
    return DeleteRegistryKey(key) ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID, ITypeLib** library) {
    if (!library) return E_POINTER;
    *library = nullptr;
    // Reads the path that RegisterTypeLib wrote under the "0\linux" subkey of the version key.
    const std::optional<std::string> path = RegistryValue(VersionKey(libid, major, minor) + "\\0\\linux");
    if (!path) return TYPE_E_LIBNOTREGISTERED;
    // A live library is returned without loading anything. Otherwise an absolute path is loaded
    // and the list searched again, because loading the module constructs its library.
    TypeLibrary* found = FindLiveLibrary(libid, major, minor);
    // Loading the module makes its tables; it stays loaded as long as the process uses them.
    if (!found && !path->empty() && (*path)[0] == '/' && win::LoadLibrary(path->c_str()))
        found = FindLiveLibrary(libid, major, minor);
    if (!found) return TYPE_E_CANTLOADLIBRARY;
    *library = found;
    return S_OK;
}

HRESULT DispGetIDsOfNames(ITypeInfo* info, LPOLESTR* names, UINT count, DISPID* ids) {
    // A null info gives E_INVALIDARG; everything else is left to the type info's GetIDsOfNames.
    if (!info) return E_INVALIDARG;
    return info->GetIDsOfNames(names, count, ids);
}

}  // namespace ole
