// The desktop's fonts read ahead. Fontconfig reads its configuration files (a few hundred
// kilobytes of XML) when a program first asks for a font, and Qt then lists every installed font;
// both would hold up the program's first window. A program starts the reading first thing, on a
// thread of its own, so that it runs beside the start of the application object, and has Qt's font
// list filled on a second one while it makes its first window.
#pragma once

namespace win {

// Starts reading the font configuration, once; before the application object is made.
void ReadFontConfigurationEarly();
// Once the application object exists: waits for the configuration, then starts filling Qt's list
// of the installed fonts, once.
void ReadFontListEarly();
// Waits until both are read; the program calls it before it shows its first window, which then
// finds them ready. Without the wait the fonts are still found right: Qt's own lock holds the first
// window until the list is in.
void AwaitFontConfiguration();

}  // namespace win
