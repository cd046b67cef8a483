#pragma once
// Tab-separated text: the active sheet's values, rows ended by CR LF, fields quoted where they
// hold a tab, a line break or a quote.
#include <memory>
#include <string>
#include <string_view>

#include "platform/workbook/model/workbook.h"

namespace workbook {

// Numbers in General keep 15 digits; other formatted values are written as the sheet shows them.
std::string WriteText(const Workbook& book);

// Each field is put as a typed entry into the one sheet of a new workbook. UTF-8, or
// Windows-1252 when the bytes are not UTF-8. Throws WorkbookError for text beyond the sheet's limits.
std::unique_ptr<Workbook> ReadText(std::string_view content);

}  // namespace workbook
