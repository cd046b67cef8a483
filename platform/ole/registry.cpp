/*
 * Keeps registry keys and values in an INI file, building a new win::IniFile over kRegistryFile
 * for each call, so no state lives between calls. Reading checks that the entry exists first, so a
 * missing value gives none rather than an empty string. Writing refuses an empty key or name, and
 * deleting erases every section that is the key or lies below it.
 */
#include "platform/ole/registry.h"

#include "platform/win/codepage.h"
#include "platform/win/ini_file.h"

namespace ole {
namespace {

win::IniFile Registry() {
    return win::IniFile(kRegistryFile);
}

// Key "A\B" matches "a\b" and "A\B\C" but not "A\BC": the prefix compares without case and must
// end at the section's end or at a backslash.
bool IsSameOrBelow(std::string_view section, std::string_view key) {
    if (section.size() < key.size() || win::CompareNoCase(section.substr(0, key.size()), key) != 0)
        return false;
    return section.size() == key.size() || section[key.size()] == '\\';
}

}  // namespace

std::optional<std::string> RegistryValue(std::string_view key, std::string_view name) {
    const win::IniFile registry = Registry();
    if (!registry.ValueExists(key, name)) return std::nullopt;
    return registry.ReadString(key, name, "");
}

bool SetRegistryValue(std::string_view key, std::string_view name, std::string_view value) {
    if (key.empty() || name.empty()) return false;
    win::IniFile registry = Registry();
    return registry.WriteString(key, name, value);
}

bool RegistryKeyExists(std::string_view key) {
    return Registry().SectionExists(key);
}

bool DeleteRegistryKey(std::string_view key) {
    if (key.empty()) return false;
    win::IniFile registry = Registry();
    bool ok = true;
    for (const std::string& section : registry.ReadSections())
        if (IsSameOrBelow(section, key)) ok = registry.EraseSection(section) && ok;
    return ok;
}

}  // namespace ole
