/*
 * Registers extension modules from shared libraries in a fixed-size table, and creates extension
 * objects through them. Registration fails when the table is full. It reports an
 * already-registered name as success without loading, because a registered module's ITS_I claims
 * that name. In quiet mode it also needs the file to exist. It then loads the library, binds and
 * checks its entries, and adds the module's RTF word as a destination. Any refusal after loading
 * clears the row and unloads the library, and the count grows only on success. Objects are
 * requested from the newest module first.
 */
#include "control/ext_modules.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "engine/control_link.h"
#include "engine/error_box.h"
#include "engine/ext_object.h"
#include "engine/module_instance.h"
#include "platform/win/codepage.h"
#include "platform/win/modules.h"
#include "platform/win/paths.h"
#include "render/rtf_reader.h"

namespace {

constexpr char kOleModuleName[] = "Ryx32OLE.DLL";
constexpr std::int32_t kModuleInterfaceVersion = 3;

std::int32_t oleModuleState = 0;

// "/opt/x/libFoo.so" becomes "Foo.DLL", while "Foo.dll" is kept as it is. The suffix is compared
// without case and the prefix with case, and the name must be longer than "lib.so" to be changed.
std::string BareModuleName(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    std::string bare = slash == std::string::npos ? path : path.substr(slash + 1);
    // A module's own file test knows it by its Windows name: "libName.so" is "Name.DLL".
    constexpr std::string_view kPrefix = "lib";
    constexpr std::string_view kSuffix = ".so";
    if (bare.size() > kPrefix.size() + kSuffix.size() && bare.starts_with(kPrefix) &&
        win::CompareNoCase(std::string_view(bare).substr(bare.size() - kSuffix.size()), kSuffix) == 0)
        bare = bare.substr(kPrefix.size(), bare.size() - kPrefix.size() - kSuffix.size()) + ".DLL";
    return bare;
}

bool HasFolder(const char* path) {
    return std::strpbrk(path, "\\/") != nullptr;
}

// The file that a quiet registration must find before it loads anything.
bool ModuleFileExists(const char* path) {
    std::string file;
    if (HasFolder(path)) {
        file = win::ResolvePath(path);
    } else {
        // A path without a folder is looked for in the directory of the running module, under the
        // platform's library name for it.
        char own[4096] = "";
        win::GetModuleFileName(RyxInstance(), own, sizeof own);
        const std::string_view ownPath(own);
        file = win::ResolvePathIn(ownPath.substr(0, ownPath.find_last_of('/')), win::ModuleLibraryName(path));
    }
    struct stat info;
    // Only a regular file counts; a directory or a missing path answers false.
    return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool AlreadyRegistered(const ExtModuleRegistry& registry, const std::string& bareName) {
    for (int i = 0; i < registry.count; ++i) {
        const ExtModuleRow& row = registry.rows[i];
        // Each loaded module's ITS_I is asked about the bare name, and an answer of 1 means it is
        // that module.
        if (row.module != nullptr && row.itsI != nullptr && row.itsI(bareName.c_str()) == 1) return true;
    }
    return false;
}

template <typename Entry>
Entry BindEntry(win::HMODULE module, const char* name, const char* missingText, const char* path) {
    // A missing entry shows a box naming the path and yields null, which ends the acceptance.
    auto entry = reinterpret_cast<Entry>(win::GetProcAddress(module, name));
    if (entry == nullptr) ErrorBox(missingText, path, nullptr);
    return entry;
}

// Binds the entries into the row and checks the module's version and word: the word, or none
// after its box.
const char* AcceptModule(ExtModuleRow& row, const char* path) {
    row.newExtObjEx =
        BindEntry<NewExtObjExProc>(row.module, "New_EXTOBJEX", "No found New_EXTOBJEX in ", path);
    if (row.newExtObjEx == nullptr) return nullptr;
    row.itsI = BindEntry<ItsIEntry>(row.module, "ITS_I", "No found ITS_I in ", path);
    if (row.itsI == nullptr) return nullptr;
    const auto version = BindEntry<ExtObjVersionEntry>(row.module, "GET_EXTOBJ_VERSION",
                                                       "No found GET_EXTOBJ_VERSION in ", path);
    if (version == nullptr) return nullptr;
    // Only exactly version 3 is accepted; both older and newer modules are refused.
    if (version() != kModuleInterfaceVersion) {
        ErrorBox("This application requires an updated copy of ", path, nullptr);
        return nullptr;
    }
    const auto rtfOper = BindEntry<RtfOperEntry>(row.module, "GET_RTFOPER", "No found GET_RTFOPER in ", path);
    if (rtfOper == nullptr) return nullptr;
    const char* word = nullptr;
    rtfOper(&word);
    // A module that names no word cannot have its groups read.
    if (word == nullptr) {
        ErrorBox("TOO long RTF WORD: ", "", nullptr);
        return nullptr;
    }
    if (std::strlen(word) > kMaxModuleRtfWord) {
        ErrorBox((std::string("TOO long RTF WORD: ") + word).c_str(), nullptr, nullptr);
        return nullptr;
    }
    return word;
}

}  // namespace

ExtModuleRegistry& ExtModules() {
    static ExtModuleRegistry registry{};
    return registry;
}

int ExtModuleRegister(bool quiet, const char* path) {
    ExtModuleRegistry& registry = ExtModules();
    // A full table answers 1, with a box only when not quiet.
    if (registry.count >= kMaxExtModules) {
        if (!quiet) ErrorBox("Too many modules", nullptr, nullptr);
        return 1;
    }
    if (AlreadyRegistered(registry, BareModuleName(path))) {
        if (!quiet) ErrorBox("Module already registred", path, nullptr);
        // An already registered module answers 0, the success code, without being loaded again.
        return 0;
    }
    // In quiet mode a missing file fails with 1, without a box and before any load.
    if (quiet && !ModuleFileExists(path)) return 1;
    const win::HMODULE module = win::LoadLibraryBeside(path, reinterpret_cast<const void*>(&RyxInstance));
    if (module == nullptr) return 1;
    // The row at index count is filled before acceptance; since count rises only on success, a
    // refused row is reused by the next registration.
    ExtModuleRow& row = registry.rows[registry.count];
    row = ExtModuleRow{module, nullptr, nullptr};
    const char* word = AcceptModule(row, path);
    // A nonzero answer from RtfAddDestination is handled as a refusal, just like a missing word.
    if (word == nullptr || RtfAddDestination(word, row.newExtObjEx) != 0) {
        // A refused module is not kept loaded: nothing of it is bound anywhere.
        row = ExtModuleRow{};
        win::FreeLibrary(module);
        return 1;
    }
    ++registry.count;
    return 0;
}

void ExtModulesClear() {
    ExtModuleRegistry& registry = ExtModules();
    // Only the module field of each row is cleared; AlreadyRegistered and ExtObjectCreate skip
    // rows that have no module.
    for (int i = kMaxExtModules - 1; i >= 0; --i) registry.rows[i].module = nullptr;
    registry.count = 0;
}

void RegisterOleExtModule() {
    if (oleModuleState != 0) return;
    // 0 means not yet tried, -1 registered, and 1 failed. Both results are nonzero, so
    // registration is never attempted twice.
    oleModuleState = ExtModuleRegister(true, kOleModuleName) == 0 ? -1 : 1;
}

std::int32_t OleExtModuleState() {
    return oleModuleState;
}

ExtObject* ExtObjectCreate(win::HWND window, const char* name) {
    if (window == nullptr) return nullptr;
    const ExtModuleRegistry& registry = ExtModules();
    // The newest module is asked first, and the first non-null object wins; its position is set to
    // kExtObjectUnplaced.
    for (int i = registry.count - 1; i >= 0; --i) {
        const ExtModuleRow& row = registry.rows[i];
        if (row.module == nullptr) continue;
        ExtObject* object = row.newExtObjEx(RyxInstance(), window, name, kExtObjectVersion);
        if (object != nullptr) {
            object->x = kExtObjectUnplaced;
            object->y = kExtObjectUnplaced;
            return object;
        }
    }
    // The box also appears when no module is registered at all.
    ErrorBox("New Object Create ERROR", nullptr, nullptr);
    return nullptr;
}

int ExtObjectCreateFromString(CRyx32Ctrl* control, const char* text) {
    if (text == nullptr) return 1;
    ExtObject* object = ExtObjectCreate(CtrlWindow(control), text);
    if (object == nullptr) return 1;
    // A nonzero answer from Create counts as success, and the object is kept; otherwise the object
    // is destroyed with kExtObjectFree and 1 is returned.
    if (object->Create(text) != 0) return 0;
    object->Destroy(kExtObjectFree);
    return 1;
}
