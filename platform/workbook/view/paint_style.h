#pragma once
// Drawing a cell's style with QPainter, shared by the grid and the printed pages.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <functional>

#include "platform/workbook/model/workbook.h"

class QPainter;

namespace workbook {

QColor ToQColor(Colour colour);  // 0x00BBGGRR
// The font at the view scale, sized in pixels at 96 per inch, spaced without kerning.
QFont ScreenFont(const FontSpec& font, double scale);
// A cell in the stock font shows the workbook's default font.
const FontSpec& ShownFont(const Workbook& book, const Style& style);
// The value as the style shows it inside rect: number format fitted to the width (#### when a
// number does not fit), alignment, wrap, colour. widen, when given, answers the room that text
// of the given width may run over into.
void DrawCellValue(QPainter& painter, const QRect& rect, const Workbook& book, const Style& style,
                   const Value& value, double scale, const std::function<QRect(int textWidth)>& widen = {});
// Pattern 1 is solid in the foreground colour; 2 to 18 hatch the foreground over the background.
void FillPattern(QPainter& painter, const QRect& rect, const Style& style);
// lineScale widens the lines for devices finer than the screen (a printer at 600 per inch: 6.25).
void DrawBorderLine(QPainter& painter, const BorderSide& side, QPoint from, QPoint to, double lineScale = 1);

}  // namespace workbook
