// The profile functions over INI files, with the Windows rules: a file name without a folder is
// in the Windows directory, sections and keys compare without regard to case, a null key deletes
// a section and a null value a key, and a null section or key lists the section or key names.
// The system profile is "WIN.INI" in the Windows directory. Every write replaces the file whole,
// so an interrupted write leaves the old file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace win {

// The native path of a profile file: a name that does not start at the root is taken inside the
// Windows directory; either way each component is resolved as ResolvePath does.
std::string ProfilePath(std::string_view fileName);

// Copies the value (blanks and one pair of quotes removed), or the default with its trailing
// blanks removed, and answers the number of characters copied. A null section lists the section
// names, a null key the section's keys, each ended by a NUL, the list by another. A value that
// does not fit is cut at size - 1 and answers size - 1; a list that does not fit is cut, closed
// by two NULs, and answers size - 2.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);
// The value's leading number (decimal, or hexadecimal after "0x"), 0 when it starts with none;
// the default when the key is missing.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// False when the file cannot be read or written, or the name or value would not read back as
// given (see IniText::SetValue). Null section, key and value together succeed: writes are never
// held back.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// The system profile. Every read of it goes through ProfileEntry.
std::optional<std::string> ProfileEntry(std::string_view section, std::string_view key);
DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

}  // namespace win
