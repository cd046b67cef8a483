// The per-user registry: "Registry.ini" in the Windows directory. A key is a section named by its
// path ("CLSID\{...}\InprocServer32"); its named values are the section's entries, and its default
// value is the entry "@". Key paths and value names compare without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ole {

inline constexpr char kRegistryFile[] = "Registry.ini";
inline constexpr char kDefaultValue[] = "@";

// None when the key or the value does not exist.
std::optional<std::string> RegistryValue(std::string_view key, std::string_view name = kDefaultValue);
// False when the file cannot be written or the path, name or value would not read back as given.
bool SetRegistryValue(std::string_view key, std::string_view name, std::string_view value);
bool RegistryKeyExists(std::string_view key);
// Deletes the key and every key below it; true also when there was nothing to delete.
bool DeleteRegistryKey(std::string_view key);

}  // namespace ole
