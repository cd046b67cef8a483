#include "platform/forms/first_paint.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

// A window that is never exposed (a window manager may hold it back) is not waited for longer.
constexpr int kFirstPaintWaitMs = 2000;

// Paints window once into its own window image, as large as the window will be on the screen.
// The first paint of a window is slow: its image is new memory that each page of takes a fault
// to touch, and its fonts, pictures and styles are made as they are first drawn. Done before the
// window is mapped, the paint that follows the map finds all of that made and the image's memory
// in place (the image keeps its memory when it is resized to a size close to the one it has).
void PaintWindowImage(QWidget& window) {
    QBackingStore* store = window.backingStore();
    if (store == nullptr) return;
    // Laid out as it will be painted: the form's show handler may have left layouts to be redone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A maximised window is sized by the window manager once mapped, within the screen's work area.
    const QSize size = window.isMaximized()
                           ? window.screen()->availableGeometry().size().expandedTo(window.size())
                           : window.size();
    const QRect whole(QPoint(), size);
    store->resize(size);
    store->beginPaint(whole);
    if (QPaintDevice* device = store->paintDevice()) {
        QPainter painter(device);
        painter.fillRect(whole, window.palette().window());
        window.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    store->endPaint();
}

// Paints the window's image when its native window is about to be mapped: the native window's
// show comes after the form's own show handler has laid the form out, and before the map.
class ImageBeforeMap : public QObject {
  public:
    explicit ImageBeforeMap(QWidget& window) : QObject(&window), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            PaintWindowImage(window_);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& window_;
};

// Ends loop once the window's first paint on the screen has been flushed there: the paint event
// comes first, and the flush of that paint before any event posted meanwhile. Paints into the
// window's image before it is exposed are not on the screen.
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget& window, QEventLoop& loop) : window_(window), loop_(loop) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && window_.windowHandle() != nullptr &&
            window_.windowHandle()->isExposed())
            QTimer::singleShot(0, &loop_, &QEventLoop::quit);
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& window_;
    QEventLoop& loop_;
};

}  // namespace

void PaintImageBeforeMap(QWidget& window) {
    // The native window and its image exist from here on, so that they can be painted before the map.
    window.winId();
    if (QWindow* native = window.windowHandle()) native->installEventFilter(new ImageBeforeMap(window));
}

void ShowAndAwaitFirstPaint(QWidget& window) {
    QEventLoop loop;
    FirstPaint painted(window, loop);
    window.installEventFilter(&painted);
    window.show();
    QTimer::singleShot(kFirstPaintWaitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    window.removeEventFilter(&painted);
}

}  // namespace forms
