/*
 * Works out the profile directory from the environment, falling back step by step to the home
 * directory, and then makes sure it exists. An unset variable and an empty one count the same, so
 * each fallback is chosen on emptiness alone.
 */
#include "platform/win/windows_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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
    // Trailing slashes are dropped next, but a lone "/" is kept: "/cfg//" becomes "/cfg".
    std::string dir = ChosenWindowsDir();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // A failure to create the directory is ignored and the name is returned anyway, and a
    // directory that already exists is no error either.
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

}  // namespace win
