#pragma once
// Excel 97-2003 workbooks (.XLS, file type 4): the "Workbook" stream of a compound file, in BIFF8
// records. Charts, pictures, comments, merged cells, conditional formats and macros of a read file
// are dropped.
#include <memory>
#include <string>
#include <string_view>

#include "platform/workbook/model/workbook.h"

namespace workbook {

// The compound-file signature that opens every .XLS file.
inline constexpr std::string_view kCompoundFileSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};

// Throws WorkbookError "Unsupported file format" for anything that is not a well-formed BIFF8
// workbook. Formulas that this workbook cannot hold keep the value the file stored for them.
std::unique_ptr<Workbook> ReadXls(std::string_view content);

// The file's bytes. Throws WorkbookError "Invalid Argument" for a formula the format cannot hold.
std::string WriteXls(const Workbook& book);

}  // namespace workbook
