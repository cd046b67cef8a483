/*
 * Opens the built-in dialog that a dispatch number names, running it on this book. Page setup and
 * print setup turn a cancel into a WorkbookError carrying kOperationCanceled, so the late-bound
 * caller sees the call fail. Every other dialog returns normally whether the user confirms or
 * cancels. Find and replace share one dialog, which the boolean argument tells apart. Any number
 * outside these fifteen goes to ThrowInvalidArgument.
 */
#include "platform/workbook/dialogs/dialogs.h"
#include "platform/workbook/model/workbook_error.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook {

void TF1Book::ShowDialog(ole::DISPID which) {
    namespace d = dispid;
    switch (which) {
        case d::PageSetupDlg:
            // A false result from the runner means the user cancelled, and it becomes an error the
            // host can see.
            if (!RunPageSetupDialog(*this)) throw WorkbookError(kOperationCanceled);
            return;
        case d::PrintSetupDlg:
            if (!RunPrintSetupDialog(*this)) throw WorkbookError(kOperationCanceled);
            return;
        // The other dialogs cancel quietly.
        case d::ColWidthDlg:
            RunColumnWidthDialog(*this);
            return;
        case d::RowHeightDlg:
            RunRowHeightDialog(*this);
            return;
        case d::DefineNameDlg:
            RunDefineNameDialog(*this);
            return;
        case d::AlignmentDlg:
            RunAlignmentDialog(*this);
            return;
        case d::BorderDlg:
            RunBorderDialog(*this);
            return;
        case d::DefaultFontDlg:
            RunDefaultFontDialog(*this);
            return;
        case d::FontDlg:
            RunFontDialog(*this);
            return;
        case d::NumberDlg:
            RunNumberDialog(*this);
            return;
        case d::PatternDlg:
            RunPatternDialog(*this);
            return;
        case d::GotoDlg:
            RunGotoDialog(*this);
            return;
        case d::ProtectionDlg:
            RunProtectionDialog(*this);
            return;
        case d::FindDlg:
            // false opens the dialog for finding only; true, below, adds replacing.
            RunFindDialog(*this, false);
            return;
        case d::ReplaceDlg:
            RunFindDialog(*this, true);
            return;
        default:
            ThrowInvalidArgument();
    }
}

}  // namespace workbook
