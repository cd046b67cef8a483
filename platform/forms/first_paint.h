// Showing a window and waiting until it is painted on the screen. Under X a window manager maps a
// new window when it gets to it, so a window painted straight after show() may not be on the
// screen yet, and its paint would wait for the next turn of the event loop. A large window's first
// paint is slow besides (new image memory, fonts and pictures made as they are first drawn): done
// before the map, the map is followed at once by a painted frame.
#pragma once

class QWidget;

namespace forms {

// Paints window once into its own image when it is next shown, after its show handlers have laid
// it out and before it is mapped.
void PaintImageBeforeMap(QWidget& window);

// Shows window and runs the event loop, the user's keys and clicks held back, until the window's
// first paint has reached the screen.
void ShowAndAwaitFirstPaint(QWidget& window);

}  // namespace forms
