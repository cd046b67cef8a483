// A window's updates locked while a long change runs, as LockWindowUpdate does: nothing of the
// window is drawn meanwhile, and unlocking draws the whole window at once.
#pragma once

class QWidget;

namespace forms {

void LockWindowUpdates(QWidget& window);
void UnlockWindowUpdates(QWidget& window);

// The lock for one block of code: taken on construction, given back (and the window drawn) on exit.
class WindowUpdatesLock {
  public:
    explicit WindowUpdatesLock(QWidget& window) : window_(window) { LockWindowUpdates(window_); }
    ~WindowUpdatesLock() { UnlockWindowUpdates(window_); }
    WindowUpdatesLock(const WindowUpdatesLock&) = delete;
    WindowUpdatesLock& operator=(const WindowUpdatesLock&) = delete;

  private:
    QWidget& window_;
};

}  // namespace forms
