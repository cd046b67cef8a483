// The pictures of the tool bars and the borders palette: the desktop's icon theme where it names
// one, else a picture drawn here; never a caption in place of a picture.
#pragma once

#include <QIcon>
#include <array>

namespace sheet {

// Makes the installed Tango theme stand in when the desktop names no theme that has the icons.
void ChooseIconTheme();

// The theme's icon of that name, or the drawn picture of the same name when the theme lacks it.
QIcon ToolPicture(const char* name);

// A preset of the borders palette: a cell with the lines that the preset draws.
QIcon BorderPresetPicture(const std::array<int, 5>& preset);

}  // namespace sheet
