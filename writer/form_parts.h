// Pieces that several of the writer's dialogs are laid out from.
#pragma once

#include <initializer_list>

class QBoxLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

namespace writer {

// The dialog's buttons in a row at the foot of layout; the first one is the default button, which
// Enter presses whichever button has the focus.
void AddButtonRow(QBoxLayout& layout, std::initializer_list<QPushButton*> buttons);
// A group of the four margin edits, captioned "&Left", "&Top", "&Right" and "&Bottom" (owned by parent).
QGroupBox* MarginGroup(QWidget* parent, const QString& title, QLineEdit* left, QLineEdit* top,
                       QLineEdit* right, QLineEdit* bottom);

}  // namespace writer
