// Which Assumption Wizard tables the open workbook names in its control sheet.
#include <QAction>
#include <QToolButton>

#include "platform/win/codepage.h"
#include "platform/workbook/view/tf1book.h"
#include "sheet/main.h"

namespace sheet {

namespace {

// Marks the workbook as having no fill-in table and turns off the wizard's menu entry, button and
// panel.
void DisableWizard(TfrmMain& form) {
    CurrentWorkbook.FillInTable = "none";
    form.FillinWiz1->setEnabled(false);
    form.btnFillinWiz->setEnabled(false);
    form.Panel2->hide();
}

}  // namespace

// All three commands are enabled first so each call starts fresh; only a missing control sheet, an
// empty or "none" (in any case) table name, or a workbook error turns the wizard off again.
void TfrmMain::LoadWizardTableNames() {
    FillinWiz1->setEnabled(true);
    Reports1->setEnabled(true);
    btnFillinWiz->setEnabled(true);
    const int remembered = spread->SheetNumber();
    try {
        const int controlSheet = FindUserDefinedSheet();
        if (controlSheet == -1) {
            DisableWizard(*this);
        } else {
            spread->SetSheetNumber(controlSheet);
            const std::string fillIn = spread->CellText(1, 2);
            if (!fillIn.empty() && win::CompareNoCase(fillIn, "none") != 0) {
                // Both table names get ".DB" appended: "Plan" becomes "Plan.DB".
                CurrentWorkbook.FillInTable = fillIn + ".DB";
                CurrentWorkbook.NavTable = spread->CellText(2, 2) + ".DB";
            } else {
                DisableWizard(*this);
                CurrentWorkbook.NavTable = "none";
            }
        }
    } catch (const workbook::WorkbookError&) {
        // The remembered sheet is restored before rethrowing, as on the normal path, so the caller
        // stays on the sheet the user was on.
        DisableWizard(*this);
        spread->SetSheetNumber(remembered);
        throw;
    }
    spread->SetSheetNumber(remembered);
}

}  // namespace sheet
