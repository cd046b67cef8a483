// The ruler over the plan text: a scale in inches with 1/16-inch ticks, the grey right margin, and
// the two indent markers that the user drags along it. Qt-side header.
#pragma once

#include <QWidget>
#include <functional>

namespace writer {

// One indent marker: pressed, it follows the mouse over the ruler and reports each position.
class IndentMarker : public QWidget {
  public:
    // upper: the first-line marker (a triangle pointing down), else the left-indent marker.
    IndentMarker(QWidget* ruler, bool upper);

    // Called with the mouse position over the ruler, in its pixels, at each step of a drag.
    std::function<void(int x)> dragOver;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool upper_;
    bool dragging_ = false;
};

class Ruler : public QWidget {
  public:
    explicit Ruler(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace writer
