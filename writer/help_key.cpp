/*
 * Installs one application-wide event filter that consumes an unmodified F1 press on a widget and
 * opens help at a context. The context comes from walking outwards from that widget through its
 * parents.
 */
#include "writer/help_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/forms/application_help.h"
#include "platform/forms/message_form.h"

namespace writer {
namespace {

class HelpKey : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier || !watched->isWidgetType()) {
            return false;
        }
        // The key goes to what has the focus; help opens once, for it.
        forms::ApplicationHelpContext(nullptr, HelpContextOf(static_cast<QWidget*>(watched)));
        return true;
    }
};

}  // namespace

int HelpContextOf(const QWidget* focus) {
    for (const QWidget* widget = focus; widget != nullptr; widget = widget->parentWidget()) {
        // A message form answers its own helpContext field, even when that is 0.
        if (const auto* dialog = qobject_cast<const forms::TfrmDialog*>(widget)) return dialog->helpContext;
        const QVariant context = widget->property("helpContext");
        if (context.isValid() && context.toInt() != 0) return context.toInt();
        // A window whose helpContext property is 0 ends the walk at the contents; a window without
        // the property lets the walk go on to its parent.
        if (widget->isWindow() && context.isValid()) return 0;
    }
    return 0;
}

void InstallHelpKey() {
    // The static pointer makes later calls return at once; qApp, as parent, owns the filter.
    static HelpKey* key = nullptr;
    if (key != nullptr) return;
    key = new HelpKey(qApp);
    qApp->installEventFilter(key);
}

}  // namespace writer
