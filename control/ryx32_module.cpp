// The in-process server of the Ryx32 module: its class factories, its type library, and the four
// entry points by which hosts register it and make its objects.
#include <string>
#include <vector>

#include "control/ryx32_ctrl.h"
#include "control/ryx32_ids.h"
#include "control/ryx32_prop_page.h"
#include "engine/export.h"
#include "platform/ole/class_factory.h"
#include "platform/ole/com_create.h"
#include "platform/ole/registration.h"
#include "platform/ole/type_library.h"
#include "platform/win/application.h"

// Supplies the dispatch interface's members for the type library's first type.
std::vector<ole::MemberDesc> DRyx32Members();

namespace {

using ole::INVOKE_FUNC;
using ole::TypeDesc;

// By-reference variant types for event parameters, matching FireEvent, which hands every argument
// to the container by reference.
constexpr ole::VARTYPE kShortRef = ole::VT_I2 | ole::VT_BYREF;
constexpr ole::VARTYPE kLongRef = ole::VT_I4 | ole::VT_BYREF;
constexpr ole::VARTYPE kTextRef = ole::VT_BSTR | ole::VT_BYREF;
constexpr ole::VARTYPE kBoolRef = ole::VT_BOOL | ole::VT_BYREF;

// Interface ids that the library describes only by name here.
constexpr ole::GUID Enumeration(unsigned index) {
    // Only the first field varies, by the index, so each enumeration gets its own id. For example,
    // Enumeration(2) has the first field 0x6A3C2E62.
    return {0x6A3C2E60u + index, 0x91B4, 0x4D27, {0xA8, 0x5E, 0x3F, 0x60, 0x1C, 0x9D, 0x47, 0xB2}};
}

std::vector<ole::MemberDesc> EventMembers() {
    // Shared by MouseDown, MouseMove and MouseUp. These four parameters go by value and not by
    // reference.
    const std::vector<ole::ParamDesc> mouse = {
        {"Button", ole::VT_I2}, {"Shift", ole::VT_I2}, {"X", ole::VT_I4}, {"Y", ole::VT_I4}};
    // Dispids 1 to 13 are the control's own events, and their numbers must match the ids the
    // control fires, such as 9 to 11 for the print events. The negative ids are the stock events.
    return {
        {1,
         "RYXChange",
         INVOKE_FUNC,
         ole::VT_EMPTY,
         {{"ChangedMask", kLongRef}, {"Param1", kLongRef}, {"Param2", kLongRef}}},
        {2,
         "RYXError",
         INVOKE_FUNC,
         ole::VT_EMPTY,
         {{"RYXErrorCode", kShortRef}, {"RYXErrorMessage", kTextRef}}},
        {3, "RYXGet", INVOKE_FUNC, ole::VT_EMPTY, {{"Flag", kShortRef}, {"UserSTR", kTextRef}}},
        {4, "RYXPut", INVOKE_FUNC, ole::VT_EMPTY, {{"Flag", kShortRef}, {"UserSTR", kTextRef}}},
        {5, "RYXVScrollClick", INVOKE_FUNC, ole::VT_EMPTY, {{"ScrollVert", kLongRef}}},
        {6,
         "DropFile",
         INVOKE_FUNC,
         ole::VT_EMPTY,
         {{"X", kLongRef}, {"Y", kLongRef}, {"FName", kTextRef}, {"FIndex", kShortRef}}},
        {7,
         "DropFileStart",
         INVOKE_FUNC,
         ole::VT_EMPTY,
         {{"X", kLongRef}, {"Y", kLongRef}, {"FNumber", kShortRef}}},
        {8,
         "ExternOleAction",
         INVOKE_FUNC,
         ole::VT_EMPTY,
         {{"OleAction", kShortRef},
          {"OleServer", kTextRef},
          {"OleCTL", kLongRef},
          {"OleNumber", kLongRef},
          {"IntParam", kShortRef},
          {"LongParam", kLongRef},
          {"StrParam", kTextRef}}},
        {9,
         "PrintEndPage",
         INVOKE_FUNC,
         ole::VT_EMPTY,
         {{"PageNumber", kShortRef}, {"SkipEndPageFlag", kShortRef}}},
        {10,
         "PrintStartPage",
         INVOKE_FUNC,
         ole::VT_EMPTY,
         {{"PageNumber", kShortRef}, {"TopIndent", kLongRef}, {"LeftIndent", kLongRef}}},
        {11,
         "PrintThisPage",
         INVOKE_FUNC,
         ole::VT_EMPTY,
         {{"PageNumber", kShortRef}, {"DialogString", kTextRef}, {"SkipPageFlag", kShortRef}}},
        {12, "RYXHScrollClick", INVOKE_FUNC, ole::VT_EMPTY, {{"ScrollHorz", kLongRef}}},
        {13,
         "TagProtectionFault",
         INVOKE_FUNC,
         ole::VT_EMPTY,
         {{"Operation", ole::VT_I2}, {"HTag", ole::VT_I4}, {"NTag", ole::VT_I4}, {"Allow", kBoolRef}}},
        {-600, "Click", INVOKE_FUNC, ole::VT_EMPTY},
        {-601, "DblClick", INVOKE_FUNC, ole::VT_EMPTY},
        {-602, "KeyDown", INVOKE_FUNC, ole::VT_EMPTY, {{"KeyCode", kShortRef}, {"Shift", ole::VT_I2}}},
        {-603, "KeyPress", INVOKE_FUNC, ole::VT_EMPTY, {{"KeyAscii", kShortRef}}},
        {-604, "KeyUp", INVOKE_FUNC, ole::VT_EMPTY, {{"KeyCode", kShortRef}, {"Shift", ole::VT_I2}}},
        {-605, "MouseDown", INVOKE_FUNC, ole::VT_EMPTY, mouse},
        {-606, "MouseMove", INVOKE_FUNC, ole::VT_EMPTY, mouse},
        {-607, "MouseUp", INVOKE_FUNC, ole::VT_EMPTY, mouse},
    };
}

// An enumeration whose members count up from 0.
TypeDesc CountingEnum(unsigned index, const char* name, std::vector<const char*> names) {
    TypeDesc type{Enumeration(index), name, ole::TKIND_ENUM, {}};
    ole::LONG value = 0;
    // Values are given in list order from 0. For example, enumAlignment gives Lft 0, Rght 1,
    // Centered 2 and Justified 3.
    for (const char* member : names)
        type.members.push_back({ole::MEMBERID_NIL, member, 0, ole::VT_I4, {}, value++});
    return type;
}

std::vector<TypeDesc> Types() {
    // Fifteen names, so enumMousePointer runs from MP0 at 0 to MP14 at 14.
    std::vector<const char*> pointers;
    static const char* const kPointerNames[] = {"MP0", "MP1", "MP2",  "MP3",  "MP4",  "MP5",  "MP6", "MP7",
                                                "MP8", "MP9", "MP10", "MP11", "MP12", "MP13", "MP14"};
    pointers.assign(std::begin(kPointerNames), std::end(kPointerNames));
    // The dispatch interface, the event interface and the coclass come first, then the
    // enumerations with indexes 0 to 8 in order.
    return {
        TypeDesc{IID_DRyx32, "_DRyx32", ole::TKIND_DISPATCH, DRyx32Members(),
                 "Dispatch interface for Ryx32 Control"},
        TypeDesc{IID_DRyx32Events, "_DRyx32Events", ole::TKIND_DISPATCH, EventMembers(),
                 "Event interface for Ryx32 Control"},
        TypeDesc{CLSID_Ryx32, "Ryx32", ole::TKIND_COCLASS, {}, "Ryx32 Control"},
        CountingEnum(0, "enumObjectRefresh", {"ORNone", "ORAuto"}),
        CountingEnum(1, "enumSHStyles", {"SHAuto", "SHInvisible", "SHVisible"}),
        CountingEnum(2, "enumBackStyle", {"Transparent", "Opaque"}),
        CountingEnum(3, "enumDropFileMode", {"NoDrop", "DropEvent"}),
        CountingEnum(4, "enumFontFamily", {"DontCare", "Roman", "Swiss", "Modern", "Script", "Decor"}),
        CountingEnum(5, "enumAlignment", {"Lft", "Rght", "Centered", "Justified"}),
        CountingEnum(6, "enumMousePointer", pointers),
        CountingEnum(7, "enumMousePointerLTD", {"MP0", "MP1", "MP2", "MP3"}),
        CountingEnum(8, "enumDataType", {"DT0", "DT1", "DT2", "DT3", "DT4"}),
    };
}

std::string ThisModule() {
    // The address of a function inside this module locates the module itself, so registration
    // records this library's path and not the host program's.
    return ole::ModulePathOf(reinterpret_cast<const void*>(&ThisModule));
}

// The two categories the control implements: safe for scripting and for initialising.
ole::HRESULT UpdateCategories(bool add) {
    ole::ICatRegister* categories = nullptr;
    ole::HRESULT hr =
        ole::CoCreateInstance(ole::CLSID_StdComponentCategoriesMgr, nullptr, ole::CLSCTX_INPROC_SERVER,
                              ole::IID_ICatRegister, reinterpret_cast<void**>(&categories));
    // If the category manager cannot be created, its HRESULT is answered and nothing is
    // registered.
    if (ole::FAILED(hr)) return hr;
    ole::CATID ids[] = {CATID_SafeForScripting, CATID_SafeForInitializing};
    if (add) {
        const std::u16string texts[] = {u"Controls that are safely scriptable",
                                        u"Controls safely initializable from persistent data"};
        ole::CATEGORYINFO infos[2]{};
        for (int i = 0; i < 2; ++i) {
            infos[i].catid = ids[i];
            // Both descriptions are registered under locale 0x409 (US English).
            infos[i].lcid = 0x409;
            // The array is zero-initialised and copy writes at most 127 characters with no
            // terminator, so the description stays terminated.
            texts[i].copy(infos[i].szDescription, 127);
        }
        hr = categories->RegisterCategories(2, infos);
        // The class is marked with the categories only after they have been registered.
        if (ole::SUCCEEDED(hr)) hr = categories->RegisterClassImplCategories(CLSID_Ryx32, 2, ids);
    } else {
        hr = categories->UnRegisterClassImplCategories(CLSID_Ryx32, 2, ids);
    }
    // The manager is released on every path after it was created.
    categories->Release();
    return hr;
}

}  // namespace

ole::TypeLibrary& Ryx32TypeLibrary() {
    // A function-local static is built once on first use, and Types() is evaluated then.
    static ole::TypeLibrary library(LIBID_Ryx32Lib, "Ryx32Lib", 1, 0, "Ryx32 OLE Control module", "RYX4.HLP",
                                    Types());
    return library;
}

ole::ServerModule& Ryx32Module() {
    // Each factory makes one object. The control is cast through IDispatch, so its IUnknown comes
    // from one base, and the maker's single reference goes to the caller.
    static ole::ServerModule module(
        {{CLSID_Ryx32,
          [] { return static_cast<ole::IUnknown*>(static_cast<ole::IDispatch*>(new CRyx32Ctrl)); }},
         {CLSID_Ryx32PropPage, [] { return NewRyx32PropPage(); }}});
    return module;
}

// Every control starts here; a host without a toolkit application of its own gets one.
RYX_EXPORT ole::HRESULT DllGetClassObject(ole::REFCLSID clsid, ole::REFIID iid, void** object) {
    // An application object is ensured before any class object is handed out.
    win::EnsureApplication();
    return Ryx32Module().GetClassObject(clsid, iid, object);
}

RYX_EXPORT ole::HRESULT DllCanUnloadNow() {
    return Ryx32Module().CanUnloadNow();
}

RYX_EXPORT ole::HRESULT DllRegisterServer() {
    const std::string path = ThisModule();
    // A type-library failure answers SELFREG_E_TYPELIB before any class is registered.
    if (ole::FAILED(ole::RegisterTypeLib(Ryx32TypeLibrary(), path, "/"))) return ole::SELFREG_E_TYPELIB;
    const ole::ControlClassRegistration entry{CLSID_Ryx32, kRyx32ProgId,     kRyx32TypeName, path, 1,
                                              false,       kRyx32MiscStatus, LIBID_Ryx32Lib, 1,    0};
    if (ole::FAILED(ole::RegisterControlClass(entry)) ||
        ole::FAILED(ole::RegisterPropertyPageClass(CLSID_Ryx32PropPage, kRyx32PageTypeName, path)))
        return ole::SELFREG_E_CLASS;
    // The categories' result does not change the answer, which is S_OK once the classes are
    // registered.
    UpdateCategories(true);
    return ole::S_OK;
}

RYX_EXPORT ole::HRESULT DllUnregisterServer() {
    // Undoes registration in the same order: first the type library, then both classes, with the
    // property page under an empty ProgID, then the categories.
    if (ole::FAILED(ole::UnRegisterTypeLib(LIBID_Ryx32Lib, 1, 0, 0))) return ole::SELFREG_E_TYPELIB;
    if (ole::FAILED(ole::UnregisterClassEntries(CLSID_Ryx32, kRyx32ProgId)) ||
        ole::FAILED(ole::UnregisterClassEntries(CLSID_Ryx32PropPage, "")))
        return ole::SELFREG_E_CLASS;
    UpdateCategories(false);
    return ole::S_OK;
}
