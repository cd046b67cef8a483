// What a window holds when the display first exposes it, beside a full repaint of it made at that
// moment: a window whose image is painted before it is mapped has the two equal.
#pragma once

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

namespace forms::testing {

class FirstFrameProbe : public QObject {
  public:
    // Watches window from here on: its native window is made now, as the programs make it before
    // showing it.
    explicit FirstFrameProbe(QWidget& window) : window_(window) {
        window.winId();
        window.windowHandle()->installEventFilter(this);
    }
    ~FirstFrameProbe() override {
        if (QWindow* native = window_.windowHandle()) native->removeEventFilter(this);
    }
    FirstFrameProbe(const FirstFrameProbe&) = delete;
    FirstFrameProbe& operator=(const FirstFrameProbe&) = delete;

    // The window's own image at the first expose, as large as the window; null when it had none.
    QImage atExpose;
    // The window painted whole at that moment.
    QImage repainted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && atExpose.isNull() && window_.windowHandle()->isExposed()) {
            repainted = window_.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QBackingStore* store = window_.backingStore();
            QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
            if (device != nullptr && device->devType() == QInternal::Image)
                atExpose = static_cast<QImage*>(device)
                               ->copy(QRect(QPoint(), window_.size()))
                               .convertToFormat(QImage::Format_RGB32);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& window_;
};

}  // namespace forms::testing
