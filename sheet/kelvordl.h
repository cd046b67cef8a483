// The spreadsheet's message dialog: every report and question of the program goes through ShowDialog.
#pragma once

#include <string_view>

#include "platform/forms/dialog_types.h"

namespace forms {
class TfrmDialog;
}

namespace sheet {

using forms::DialogButtons;
using forms::DialogKind;
using forms::DialogResult;

// Shows text (UTF-8, as every text of the program; each line feed starts a line, "&" shows as itself) with
// the icon and caption of kind and the buttons of buttons, and waits for the answer. helpContext is the Help
// button's topic (0: none); the buttons of defaults are shown bold and Enter answers as the last of
// them in the order OK, Yes, Cancel, No, Abort, Retry, All would.
DialogResult ShowDialog(std::string_view text, DialogKind kind, DialogButtons buttons, int helpContext,
                        DialogButtons defaults);

// The single dialog form, made on first use and kept for the life of the program (not owned).
forms::TfrmDialog& frmDialog();

}  // namespace sheet
