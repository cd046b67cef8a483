// The toolkit's application object, which windows, fonts and printers need. A program makes its own;
// a library called from a process without one makes it on the first call that needs it.
#pragma once

namespace win {

// Makes the application when the process has none: on the display when there is one, else offscreen.
// It lives as long as the process.
void EnsureApplication();

}  // namespace win
