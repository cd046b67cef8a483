#pragma once
// Drawing a chart with QPainter, shared by the grid and the printed pages.
#include <QRect>

#include "platform/workbook/model/chart.h"
#include "platform/workbook/model/workbook.h"

class QPainter;

namespace workbook {

// The chart's series as columns or lines inside rect, with a value axis, the category labels
// and, for named or several series, a legend. scale sizes text and lines (1 on the screen at
// 100 per cent).
void DrawChart(QPainter& painter, const QRect& rect, const Chart& chart, const Workbook& book, double scale);

}  // namespace workbook
