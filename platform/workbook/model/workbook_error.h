#pragma once
// Failures of workbook operations. The control turns them into OLE errors whose message the
// program compares with these exact texts.
#include <stdexcept>
#include <string>

namespace workbook {

inline constexpr const char* kNotFound = "Not Found";
inline constexpr const char* kOperationCanceled = "Operation canceled";
inline constexpr const char* kInvalidCellReference = "Invalid Cell Reference";
inline constexpr const char* kInvalidFormulaSyntax = "Invalid Formula Syntax";
inline constexpr const char* kLockedCells = "Locked cells cannot be changed";
inline constexpr const char* kInvalidSheetName = "Invalid Sheet Name";
inline constexpr const char* kInvalidName = "Invalid Name";
inline constexpr const char* kInvalidArgument = "Invalid Argument";
inline constexpr const char* kUnsupportedFileFormat = "Unsupported file format";

class WorkbookError : public std::runtime_error {
  public:
    explicit WorkbookError(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] inline void ThrowInvalidArgument() {
    throw WorkbookError(kInvalidArgument);
}
[[noreturn]] inline void ThrowSyntaxError() {
    throw WorkbookError(kInvalidFormulaSyntax);
}

}  // namespace workbook
