// The program's help file, as the application object keeps it, and opening it at a context.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace forms {

// The help file's name in Windows-1252, with or without a folder ("kv3.hlp").
void SetApplicationHelpFile(std::string helpFile);
const std::string& ApplicationHelpFile();

// Opens the program's help file at context, or at its contents for context 0; a missing help file
// is reported in a message box owned by owner. Answers whether the help was shown.
bool ApplicationHelpContext(win::HWND owner, int context);

}  // namespace forms
