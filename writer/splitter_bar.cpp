/*
 * Turns left-button drags on the bar into pixel steps: a press records the position along the
 * bar's axis, each move reports the change through moved, and a release stops the reports.
 */
#include "writer/splitter_bar.h"

#include <QMouseEvent>

namespace writer {

SplitterBar::SplitterBar(QWidget* parent, bool horizontal) : QWidget(parent), horizontal_(horizontal) {
    setCursor(horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
}

int SplitterBar::Along(const QPointF& global) const {
    return static_cast<int>(horizontal_ ? global.y() : global.x());
}

void SplitterBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    // Global coordinates, so the bar moving under the cursor does not shift the reading.
    last_ = Along(event->globalPosition());
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const int now = Along(event->globalPosition());
    // Equal readings are skipped, so moved never receives zero.
    if (now == last_) return;
    const int delta = now - last_;
    last_ = now;
    if (moved) moved(delta);
}

void SplitterBar::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

}  // namespace writer
