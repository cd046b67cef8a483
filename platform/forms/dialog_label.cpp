/*
 * Draws the text one character at a time, each advancing by its own whole-pixel width, and
 * measures the text the same way. Lines() turns the raw text into shown lines, each with the index
 * of its accelerator character. TextExtent and paintEvent both measure through LineWidth, so the
 * size asked for and the pixels drawn agree. Each setter repaints.
 */
#include "platform/forms/dialog_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

namespace forms {

DialogLabel::DialogLabel(QWidget* parent) : QWidget(parent) {}

void DialogLabel::SetText(const QString& text) {
    text_ = text;
    update();
}

void DialogLabel::SetCentred(bool centred) {
    centred_ = centred;
    update();
}

void DialogLabel::SetShowAccelChar(bool show) {
    showAccelChar_ = show;
    update();
}

std::vector<DialogLabel::Line> DialogLabel::Lines() const {
    // "\r\n" comes first in the pattern, so that pair makes one break rather than an empty line
    // between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    std::vector<Line> lines;
    for (const QString& raw : (text_.isEmpty() ? QStringLiteral(" ") : text_).split(lineBreak)) {
        Line line;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (showAccelChar_ && raw[i] == u'&') {
                // A trailing "&" is dropped. For "&&", the second "&" is shown and not underlined.
                // Only the first accelerator is kept: "&Save &As" shows "Save As" with underline
                // 0.
                if (++i == raw.size()) break;
                if (raw[i] != u'&' && line.underline < 0)
                    line.underline = static_cast<int>(line.shown.size());
            }
            line.shown += raw[i];
        }
        lines.push_back(line);
    }
    return lines;
}

int DialogLabel::LineWidth(const QString& shown) const {
    const QFontMetrics metrics(font());
    int width = 0;
    for (const QChar c : shown) width += metrics.horizontalAdvance(c);
    return width;
}

QSize DialogLabel::TextExtent() const {
    const std::vector<Line> lines = Lines();
    int width = 0;
    for (const Line& line : lines) width = std::max(width, LineWidth(line.shown));
    return {width, static_cast<int>(lines.size()) * QFontMetrics(font()).height()};
}

void DialogLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    int y = 0;
    for (const Line& line : Lines()) {
        // Halving uses integer division, so an odd spare pixel falls to the right; a line wider
        // than the label starts at a negative x.
        int x = centred_ ? (width() - LineWidth(line.shown)) / 2 : 0;
        for (qsizetype i = 0; i < line.shown.size(); ++i) {
            const QChar c = line.shown[i];
            painter.drawText(x, y + metrics.ascent(), QString(c));
            const int advance = metrics.horizontalAdvance(c);
            // The underline lies one pixel below the baseline and spans the character's advance,
            // less one pixel.
            if (i == line.underline)
                painter.drawLine(x, y + metrics.ascent() + 1, x + advance - 1, y + metrics.ascent() + 1);
            x += advance;
        }
        y += metrics.height();
    }
}

}  // namespace forms
