// A bar between two panels of the editor that the user drags to move the division. Qt-side header.
#pragma once

#include <QWidget>
#include <functional>

namespace writer {

class SplitterBar : public QWidget {
  public:
    // horizontal: the bar lies across and moves up and down; else it stands and moves sideways.
    SplitterBar(QWidget* parent, bool horizontal);

    // Called with how far the bar moved since the last step, in pixels.
    std::function<void(int delta)> moved;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int Along(const QPointF& global) const;

    bool horizontal_;
    bool dragging_ = false;
    int last_ = 0;
};

}  // namespace writer
