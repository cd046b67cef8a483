#include "platform/win/modules.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/win/codepage.h"
#include "platform/win/paths.h"

namespace win {

namespace {

struct LoadedModule {
    std::string path;  // native
    int loads = 0;     // LoadLibrary calls not yet undone by FreeLibrary
};

// Every handle this layer has given out, so a foreign or stale handle is refused, not used.
struct ModuleRegistry {
    std::mutex mutex;
    std::unordered_map<void*, LoadedModule> modules;
};

ModuleRegistry& TheModules() {
    static ModuleRegistry* registry = new ModuleRegistry;
    return *registry;
}

HMODULE Handle(void* library) {
    return static_cast<HMODULE>(library);
}

std::string RealPath(const char* path) {
    char resolved[PATH_MAX];
    return realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

// The running program's file stays the same while it runs.
const std::string& ProgramPath() {
    static const std::string path = RealPath("/proc/self/exe");
    return path;
}

// A loaded object's name as the loader gave it, resolved once: resolving costs a system call per
// folder, and the objects are asked about each time a control or an embedded object is made.
std::string ResolvedObjectName(const char* name) {
    static std::mutex mutex;
    static auto* resolved = new std::unordered_map<std::string, std::string>;  // lives for the process
    std::lock_guard lock(mutex);
    const auto found = resolved->find(name);
    if (found != resolved->end()) return found->second;
    return resolved->emplace(name, RealPath(name)).first->second;
}

// The native path of the loaded object that holds `address`; empty when none does.
std::string ObjectPathOf(const void* address) {
    Dl_info info;
    link_map* map = nullptr;
    if (!address || !dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
        return {};
    // The running program's own entry has no name.
    if (!map->l_name || !*map->l_name) return ProgramPath();
    return ResolvedObjectName(map->l_name);
}

HMODULE Remember(void* library, const std::string& path, int loads) {
    ModuleRegistry& registry = TheModules();
    std::lock_guard lock(registry.mutex);
    LoadedModule& module = registry.modules[library];
    module.path = path;
    module.loads += loads;
    return Handle(library);
}

HMODULE ProgramHandle() {
    return Remember(dlopen(nullptr, RTLD_NOW), ProgramPath(), 0);
}

// A handle for a library that is loaded already, without adding to its load count.
HMODULE LoadedHandle(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) {
        dlerror();
        return nullptr;
    }
    dlclose(library);
    return Remember(library, path, 0);
}

HMODULE LoadPath(const std::string& path) {
    // The running program is loaded already: its own file gives its handle, as on Windows.
    if (RealPath(path.c_str()) == ProgramPath()) return Remember(dlopen(nullptr, RTLD_NOW), path, 1);
    struct stat info;
    void* library = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
                        ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)
                        : nullptr;
    if (!library) {
        dlerror();  // forget the loader's message: a missing module is not an error worth showing
        return nullptr;
    }
    return Remember(library, path, 1);
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && CompareNoCase(text.substr(text.size() - end.size()), end) == 0;
}

struct FoundObject {
    std::string_view wanted;
    std::string path;
};

int MatchLoadedObject(dl_phdr_info* info, std::size_t, void* data) {
    auto* found = static_cast<FoundObject*>(data);
    const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    if (path.empty() || CompareNoCase(name, found->wanted) != 0) return 0;
    found->path = std::string(path);
    return 1;
}

}  // namespace

std::string ModuleLibraryName(std::string_view moduleName) {
    if (EndsWithNoCase(moduleName, ".so")) return std::string(moduleName);
    if (EndsWithNoCase(moduleName, ".dll")) moduleName.remove_suffix(4);
    return "lib" + std::string(moduleName) + ".so";
}

HMODULE LoadLibraryBeside(LPCSTR fileName, const void* anchor) {
    if (!fileName || !*fileName) return nullptr;
    if (IsPathSeparator(fileName[0])) return LoadPath(ResolvePath(fileName));
    const std::string caller = ObjectPathOf(anchor);
    if (!IsBareFileName(fileName) || caller.empty()) return nullptr;
    const std::string folder(FolderOf(caller));
    return LoadPath(ResolvePathIn(folder, ModuleLibraryName(fileName)));
}

__attribute__((noinline)) HMODULE LoadLibrary(LPCSTR fileName) {
    return LoadLibraryBeside(fileName, __builtin_return_address(0));
}

BOOL FreeLibrary(HMODULE module) {
    ModuleRegistry& registry = TheModules();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.modules.find(module);
    if (it == registry.modules.end() || it->second.loads == 0) return FALSE;
    const std::string path = it->second.path;
    const bool lastLoad = --it->second.loads == 0;
    dlclose(module);
    // A module that stays loaded (linked by the program, say) keeps its handle for lookups.
    void* still = lastLoad ? dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD) : nullptr;
    if (still) {
        dlclose(still);
    } else if (lastLoad) {
        dlerror();
        registry.modules.erase(it);
    }
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    // Names only: a value below 0x10000 would be an ordinal.
    if (!procName || reinterpret_cast<std::uintptr_t>(procName) < 0x10000) return nullptr;
    void* library = nullptr;
    {
        ModuleRegistry& registry = TheModules();
        std::lock_guard lock(registry.mutex);
        if (registry.modules.count(module)) library = module;
    }
    if (!library) return nullptr;
    void* symbol = dlsym(library, procName);
    if (!symbol) {
        dlerror();
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size) {
    std::string path;
    if (!module) {
        path = ProgramPath();
    } else {
        ModuleRegistry& registry = TheModules();
        std::lock_guard lock(registry.mutex);
        const auto it = registry.modules.find(module);
        if (it == registry.modules.end()) return 0;
        path = it->second.path;
    }
    if (!buffer || size == 0) return size;
    const std::string ansi = NativeToAnsiPath(path);
    const DWORD count = static_cast<DWORD>(std::min<std::size_t>(ansi.size(), size - 1));
    std::memcpy(buffer, ansi.data(), count);
    buffer[count] = '\0';
    if (count < ansi.size()) return size;
    return count;
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
    if (!moduleName) return ProgramHandle();
    if (IsPathSeparator(moduleName[0])) return LoadedHandle(ResolvePath(moduleName));
    const std::string wanted = ModuleLibraryName(moduleName);
    FoundObject found{wanted, {}};
    if (!dl_iterate_phdr(MatchLoadedObject, &found)) return nullptr;
    return LoadedHandle(RealPath(found.path.c_str()));
}

HMODULE ModuleOfAddress(const void* address) {
    const std::string path = ObjectPathOf(address);
    if (path.empty()) return nullptr;
    return path == ProgramPath() ? ProgramHandle() : LoadedHandle(path);
}

}  // namespace win
