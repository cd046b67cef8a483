// The desktop's font configuration read ahead. Fontconfig reads its configuration files (a few
// hundred kilobytes of XML) when a program first asks for a font, which would hold up its first
// window; a program starts the reading first thing, on a thread of its own, so that it runs beside
// the start of the application object.
#pragma once

namespace win {

// Starts reading the font configuration, once; before the application object is made.
void ReadFontConfigurationEarly();
// Waits until it is read; the program calls it before it shows its first window, which then finds
// it ready. Without the wait the configuration is still read right, only twice.
void AwaitFontConfiguration();

}  // namespace win
