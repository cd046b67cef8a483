#pragma once
// Prints a workbook's pages, as the paginator lays them out, on a printer of the platform.
#include <string>

#include "platform/workbook/model/workbook.h"

namespace workbook {

// printerName empty: the default printer. Answers the number of pages printed (0 when there is
// nothing to print). Throws when the printer cannot be opened or the job cannot start.
int PrintWorkbook(const Workbook& book, const std::string& printerName);

}  // namespace workbook
