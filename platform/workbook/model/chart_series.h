#pragma once
// What a chart shows of its block. The block is cut to the cells in use on its sheet; when it is
// wider than it is tall each row is a series, otherwise each column is. The first rows (or
// columns) with no numbers in them label the categories, and the first columns (or rows) with no
// numbers in them name the series, each by the text nearest the figures: a title row above a row
// of months leaves the months as the labels. Rows and columns inside the block with nothing to
// draw are left out, so a blank row is no series and a blank column no gap. Only the cells that
// the chart can draw are read: past maxCategories the categories are sampled at an even step, and
// series past kMaxChartSeries are left out.
#include <string>
#include <vector>

#include "platform/workbook/model/workbook.h"

namespace workbook {

inline constexpr int kMaxChartSeries = 12;

struct ChartSeries {
    bool seriesInRows = false;
    int seriesCount = 0;                      // with figures in the block
    std::vector<std::string> categoryLabels;  // one per drawn category, or empty without a label row
    std::vector<std::string> seriesNames;     // one per drawn series, or empty without a name column
    std::vector<std::vector<double>> values;  // [series][drawn category]; NaN where no number stands
    // The cell of the first figure drawn, whose number format the value axis takes; -1 without one.
    int formatRow = -1, formatCol = -1;
};

ChartSeries ReadChartSeries(const Workbook& book, const RangeAddress& block, int maxCategories);

}  // namespace workbook
