/*
 * Paints the ruler and its indent markers. Each IndentMarker is a small child of the ruler that
 * draws a grey triangle. Between a left-button press and the release, it passes the mouse's x, in
 * the ruler's pixels, to its dragOver callback. The Ruler itself paints a white background and the
 * tick scale.
 */
#include "writer/ruler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "writer/editfrm.h"

namespace writer {
namespace {
constexpr int kMarkerWidth = 9;
constexpr int kMarkerHeight = 7;
}  // namespace

IndentMarker::IndentMarker(QWidget* ruler, bool upper) : QWidget(ruler), upper_(upper) {
    resize(kMarkerWidth, kMarkerHeight);
    // Placed once, against the ruler's top or bottom edge as the ruler's height is now; nothing
    // here moves it again.
    move(3, upper ? 0 : ruler->height() - kMarkerHeight);
    setCursor(Qt::SizeHorCursor);
}

void IndentMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPolygon shape =
        upper_ ? QPolygon(
                     {QPoint(0, 0), QPoint(kMarkerWidth - 1, 0), QPoint(kMarkerWidth / 2, kMarkerHeight - 1)})
               : QPolygon({QPoint(kMarkerWidth / 2, 0), QPoint(kMarkerWidth - 1, kMarkerHeight - 1),
                           QPoint(0, kMarkerHeight - 1)});
    painter.setPen(Qt::black);
    painter.setBrush(QColor(192, 192, 192));
    painter.drawPolygon(shape);
}

void IndentMarker::mousePressEvent(QMouseEvent* event) {
    dragging_ = event->button() == Qt::LeftButton;
}

void IndentMarker::mouseMoveEvent(QMouseEvent* event) {
    // Ignored unless a left press began the drag and dragOver is set.
    if (!dragging_ || !dragOver) return;
    dragOver(mapToParent(event->position().toPoint()).x());
}

void IndentMarker::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

Ruler::Ruler(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

// Ticks every 1/16 inch, longer at the halves and quarters, and the inch numbers.
void Ruler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    // At 96 dpi the step is 6 px: tick 16 at x = 96 gets the number 1 in place of a line, tick 8 a
    // 6 px line and tick 4 a 4 px line.
    const double step = ScreenDpi() * 0.0625;
    QFont small = font();
    small.setPixelSize(9);
    painter.setFont(small);
    for (int tick = 1; tick * step < width(); ++tick) {
        const int x = static_cast<int>(tick * step);
        if (tick % 16 == 0) {
            painter.drawText(QRect(x - 10, 0, 20, height()), Qt::AlignCenter, QString::number(tick / 16));
            continue;
        }
        const int length = tick % 8 == 0 ? 6 : tick % 4 == 0 ? 4 : 2;
        painter.drawLine(x, (height() - length) / 2, x, (height() + length) / 2);
    }
}

}  // namespace writer
