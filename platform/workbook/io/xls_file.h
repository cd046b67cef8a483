#pragma once
// Excel 97-2003 (BIFF8) workbooks in a compound file.
#include <memory>
#include <string>
#include <string_view>

#include "platform/workbook/model/workbook.h"

namespace workbook {

// The compound-file signature that opens every .XLS file.
inline constexpr std::string_view kCompoundFileSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};

// Throw WorkbookError when the content cannot be read or the workbook cannot be written.
std::unique_ptr<Workbook> ReadXls(std::string_view content);
std::string WriteXls(const Workbook& book);

}  // namespace workbook
