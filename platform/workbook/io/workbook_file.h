#pragma once
// Reading and writing workbook files. The type is told by the content, not the name. A read
// builds a new workbook, so a file that cannot be read leaves the open one as it was; a write
// goes to a temporary file that replaces the target only when it is complete.
#include <memory>
#include <string>
#include <string_view>

#include "platform/workbook/model/workbook.h"

namespace workbook {

// The control's file-type codes.
enum class FileType { Text = 3, Xls = 4, Vts = 5 };

// Throws "Unsupported file format" for a zip archive or other binary content.
FileType DetectFileType(std::string_view content);

struct LoadedWorkbook {
    std::unique_ptr<Workbook> book;
    FileType type = FileType::Vts;
};

// Throws "Cannot open file: <path>" or "Unsupported file format".
LoadedWorkbook ReadWorkbookFile(const std::string& path);

// Reads the file and, only when that succeeds, puts its workbook in place of `open`.
FileType LoadWorkbookFile(std::unique_ptr<Workbook>& open, const std::string& path);

// Throws "Cannot write file: <path>"; a type other than 3, 4 and 5 is "Invalid Argument".
void WriteWorkbookFile(const Workbook& book, const std::string& path, int type);

}  // namespace workbook
