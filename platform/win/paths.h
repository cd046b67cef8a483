// Paths as the system spells them, on a Linux file system. The system's paths are 8-bit
// Windows-1252 text, with `\` or `/` between components and any letter case; native paths are
// UTF-8. Every file the system opens goes through ResolvePath first.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace win {

constexpr UINT MAX_PATH = 260;

// The native path of the file that a system path names. Each component that does not exist as
// spelled is matched without regard to case among the entries of its folder; one that matches
// nothing (a file about to be created) is kept as given, and so is everything after it. A relative
// path stays relative to the working folder; a closing separator is kept.
std::string ResolvePath(std::string_view windowsPath);
// The same for a path in UTF-8, the text of the programs that keep one encoding inside (plansheet):
// names are taken as they are spelled, and matched without regard to ASCII case.
std::string ResolveUtf8Path(std::string_view utf8Path);
// The same for a path relative to a native folder that is known to exist as spelled.
std::string ResolvePathIn(std::string_view nativeFolder, std::string_view windowsRelative);

// A native path in the system's 8-bit text; characters that Windows-1252 lacks become '?', and
// bytes that are not UTF-8 are taken as they are.
std::string NativeToAnsiPath(std::string_view nativePath);
// The system's 8-bit text as a native (UTF-8) string, without resolving anything.
std::string AnsiToNativePath(std::string_view ansiPath);

// A system path as a message shows it to the user: the native path that it names, in the system's
// 8-bit text, with one kind of separator throughout.
std::string PathForMessage(std::string_view windowsPath);

bool IsPathSeparator(char c);
// True when the path has no folder part, as "Kelvor.INI" has.
bool IsBareFileName(std::string_view windowsPath);
// folder + name with exactly one separator between them; an empty folder leaves the name alone.
std::string JoinPath(std::string_view folder, std::string_view name);
// The folder part of a path with its closing separator ("" for a bare name).
std::string_view FolderOf(std::string_view path);

// The folder of the running program with its closing separator, in the system's 8-bit text.
std::string AppDir();
// The same folder as a native (UTF-8) path.
std::string NativeAppDir();

}  // namespace win
