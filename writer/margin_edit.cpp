/*
 * Turns a margin edit's text into inches and back, and wires an edit so that leaving it rewrites
 * its text as that value before passing the value on.
 */
#include "writer/margin_edit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace writer {

float MarginFromText(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // Text that is no number, such as "" or "1.2.3" (both pass the validator), gives 1 inch.
    if (!ok) return 1;
    return value > kMaxMarginInches ? kMaxMarginInches : static_cast<float>(value);
}

QString MarginText(float inches) {
    return QString::asprintf("%.4g", static_cast<double>(inches));
}

void SetUpMarginEdit(QLineEdit& edit, std::function<void(float)> onLeave) {
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), &edit));
    // The connection has the edit as its context, so the lambda's reference to the edit goes away
    // with it.
    QObject::connect(&edit, &QLineEdit::editingFinished, &edit, [&edit, onLeave] {
        const float value = MarginFromText(edit.text());
        edit.setText(MarginText(value));
        if (onLeave) onLeave(value);
    });
}

}  // namespace writer
