// What the programs' file dialogs show as a file's type, told from its name alone.
#pragma once

class QAbstractFileIconProvider;

namespace forms {

// Lives as long as the program, so a dialog may keep it; the caller does not own it. Qt's own
// guesses each listed file's type from its contents, on the window's thread: a dialog passing
// through a large folder stood still for seconds.
QAbstractFileIconProvider* FileTypesByName();

}  // namespace forms
