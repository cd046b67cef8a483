// A workbook with a control sheet and a few defined names, and help for answering the program's
// message dialog from inside its modal loop.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/forms/message_form.h"
#include "platform/forms/tests/dialog_probe.h"
#include "platform/workbook/view/tf1book.h"
#include "sheet/control_sheet.h"
#include "sheet/kelvordl.h"

namespace sheet::testing {

// Sheet1 holds the input areas; the last sheet is the control sheet with the given tables.
inline void MakePlanWorkbook(workbook::TF1Book& spread, const std::string& fillIn, const std::string& nav) {
    spread.SetSheetName(1, "Sheet1");
    AddUserDefinedSheet(spread);
    const int controlSheet = spread.NumSheets();
    spread.SetSheetNumber(controlSheet);
    spread.SetCellText(1, 2, fillIn);
    spread.SetCellText(2, 2, nav);
    spread.SetSheetNumber(1);
}

// Closes the next message dialog with OK and hands back its text.
inline std::shared_ptr<std::string> AnswerNextMessage() {
    auto text = std::make_shared<std::string>();
    forms::testing::WhenOpened(frmDialog(), [text](forms::TfrmDialog& form) {
        *text = form.dlgLabel->Text().toStdString();
        form.cmdOk->click();
    });
    return text;
}

}  // namespace sheet::testing
