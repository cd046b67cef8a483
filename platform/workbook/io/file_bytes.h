#pragma once
// Whole-file reads and all-or-nothing writes.
#include <string>
#include <string_view>

namespace workbook {

inline constexpr const char* kCannotOpenFile = "Cannot open file: ";
inline constexpr const char* kCannotWriteFile = "Cannot write file: ";

// The file's bytes; throws "Cannot open file: <path>".
std::string ReadFileBytes(const std::string& path);

// Writes a temporary file beside the target and renames it over the target, so that a failed
// write leaves the old file whole. Throws "Cannot write file: <path>".
void WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace workbook
