#include "platform/workbook/io/xls_file.h"

#include "platform/workbook/model/workbook_error.h"

namespace workbook {

// The BIFF8 reader and writer are not built yet: until they are, such files are refused.
std::unique_ptr<Workbook> ReadXls(std::string_view) {
    throw WorkbookError(kUnsupportedFileFormat);
}

std::string WriteXls(const Workbook&) {
    throw WorkbookError(kUnsupportedFileFormat);
}

}  // namespace workbook
