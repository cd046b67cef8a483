// The writer's message dialog: every report and question of the program goes through ShowDialog.
#pragma once

#include <string_view>

#include "platform/forms/dialog_types.h"

namespace forms {
class TfrmDialog;
}

namespace writer {

using forms::DialogButtons;
using forms::DialogKind;
using forms::DialogResult;

// Shows text (Windows-1252; each line feed starts a line) with the icon and caption of kind and the
// buttons of buttons, and waits for the answer. helpContext is the Help button's topic (0: none);
// the low 8 bits of defaults name the button that Enter presses.
DialogResult ShowDialog(std::string_view text, DialogKind kind, DialogButtons buttons, int helpContext,
                        DialogButtons defaults);
void ShowInfoDialog(std::string_view text);
void ShowErrorDialog(std::string_view text);

// The single dialog form, made on first use and kept for the life of the program (not owned).
forms::TfrmDialog& frmDialog();

}  // namespace writer
