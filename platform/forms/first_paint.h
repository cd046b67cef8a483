// Showing a window and waiting until it is painted on the screen. Under X a window manager maps a
// new window when it gets to it, so a window painted straight after show() may not be on the
// screen yet, and its paint would wait for the next turn of the event loop.
#pragma once

class QWidget;

namespace forms {

// Shows window and runs the event loop, the user's keys and clicks held back, until the window's
// first paint has reached the screen.
void ShowAndAwaitFirstPaint(QWidget& window);

}  // namespace forms
