// The system profile, "WIN.INI" in the Windows directory, read with the Windows rules: sections
// and keys compare without regard to case, and a null section or key lists the section or key
// names. The programs' own settings files go through IniFile.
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
DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
// One value of the system profile; the printer's entries come from the printer set-up.
std::optional<std::string> ProfileEntry(std::string_view section, std::string_view key);

}  // namespace win
