// Texts read from the settings file. The program keeps one text encoding, UTF-8, and writes its
// settings that way; a value that is not UTF-8 was written in Windows-1252 (by the Windows programs
// or by hand) and is read as that.
#pragma once

#include <string>

namespace sheet {

std::string SettingsText(std::string bytes);

}  // namespace sheet
