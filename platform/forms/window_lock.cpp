#include "platform/forms/window_lock.h"

#include <QWidget>

namespace forms {

void LockWindowUpdates(QWidget& window) {
    window.setUpdatesEnabled(false);
}

// Qt drops an update request that arrives while updates are off and asks no new one when they come
// back on, so the window would keep its old picture until the next input event: it is drawn here.
void UnlockWindowUpdates(QWidget& window) {
    window.setUpdatesEnabled(true);
    window.repaint();
}

}  // namespace forms
