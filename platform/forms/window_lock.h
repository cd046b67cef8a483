// A window's updates locked while a long change runs, as LockWindowUpdate does: nothing of the
// window is drawn meanwhile, and unlocking draws the whole window at once.
#pragma once

class QWidget;

namespace forms {

void LockWindowUpdates(QWidget& window);
void UnlockWindowUpdates(QWidget& window);

}  // namespace forms
