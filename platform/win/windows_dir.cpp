#include "platform/win/windows_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/win/paths.h"

namespace win {

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeDir() {
    std::string home = EnvironmentValue("HOME");
    if (!home.empty()) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string("/tmp");
}

std::string ChosenWindowsDir() {
    std::string dir = EnvironmentValue("KELVOR_WINDOWS_DIR");
    if (!dir.empty()) return dir;
    const std::string config = EnvironmentValue("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (!config.empty() && config.front() == '/') return config + "/kelvor";
    return HomeDir() + "/.config/kelvor";
}

}  // namespace

std::string WindowsDir() {
    std::string dir = ChosenWindowsDir();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    const std::string dir = NativeToAnsiPath(WindowsDir());
    if (!buffer || size <= dir.size()) return static_cast<UINT>(dir.size() + 1);
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return static_cast<UINT>(dir.size());
}

}  // namespace win
