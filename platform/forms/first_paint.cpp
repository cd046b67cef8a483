#include "platform/forms/first_paint.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace forms {

namespace {

// A window that is never exposed (a window manager may hold it back) is not waited for longer.
constexpr int kFirstPaintWaitMs = 2000;

// Ends loop once the window's first paint has reached the screen: the paint event comes first,
// and the flush of that paint before any event posted meanwhile.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QEventLoop& loop) : loop_(loop) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, &loop_, &QEventLoop::quit);
        return QObject::eventFilter(watched, event);
    }

  private:
    QEventLoop& loop_;
};

}  // namespace

void ShowAndAwaitFirstPaint(QWidget& window) {
    QEventLoop loop;
    FirstPaint painted(loop);
    window.installEventFilter(&painted);
    window.show();
    QTimer::singleShot(kFirstPaintWaitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    window.removeEventFilter(&painted);
}

}  // namespace forms
