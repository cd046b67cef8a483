// The custom word list: a plain file of Windows-1252 text, one word a line. A bare file name lives
// in the Windows directory, beside the user's other settings; a name with a folder is taken as it
// stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spell {

// The native path of the custom word list that name stands for.
std::string CustomDictionaryPath(std::string_view name);

// The words of the file, in order, without blank lines or line ends; none when it is missing.
std::vector<std::string> ReadCustomWords(const std::string& nativePath);

// Writes the words, one a line with Windows line ends, replacing the file only once the new text
// is complete. False when it cannot be written.
bool WriteCustomWords(const std::string& nativePath, const std::vector<std::string>& words);

}  // namespace spell
