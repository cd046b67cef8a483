// Qt events of a window's widget, turned into the window's messages. Keyboard and mouse input is
// queued (so PeekMessage sees it), a key worked through at once; painting, sizing, focus and closing
// are sent at once, as Windows sends them.
#include "platform/win/window_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <QWheelEvent>

#include "platform/win/focus.h"
#include "platform/win/gdi_surface.h"
#include "platform/win/window_object.h"

namespace win {

WindowWidget::WindowWidget(WindowObject* window, QWidget* parent) : QWidget(parent), window_(window) {
    // The system moves the focus itself (SetFocus); a click alone does not take it.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

WindowWidget::~WindowWidget() {
    // Deleted by Qt with a host's widget while the window still lives: the window goes too.
    if (HWND window = window_) {
        window_ = nullptr;
        window->widget = nullptr;
        DestroyWindow(window);
    }
}

QScrollBar* WindowWidget::ScrollBar(int bar) {
    if (!bars_[bar]) {
        bars_[bar] = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, this);
        bars_[bar]->setFocusPolicy(Qt::NoFocus);
        bars_[bar]->hide();
        ConnectScrollBar(window_, bars_[bar], bar);
    }
    return bars_[bar];
}

bool WindowWidget::event(QEvent* event) {
    // Tab and Shift+Tab belong to the window procedure, not to Qt's focus chain.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::ActivationChange && window_ && isWindow()) {
        const ToolkitFocusChange delivering(this);
        if (isActiveWindow()) {
            SetActiveWindow(window_);
        } else if (GetActiveWindow() == window_) {
            SetActiveWindow(nullptr);
        }
    }
    return QWidget::event(event);
}

void WindowWidget::showEvent(QShowEvent*) {
    // Shown by itself or with a panel it lies on: from now on the window's image is of its size.
    if (window_) ShowWindowImage(window_);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    // The window procedure paints into the image before the widget shows it; what it draws within
    // this paint's area is shown by this paint (a widget drawn without being shown first too).
    if (window_) {
        ShowWindowImage(window_);
        window_->showing = event->region();
        SendPendingPaint(window_);
        if (window_) window_->showing = QRegion();
    }
    QPainter painter(this);
    if (window_) {
        window_->asked = QRegion();
        PaintWindowWidget(window_, painter);
    } else {
        painter.fillRect(rect(), Qt::white);
    }
}

void WindowWidget::resizeEvent(QResizeEvent*) {
    if (!window_) return;
    LayoutScrollBars(window_);
    SyncClientSize(window_);
}

void WindowWidget::moveEvent(QMoveEvent*) {
    if (!window_ || window_->position == pos()) return;
    window_->position = pos();
    SendMessage(window_, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(pos().x()), static_cast<WORD>(pos().y())));
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    if (window_) QueueKeyEvent(window_, *event, true);
}

void WindowWidget::keyReleaseEvent(QKeyEvent* event) {
    if (window_) QueueKeyEvent(window_, *event, false);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
    if (window_) QueueMouseEvent(window_, *event);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (window_) QueueMouseEvent(window_, *event);
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (window_) QueueMouseEvent(window_, *event);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
    if (window_) QueueMouseEvent(window_, *event);
}

void WindowWidget::wheelEvent(QWheelEvent* event) {
    if (window_) QueueWheelEvent(window_, *event);
}

void WindowWidget::focusInEvent(QFocusEvent*) {
    const ToolkitFocusChange delivering(this);
    if (window_ && GetFocus() != window_) SetFocus(window_);
}

void WindowWidget::focusOutEvent(QFocusEvent*) {
    // Focus moving to another window of ours arrives there as focusIn; anywhere else, ours is gone.
    if (!window_ || GetFocus() != window_) return;
    QWidget* next = QApplication::focusWidget();
    if (!next || !dynamic_cast<WindowWidget*>(next)) SetFocus(nullptr);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // The window procedure decides: DefWindowProc destroys the window.
    event->ignore();
    if (!window_) return;
    if (IsPumping()) {
        PostMessage(window_, WM_CLOSE, 0, 0);
    } else {
        SendMessage(window_, WM_CLOSE, 0, 0);
    }
}

QWidget* WidgetFromWindow(HWND window) {
    WindowObject* w = LiveWindow(window);
    return w ? w->widget.data() : nullptr;
}

QImage* WindowSurface(HWND window) {
    WindowObject* w = LiveWindow(window);
    if (!w) return nullptr;
    EndSharedPainter(w->surface.get());  // the caller may copy it or paint on it
    return w->surface.get();
}

}  // namespace win
