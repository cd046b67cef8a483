// The editor's first showing at start-up, its start documents read after its first paint.
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include "writer/editfrm.h"

namespace writer {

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

void ShowAtStart(TfrmEdit& editor) {
    QEventLoop loop;
    FirstPaint painted(loop);
    editor.installEventFilter(&painted);
    editor.show();
    QTimer::singleShot(kFirstPaintWaitMs, &loop, &QEventLoop::quit);
    // The user's keys and clicks wait until the start documents are in.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    editor.removeEventFilter(&painted);
    editor.LoadStartDocuments();
}

}  // namespace writer
