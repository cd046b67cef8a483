// The margin edits of the page-setup and options dialogs: they take only digits and ".", and
// leaving one turns its text into a margin of at most 20 inches, shown with four significant digits.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;

namespace writer {

inline constexpr float kMaxMarginInches = 20;

// The margin that a text stands for: 1 when it is not a number, at most 20.
float MarginFromText(const QString& text);
// A margin as the edits show it after leaving ("%.4g").
QString MarginText(float inches);

// Restricts typing in edit and normalises its text when it is left, then passes the value on.
void SetUpMarginEdit(QLineEdit& edit, std::function<void(float)> onLeave = {});

}  // namespace writer
