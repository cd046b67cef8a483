// F1 opens the help at the context of what has the focus: the nearest window or control, from the
// focused one outwards, that names a help context ("helpContext"), else the help's contents.
#pragma once

class QWidget;

namespace writer {

// Binds F1 for the whole program; the first call does it, later ones do nothing.
void InstallHelpKey();

// The help context that F1 opens from focus (0: the contents).
int HelpContextOf(const QWidget* focus);

}  // namespace writer
