// A small extension module for registration tests. Built in variants, each breaking one acceptance
// rule; the plain variant is accepted. It knows itself by its own file name, so that copies of it
// under other names count as modules of their own.
#include <dlfcn.h>
#include <strings.h>

#include <cstdint>
#include <cstring>
#include <string>

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

#if defined(MODULE_LONG_WORD)
constexpr char kWord[] = "\\abcdefghijklmnopqrs";  // 20 characters
#else
constexpr char kWord[] = "\\abcdefghijklmnopqr";  // 19 characters
#endif

// "libName.so" as the host asks for it: "Name.DLL".
std::string OwnName() {
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(&OwnName), &info);
    std::string path = info.dli_fname != nullptr ? info.dli_fname : "";
    path = path.substr(path.find_last_of('/') + 1);
    return path.substr(3, path.size() - 6) + ".DLL";
}

}  // namespace

#if !defined(MODULE_NO_CREATOR)
MODULE_EXPORT void* New_EXTOBJEX(void*, void*, const char*, std::int32_t) {
    return nullptr;
}
#endif

MODULE_EXPORT std::int32_t ITS_I(const char* fileName) {
    return fileName != nullptr && strcasecmp(fileName, OwnName().c_str()) == 0 ? 1 : 0;
}

MODULE_EXPORT std::int32_t GET_EXTOBJ_VERSION() {
#if defined(MODULE_OLD_VERSION)
    return 2;
#else
    return 3;
#endif
}

MODULE_EXPORT const char* GET_RTFOPER(const char** word) {
    *word = kWord;
    return kWord;
}
