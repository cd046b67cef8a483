// The main window's entries to the Assumption Wizard and the Reports dialog.
#include "platform/workbook/view/tf1book.h"
#include "sheet/kelvordl.h"
#include "sheet/main.h"

namespace sheet {

// The command toggles the wizard's panel; the panel is filled by the wizard itself.
void TfrmMain::FillinWiz1Click() {
    if (Panel2->isVisible()) {
        Panel2->hide();
        return;
    }
}

void TfrmMain::Reports1Click() {
    const int remembered = spread->SheetNumber();
    const int controlSheet = FindUserDefinedSheet();
    spread->SetSheetNumber(remembered);
    if (controlSheet != -1) return;
    const DialogResult answer =
        ShowDialog("To use the reporting option, you need a new worksheet.\nDo you wish to add this now?",
                   DialogKind::Confirmation, DialogButtons::Yes | DialogButtons::No, 0, DialogButtons::Yes);
    if (answer != DialogResult::Yes) return;
    AddUserDefinedSheet();
    RefreshSheetList();
}

}  // namespace sheet
