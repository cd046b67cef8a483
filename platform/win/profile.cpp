/*
 * Answers the system profile WIN.INI, with the printer layer's "Device" entry checked before the
 * file. GetProfileString is the entry point: a full section and key go through ProfileEntry and
 * CopyValue, while a null section or key loads the file itself and returns a NUL-separated name
 * list through CopyList. The file is loaded afresh on every call.
 */
#include "platform/win/profile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win/ini_text.h"
#include "platform/win/paths.h"
#include "platform/win/printer_profile.h"
#include "platform/win/windows_dir.h"

namespace win {

namespace {

constexpr char kSystemProfile[] = "WIN.INI";

// A file that cannot be loaded reads as no value, so the caller falls back to the default.
std::optional<std::string> SystemProfileValue(std::string_view section, std::string_view key) {
    IniText text;
    if (!text.Load(ProfilePath(kSystemProfile))) return std::nullopt;
    return text.Value(section, key);
}

// Needs size of at least 1. Example: "Hello" into size 4 copies "Hel", writes the NUL at index 3
// and answers 3.
DWORD CopyValue(std::string_view value, LPSTR buffer, DWORD size) {
    const DWORD count = static_cast<DWORD>(std::min<std::size_t>(value.size(), size - 1));
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return count;
}

// Each name is followed by its NUL, and the final NUL is added on copy. Example: {"ab","c"} is
// "ab\0c\0" (6 bytes): size 7 answers 6; size 5 copies "ab\0" then two NULs and answers 3.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    std::string list;
    for (const std::string& name : names) list.append(name).push_back('\0');
    // An empty list is still closed by two NULs where they fit.
    if (list.empty() && size >= 2) buffer[1] = '\0';
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    // With room for at most one byte, only an empty string is written.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// Only trailing spaces and tabs go; leading blanks stay, and a null default reads as empty.
std::string TrimmedDefault(LPCSTR defaultValue) {
    std::string text = defaultValue ? defaultValue : "";
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

}  // namespace

std::string ProfilePath(std::string_view fileName) {
    if (!fileName.empty() && IsPathSeparator(fileName.front())) return ResolvePath(fileName);
    return ResolvePathIn(WindowsDir(), fileName);
}

std::optional<std::string> ProfileEntry(std::string_view section, std::string_view key) {
    if (auto printer = PrinterProfileEntry(section, key)) return printer;
    return SystemProfileValue(section, key);
}

DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) {
    // A zero-size buffer answers 0 without writing anything.
    if (!buffer || size == 0) return 0;
    if (!section || !key) {
        IniText text;
        // An unreadable file gives an empty list: two NULs where they fit.
        if (!text.Load(ProfilePath(kSystemProfile))) return CopyList({}, buffer, size);
        return CopyList(section ? text.KeyNames(section) : text.SectionNames(), buffer, size);
    }
    const std::optional<std::string> value = ProfileEntry(section, key);
    return CopyValue(value ? *value : TrimmedDefault(defaultValue), buffer, size);
}

}  // namespace win
