#include "platform/win/profile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win/ini_text.h"
#include "platform/win/last_error.h"
#include "platform/win/paths.h"
#include "platform/win/printer_profile.h"
#include "platform/win/windows_dir.h"

namespace win {

namespace {

constexpr char kSystemProfile[] = "WIN.INI";

using Lookup = std::optional<std::string> (*)(std::string_view fileName, std::string_view section,
                                              std::string_view key);

std::optional<std::string> PrivateValue(std::string_view fileName, std::string_view section,
                                        std::string_view key) {
    IniText text;
    if (!text.Load(ProfilePath(fileName))) return std::nullopt;
    return text.Value(section, key);
}

std::optional<std::string> SystemValue(std::string_view, std::string_view section, std::string_view key) {
    return ProfileEntry(section, key);
}

DWORD CopyValue(std::string_view value, LPSTR buffer, DWORD size) {
    const DWORD count = static_cast<DWORD>(std::min<std::size_t>(value.size(), size - 1));
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return count;
}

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
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

std::string TrimmedDefault(LPCSTR defaultValue) {
    std::string text = defaultValue ? defaultValue : "";
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

DWORD ReadString(std::string_view fileName, LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                 DWORD size, Lookup lookup) {
    if (!buffer || size == 0) return 0;
    if (!section || !key) {
        IniText text;
        if (!text.Load(ProfilePath(fileName))) return CopyList({}, buffer, size);
        return CopyList(section ? text.KeyNames(section) : text.SectionNames(), buffer, size);
    }
    const std::optional<std::string> value = lookup(fileName, section, key);
    if (!value) SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyValue(value ? *value : TrimmedDefault(defaultValue), buffer, size);
}

// The number the value starts with, as a 32-bit pattern.
UINT LeadingNumber(std::string_view value) {
    const bool negative = !value.empty() && value.front() == '-';
    if (negative || (!value.empty() && value.front() == '+')) value.remove_prefix(1);
    unsigned base = 10;
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        base = 16;
        value.remove_prefix(2);
    }
    UINT number = 0;
    for (const char c : value) {
        const unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                               : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                               : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                                      : 99;
        if (digit >= base) break;
        number = number * base + digit;
    }
    return negative ? 0u - number : number;
}

UINT ReadInt(std::string_view fileName, LPCSTR section, LPCSTR key, INT defaultValue, Lookup lookup) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    const std::optional<std::string> value = lookup(fileName, section, key);
    return value ? LeadingNumber(*value) : static_cast<UINT>(defaultValue);
}

}  // namespace

std::string ProfilePath(std::string_view fileName) {
    if (!fileName.empty() && IsPathSeparator(fileName.front())) return ResolvePath(fileName);
    return ResolvePathIn(WindowsDir(), fileName);
}

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName) {
    return ReadString(fileName ? fileName : kSystemProfile, section, key, defaultValue, buffer, size,
                      PrivateValue);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    return ReadInt(fileName ? fileName : kSystemProfile, section, key, defaultValue, PrivateValue);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!fileName || !section) {
        if (fileName && !key && !value) return TRUE;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool done = UpdateIniFile(ProfilePath(fileName), [&](IniText& text) {
        if (!key) return text.DeleteSection(section) ? IniChange::Changed : IniChange::Unchanged;
        if (!value) return text.DeleteKey(section, key) ? IniChange::Changed : IniChange::Unchanged;
        return text.SetValue(section, key, value) ? IniChange::Changed : IniChange::Refused;
    });
    if (!done) SetLastError(ERROR_ACCESS_DENIED);
    return done ? TRUE : FALSE;
}

std::optional<std::string> ProfileEntry(std::string_view section, std::string_view key) {
    if (auto printer = PrinterProfileEntry(section, key)) return printer;
    return PrivateValue(kSystemProfile, section, key);
}

DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) {
    return ReadString(kSystemProfile, section, key, defaultValue, buffer, size, SystemValue);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue) {
    return ReadInt(kSystemProfile, section, key, defaultValue, SystemValue);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, kSystemProfile);
}

}  // namespace win
