// The module's exports: what the control binds by name, the chaining behind an older host, and the
// metafile callback of printing.
#include "picture/exports.h"

#include <strings.h>
#include <cstring>

#include "picture/module.h"
#include "picture/picture_object.h"
#include "platform/win/modules.h"

using namespace win;

namespace {

constexpr int kInterfaceVersion = 3;
constexpr DWORD kMaxHostName = 250;

// The chained older module, and whether New_EXTOBJ may pass foreign names on to it.
HMODULE olderModule = nullptr;
NewExtObjProc olderNewExtObj = nullptr;
ItsIProc olderItsI = nullptr;
bool chaining = true;
bool resolverBoxShown = false;
bool actionBoxShown = false;

// Names the host module by its file name in the box; the name stays empty when GetModuleFileName
// fails, because the buffer starts out empty.
void ShowMissingEntry(const char* line, HMODULE host) {
    char name[kMaxHostName + 1] = "";
    GetModuleFileName(host, name, sizeof name);
    ShowErrorBox(line, name, nullptr);
}

template <typename Proc>
Proc Bind(HMODULE module, const char* name) {
    return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

}  // namespace

// Each export except WEP and EnumMetaFileProc calls ModuleEntry before doing anything else.
std::int32_t GET_EXTOBJ_VERSION() {
    ModuleEntry();
    return kInterfaceVersion;
}

const char* GET_RTFOPER(const char** word) {
    ModuleEntry();
    if (word) *word = kRtfWord;
    return kRtfWord;
}

// Claims a file name only when it matches kModuleFileName in full, ignoring case; otherwise it
// gives the chained older module's answer, or 0 when none is chained.
std::int32_t ITS_I(const char* fileName) {
    ModuleEntry();
    if (fileName && std::strlen(fileName) == std::strlen(kModuleFileName) &&
        strcasecmp(fileName, kModuleFileName) == 0)
        return 1;
    return olderItsI ? olderItsI(fileName) : 0;
}

ExtObject* New_EXTOBJEX(HMODULE host, HWND window, const char* name, std::int32_t version) {
    ModuleEntry();
    // The host's resolver is swapped in only for the New_EXTOBJ call, and the previous one is put
    // back afterwards, so the module-wide resolver set by SET_OLDCREATOR stays unchanged. Turning
    // chaining off makes a foreign name give null rather than an object of the older module.
    const auto resolver = Bind<RyxGetHwndControlProc>(host, "RYX_GETHWNDCONTROL");
    if (!resolver) {
        if (!resolverBoxShown) ShowMissingEntry("No found RYX_GETHWNDCONTROL in", host);
        resolverBoxShown = true;
        return nullptr;
    }
    const RyxGetHwndControlProc before = SetControlResolver(resolver);
    chaining = false;
    ExtObject* object = New_EXTOBJ(window, name, version);
    chaining = true;
    SetControlResolver(before);
    if (!object) return nullptr;
    const auto action = Bind<RyxExternOleActionProc>(host, "RYX_EXTERNOLEACTION");
    // A missing action entry does not stop the picture: it is kept with a null actionEntry, and
    // the box is shown once for the module's life.
    if (!action && !actionBoxShown) {
        actionBoxShown = true;
        ShowMissingEntry("No found RYX_EXTERNOLEACTION in", host);
    }
    // With chaining off, New_EXTOBJ made one of our own pictures.
    static_cast<PictureObject*>(object)->actionEntry = action;
    return object;
}

ExtObject* New_EXTOBJ(HWND window, const char* name, std::int32_t version) {
    ModuleEntry();
    // Nothing is made before the module has an instance, without a window, or for any interface
    // version but kInterfaceVersion.
    if (!GetModuleInstance() || !window || version != kInterfaceVersion) return nullptr;
    // A null name counts as this module's type; a name is compared only over its first
    // kTypeNameLength characters, ignoring case, so any suffix is accepted.
    if (name && strncasecmp(name, kTypeName, kTypeNameLength) != 0) {
        return chaining && olderNewExtObj ? olderNewExtObj(window, name, kInterfaceVersion) : nullptr;
    }
    void* control = GetControlFromWindow(window);
    if (!control) return nullptr;
    auto* picture = new PictureObject(name);
    picture->window = window;
    picture->control = control;
    return picture;
}

std::int32_t SET_OLDCREATOR(HMODULE host, HMODULE older, const char** word) {
    ModuleEntry();
    // Both control entries are set module-wide even when missing, in which case null is stored
    // after the box.
    const auto action = Bind<RyxExternOleActionProc>(host, "RYX_EXTERNOLEACTION");
    if (!action) ShowErrorBox("No found RYX_EXTERNOLEACTION in", "RYX40h", nullptr);
    SetActionEntry(action);
    const auto resolver = Bind<RyxGetHwndControlProc>(host, "RYX_GETHWNDCONTROL");
    if (!resolver) ShowErrorBox("No found RYX_GETHWNDCONTROL in", "RYX40h", nullptr);
    SetControlResolver(resolver);
    // The older module's entries are bound only when a module is given; WEP frees whatever module
    // is stored here.
    if (older) {
        olderNewExtObj = Bind<NewExtObjProc>(older, "New_EXTOBJ");
        olderItsI = Bind<ItsIProc>(older, "ITS_I");
    }
    olderModule = older;
    if (word) *word = kRtfWord;
    return 1;
}

std::int32_t OCXVBX_CALLABLE(std::int32_t kind) {
    ModuleEntry();
    // Answers 1 only for kind 2.
    return kind == 2 ? 1 : 0;
}

// Frees the module state and then the chained older module, and forgets its entries so that ITS_I
// and New_EXTOBJ stop forwarding.
std::int32_t WEP(std::int32_t) {
    DestroyModuleState();
    if (olderModule) FreeLibrary(olderModule);
    olderModule = nullptr;
    olderNewExtObj = nullptr;
    olderItsI = nullptr;
    return 1;
}

std::int32_t EnumMetaFileProc(HDC dc, HANDLETABLE* table, METARECORD* record, std::int32_t objects, LPARAM) {
    // Returning 1 keeps the enumeration going, so every record of the metafile is played.
    PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    return 1;
}
