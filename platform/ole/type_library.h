// Type libraries as static tables. A server describes its interfaces, event interfaces, classes and
// enumerations in a TypeLibrary object that lives as long as the library that defines it; hosts read
// it through ITypeLib and ITypeInfo, enough to map names to dispatch numbers and back.
#pragma once

#include <string>
#include <vector>

#include "platform/ole/dispatch.h"

namespace ole {

class ITypeLib;

inline constexpr IID IID_ITypeInfo{
    0x00020401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_ITypeLib{
    0x00020402, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

enum TYPEKIND { TKIND_ENUM = 0, TKIND_RECORD, TKIND_MODULE, TKIND_INTERFACE, TKIND_DISPATCH, TKIND_COCLASS };

constexpr WORD INVOKE_FUNC = 1;
constexpr WORD INVOKE_PROPERTYGET = 2;
constexpr WORD INVOKE_PROPERTYPUT = 4;
constexpr MEMBERID MEMBERID_NIL = DISPID_UNKNOWN;

// The rows of the tables. Names are 8-bit text; a property readable and writable is one member with
// both invoke kinds.
struct ParamDesc {
    const char* name;
    VARTYPE vt;
};
struct MemberDesc {
    MEMBERID id;
    const char* name;
    WORD invokeKind;
    VARTYPE vt;  // the type of the value or result; VT_EMPTY for a method without one
    std::vector<ParamDesc> params = {};
    LONG value = 0;  // an enumeration member's value
};
struct TypeDesc {
    GUID guid;
    const char* name;
    TYPEKIND kind;
    std::vector<MemberDesc> members;
    const char* doc = "";
};

class ITypeInfo : public IUnknown {
  public:
    virtual HRESULT GetGuid(GUID* guid) = 0;
    virtual HRESULT GetTypeKind(TYPEKIND* kind) = 0;
    virtual HRESULT GetMemberCount(UINT* count) = 0;
    virtual HRESULT GetMemberId(UINT index, MEMBERID* id) = 0;
    // names[0] is the member, the others its parameters; DISP_E_UNKNOWNNAME with MEMBERID_NIL for
    // each name not found. Names compare without regard to case.
    virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
    // The member's name and then its parameters' names, at most max of them; the caller frees them.
    virtual HRESULT GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) = 0;
    // MEMBERID_NIL documents the type itself. Any output may be null; the caller frees the strings.
    virtual HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* helpContext,
                                     BSTR* helpFile) = 0;
    // An enumeration member's value as VT_I4.
    virtual HRESULT GetVarValue(MEMBERID id, VARIANT* value) = 0;
    virtual HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) = 0;

  protected:
    ~ITypeInfo() = default;
};

class ITypeLib : public IUnknown {
  public:
    virtual UINT GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
    // TYPE_E_ELEMENTNOTFOUND for a guid the library does not describe.
    virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) = 0;
    virtual HRESULT GetLibId(GUID* libid, WORD* major, WORD* minor) = 0;
    // Index -1 documents the library itself.
    virtual HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* helpContext,
                                     BSTR* helpFile) = 0;

  protected:
    ~ITypeLib() = default;
};

// One library's tables. It makes itself known to the process while it lives, so LoadRegTypeLib
// finds it once its module is loaded. Its references count nothing: it lives as long as its module.
class TypeLibrary final : public ITypeLib {
  public:
    TypeLibrary(REFGUID libid, const char* name, WORD major, WORD minor, const char* helpString,
                const char* helpFile, std::vector<TypeDesc> types);
    ~TypeLibrary();
    TypeLibrary(const TypeLibrary&) = delete;
    TypeLibrary& operator=(const TypeLibrary&) = delete;

    REFGUID LibId() const { return libid_; }
    const std::string& HelpString() const { return helpString_; }
    WORD Major() const { return major_; }
    WORD Minor() const { return minor_; }
    // The type info of a guid, not add-refed; null when it is not here.
    ITypeInfo* Find(REFGUID guid);
    const std::vector<TypeDesc>& Types() const { return types_; }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    UINT GetTypeInfoCount() override;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override;
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override;
    HRESULT GetLibId(GUID* libid, WORD* major, WORD* minor) override;
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* helpContext, BSTR* helpFile) override;

  private:
    class Info;

    GUID libid_;
    std::string name_;
    WORD major_;
    WORD minor_;
    std::string helpString_;
    std::string helpFile_;
    std::vector<TypeDesc> types_;
    std::vector<Info*> infos_;  // owned, one per type
};

// Registration under "TypeLib\{libid}\major.minor" with the module's absolute path and the help
// folder, and "Interface\{iid}" for each of its interfaces. TYPE_E_CANTLOADLIBRARY when the path is
// not absolute, REGDB_E_WRITEREGDB when the registry cannot be written.
HRESULT RegisterTypeLib(const TypeLibrary& library, const std::string& modulePath,
                        const std::string& helpDir);
HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid);
// The registered library: TYPE_E_LIBNOTREGISTERED when the registry has no entry for that version,
// TYPE_E_CANTLOADLIBRARY when its module cannot be loaded or does not hold the tables. The library
// lives as long as its module; *library needs no release but accepts one.
HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, ITypeLib** library);

// GetIDsOfNames of an IDispatch through its type info.
HRESULT DispGetIDsOfNames(ITypeInfo* info, LPOLESTR* names, UINT count, DISPID* ids);

}  // namespace ole
