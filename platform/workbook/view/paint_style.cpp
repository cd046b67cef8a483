/*
 * Turns model styles into Qt drawing: packed colours, fonts at the view scale, formatted and
 * aligned cell values, pattern fills and border lines. The functions keep no state; they leave set
 * on the painter the pen and font they choose, and restore only its clip. DrawCellValue alone
 * calls back, through widen, so the view decides how far left-aligned text runs into neighbouring
 * cells.
 */
#include "platform/workbook/view/paint_style.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/workbook/format/number_format.h"
#include "platform/workbook/view/cell_text.h"

namespace workbook {
namespace {

// Patterns 2 to 18 in order of the brushes that come closest to them.
constexpr Qt::BrushStyle kHatches[] = {
    Qt::Dense4Pattern, Qt::Dense2Pattern, Qt::Dense6Pattern,    Qt::HorPattern,   Qt::VerPattern,
    Qt::BDiagPattern,  Qt::FDiagPattern,  Qt::DiagCrossPattern, Qt::CrossPattern, Qt::HorPattern,
    Qt::VerPattern,    Qt::BDiagPattern,  Qt::FDiagPattern,     Qt::CrossPattern, Qt::DiagCrossPattern,
    Qt::Dense5Pattern, Qt::Dense7Pattern};

}  // namespace

QColor ToQColor(Colour colour) {
    // The red channel is in the low byte, then green, then blue, so 0x0000FF is pure red.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QFont ScreenFont(const FontSpec& spec, double scale) {
    QFont font(QString::fromStdString(spec.name));
    // Points become pixels at 96 per inch: 10 points at 100 per cent gives 13.3, rounded to 13.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.size * 96.0 / 72.0 * scale))));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strike);
    font.setKerning(false);
    return font;
}

const FontSpec& ShownFont(const Workbook& book, const Style& style) {
    static const FontSpec stock;
    // A style whose font equals a default FontSpec has set none, so the workbook's default font is
    // shown.
    return style.font == stock ? book.defaultFont : style.font;
}

namespace {

constexpr int kTextMargin = 2;

int AlignmentFlags(const Style& style, HorizontalAlignment align) {
    int flags = style.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    switch (align) {
        case HorizontalAlignment::Right:
            flags |= Qt::AlignRight;
            break;
        case HorizontalAlignment::Centre:
            flags |= Qt::AlignHCenter;
            break;
        default:
            flags |= Qt::AlignLeft;
            break;
    }
    switch (style.vertical) {
        case VerticalAlignment::Top:
            return flags | Qt::AlignTop;
        case VerticalAlignment::Centre:
            return flags | Qt::AlignVCenter;
        default:
            return flags | Qt::AlignBottom;
    }
}

}  // namespace

void DrawCellValue(QPainter& painter, const QRect& cellRect, const Workbook& book, const Style& style,
                   const Value& value, double scale, const std::function<QRect(int)>& widen) {
    if (IsEmpty(value)) return;
    const QFont font = ScreenFont(ShownFont(book, style), scale);
    painter.setFont(font);
    // Measured against the painter's device, so the widths match what is drawn.
    const QFontMetrics metrics(font, painter.device());
    const int margin = std::max(1, static_cast<int>(kTextMargin * scale));
    QRect rect = cellRect.adjusted(margin, 0, -margin, 0);
    const FormattedValue shown =
        FormatValueForWidth(value, style.numberFormat, rect.width(), [&](std::string_view text) {
            return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
        });
    const QString text = QString::fromStdString(shown.text);
    const HorizontalAlignment align = ShownAlignment(style, value);
    const int textWidth = metrics.horizontalAdvance(text);
    // Only left-aligned, unwrapped, non-numeric text that is too wide overflows; widen gets the
    // text width plus both margins, and one margin comes off the edge it returns.
    if (widen && !shown.numeric && !style.wrap && align == HorizontalAlignment::Left &&
        textWidth > rect.width())
        rect.setRight(widen(textWidth + 2 * margin).right() - margin);
    // A colour from the number format wins over the font's colour.
    painter.setPen(ToQColor(shown.colour.value_or(ShownFont(book, style).colour)));
    painter.save();
    // The clip is the cell, or the widened span, with the margins restored, so text never spills
    // past it.
    painter.setClipRect(rect.adjusted(-margin, 0, margin, 0));
    QString drawn = text;
    // Fill repeats the text across the cell.
    if (align == HorizontalAlignment::Fill && !text.isEmpty())
        while (metrics.horizontalAdvance(drawn + text) <= rect.width()) drawn += text;
    painter.drawText(rect, AlignmentFlags(style, align), drawn);
    painter.restore();
}

void FillPattern(QPainter& painter, const QRect& rect, const Style& style) {
    if (style.pattern <= 0) return;
    if (style.pattern == 1) {
        painter.fillRect(rect, ToQColor(style.patternForeground));
        return;
    }
    painter.fillRect(rect, ToQColor(style.patternBackground));
    // Codes past the table use its last brush; pattern 5, for one, gives index 3, a horizontal
    // hatch.
    const int index = std::clamp(style.pattern - 2, 0, static_cast<int>(std::size(kHatches)) - 1);
    painter.fillRect(rect, QBrush(ToQColor(style.patternForeground), kHatches[index]));
}

void DrawBorderLine(QPainter& painter, const BorderSide& side, QPoint from, QPoint to, double lineScale) {
    if (side.style <= 0) return;
    QPen pen(ToQColor(side.colour));
    // Style 1 and unknown codes stay one-pixel solid lines.
    int width = 1;
    switch (side.style) {
        case 2:
            width = 2;
            break;
        case 3:
            pen.setStyle(Qt::DashLine);
            break;
        case 4:
            pen.setStyle(Qt::DotLine);
            break;
        case 5:
            width = 3;
            break;
        case 7:
            pen.setStyle(Qt::DotLine);
            pen.setColor(pen.color().lighter(150));
            break;
        default:
            break;
    }
    // The width follows lineScale but never drops below one pixel.
    pen.setWidth(std::max(1, static_cast<int>(width * lineScale)));
    painter.setPen(pen);
    if (side.style != 6) {
        painter.drawLine(from, to);
        return;
    }
    // Double: two thin lines apart, across the line's direction.
    const int gap = std::max(1, static_cast<int>(lineScale));
    // A vertical line, with both ends at the same x, is doubled sideways; with a gap of 1 the two
    // lines lie 2 pixels apart.
    const QPoint offset = from.x() == to.x() ? QPoint(gap, 0) : QPoint(0, gap);
    painter.drawLine(from - offset, to - offset);
    painter.drawLine(from + offset, to + offset);
}

}  // namespace workbook
