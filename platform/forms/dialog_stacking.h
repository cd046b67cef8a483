// One rule for every dialog, message box and help window of both programs: it opens above the
// window it was opened from, whatever that window's stay-on-top state, and takes the focus. A
// window manager keeps a window transient for another above it; one that stays on top is kept
// above everything else, so the dialog opened from it must stay on top as well.
#pragma once

class QDialog;
class QString;
class QWidget;

namespace forms {

// The window a dialog about to open is opened from: the modal dialog in front, else the active
// window, else the window holding the focus, else the window of dialog's parent; never dialog
// itself. Null when the program shows none.
QWidget* OpenerWindow(const QWidget* dialog);

// Makes dialog (a hidden top-level widget) transient for opener's window, and stay on top when that
// window does or when dialog was made to. A null opener leaves it a window of its own.
void StackAbove(QWidget& dialog, QWidget* opener);

// Shows dialog above the window it is opened from and gives it the focus, without waiting.
void ShowAbove(QWidget& dialog);

// Runs dialog modally above the window it is opened from, with the focus; answers its result.
int ExecAbove(QDialog& dialog);

// Places window (a top-level widget, shown or not) in the middle of the primary screen, whatever
// window it is later opened from.
void CentreOnScreen(QWidget& window);

// Places window (a hidden top-level widget) in the middle of over's window, or of the primary
// screen when over is null, moved and if need be made smaller so that it lies, frame and all,
// inside the screen's available area: a window manager puts a window centred over a low opener
// partly below the screen.
void CentreInsideScreen(QWidget& window, const QWidget* over);
// Moves window (a top-level widget) by the least that brings its frame inside the available area
// of the screen it is on, keeping its size.
void KeepInsideScreen(QWidget& window);
// The width a window needs for the window manager to show title whole in its frame, beside the
// frame's icon and buttons: a box with a short text is otherwise narrower than its caption.
int WholeTitleWidth(const QString& title);

}  // namespace forms
