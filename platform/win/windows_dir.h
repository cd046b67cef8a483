// The Windows directory: where the profile files (WIN.INI, Kelvor.INI) and the per-user registry
// live. It is $KELVOR_WINDOWS_DIR, else $XDG_CONFIG_HOME/kelvor, else ~/.config/kelvor, and is
// created on first use. The environment is read at every call, so a change takes effect at once.
#pragma once

#include <string>

namespace win {

// The folder as a native path, without a closing separator.
std::string WindowsDir();

}  // namespace win
