// Files and printing of the book.
#include "platform/workbook/dialogs/dialogs.h"
#include "platform/workbook/io/workbook_file.h"
#include "platform/workbook/view/book_printer.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {

// LoadWorkbookFile receives book_ itself rather than the book it points to. The view is refreshed
// after loading, and the detected file type goes back to the host as an int.
int TF1Book::ReadFile(const std::string& path) {
    const FileType type = LoadWorkbookFile(book_, path);
    Refresh();
    return static_cast<int>(type);
}

// Sums the charts on every sheet; a book with no sheets or no charts gives 0.
int TF1Book::ChartCount() const {
    int count = 0;
    for (int i = 0; i < book_->SheetCount(); ++i) count += static_cast<int>(book_->SheetAt(i).charts.size());
    return count;
}

void TF1Book::WriteFile(const std::string& path, int type) {
    WriteWorkbookFile(*book_, path, type);
}

void TF1Book::FilePrint(bool showDialog) {
    // A cancelled print dialog throws before anything prints. Without the dialog, the book prints
    // at once to printerName_.
    if (showDialog && !RunPrintDialog(*this)) throw WorkbookError(kOperationCanceled);
    PrintWorkbook(*book_, printerName_);
}

}  // namespace workbook
