#pragma once
// What a chart shows of its block. The block is cut to the cells in use on its sheet; when it is
// wider than it is tall each row is a series, otherwise each column is. A first row (or column)
// with no numbers in it labels the categories, and a first column (or row) with no numbers in it
// names the series. Only the cells that the chart can draw are read: past maxCategories the
// categories are sampled at an even step, and series past kMaxChartSeries are left out.
#include <string>
#include <vector>

#include "platform/workbook/model/workbook.h"

namespace workbook {

inline constexpr int kMaxChartSeries = 12;

struct ChartSeries {
    bool seriesInRows = false;
    int categoryCount = 0;                    // in the block, labels not counted
    int categoryStep = 1;                     // every categoryStep-th category is drawn, from the first
    int seriesCount = 0;                      // in the block
    std::vector<std::string> categoryLabels;  // one per drawn category, or empty without a label row
    std::vector<std::string> seriesNames;     // one per drawn series, or empty without a name column
    std::vector<std::vector<double>> values;  // [series][drawn category]; NaN where no number stands
};

ChartSeries ReadChartSeries(const Workbook& book, const RangeAddress& block, int maxCategories);

}  // namespace workbook
