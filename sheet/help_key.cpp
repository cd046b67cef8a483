/*
 * Binds F1 on a form to the help file, asking the form's context function afresh at each press.
 */
#include "sheet/help_key.h"

#include <QShortcut>
#include <QWidget>

#include "platform/forms/application_help.h"

namespace sheet {

void BindHelpKey(QWidget& form, std::function<int()> context) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &form);
    // Fires wherever the focus is inside the form's window.
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, &form,
                     [context = std::move(context)] { forms::ApplicationHelpContext(nullptr, context()); });
}

}  // namespace sheet
