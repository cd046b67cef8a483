// The widget of an on-screen window: it shows the window's backing image (with the caret over it)
// and turns Qt's events into the window's messages. Qt-side header.
#pragma once

#include <QScrollBar>
#include <QWidget>

#include "platform/win/types.h"

namespace win {

class WindowWidget final : public QWidget {
  public:
    // The record stays the window manager's; the widget only points at it.
    WindowWidget(WindowObject* window, QWidget* parent);
    ~WindowWidget() override;
    WindowWidget(const WindowWidget&) = delete;
    WindowWidget& operator=(const WindowWidget&) = delete;

    HWND Window() const { return window_; }
    // The window is gone: from now on the widget is an empty shell waiting to be deleted.
    void Detach() { window_ = nullptr; }
    // SB_HORZ or SB_VERT; made on first use.
    QScrollBar* ScrollBar(int bar);
    bool HasScrollBar(int bar) const { return bars_[bar] != nullptr; }

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    WindowObject* window_;
    QScrollBar* bars_[2] = {nullptr, nullptr};
};

// Our widget for a window, or the host's widget of a wrapped one; nullptr for a bad handle.
QWidget* WidgetFromWindow(HWND window);
// The window's backing image: the tests' way to see what was painted; nullptr for a bad handle.
QImage* WindowSurface(HWND window);

}  // namespace win
