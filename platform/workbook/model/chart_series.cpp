#include "platform/workbook/model/chart_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/workbook/model/value.h"

namespace workbook {
namespace {

bool IsNumber(const Value& value) {
    return std::holds_alternative<double>(value);
}

std::string LabelText(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "TRUE" : "FALSE";
    if (const auto* error = std::get_if<ErrorCode>(&value)) return ErrorText(*error);
    return {};
}

}  // namespace

ChartSeries ReadChartSeries(const Workbook& book, const RangeAddress& block, int maxCategories) {
    ChartSeries out;
    const int sheetIndex = book.SheetIndex(block.sheet);
    if (sheetIndex < 0) return out;
    const std::optional<RangeAddress> used = book.SheetAt(sheetIndex).cells.UsedRange();
    if (!used) return out;
    // A whole-column or whole-sheet block costs no more than the cells in use.
    const RangeAddress cut{block.sheet, std::max(block.row1, used->row1), std::max(block.col1, used->col1),
                           std::min(block.row2, used->row2), std::min(block.col2, used->col2)};
    if (cut.row1 > cut.row2 || cut.col1 > cut.col2) return out;

    out.seriesInRows = cut.col2 - cut.col1 > cut.row2 - cut.row1;
    // Series s, category c, counted from the block's first row and column.
    auto at = [&](int s, int c) {
        return out.seriesInRows ? book.CellValue(sheetIndex, cut.row1 + s, cut.col1 + c)
                                : book.CellValue(sheetIndex, cut.row1 + c, cut.col1 + s);
    };
    const int series = out.seriesInRows ? cut.row2 - cut.row1 + 1 : cut.col2 - cut.col1 + 1;
    const int categories = out.seriesInRows ? cut.col2 - cut.col1 + 1 : cut.row2 - cut.row1 + 1;

    // Names along the first category, labels along the first series; the corner belongs to neither.
    bool names = categories > 1;
    for (int s = series > 1 ? 1 : 0; names && s < std::min(series, kMaxChartSeries + 1); ++s)
        names = !IsNumber(at(s, 0));
    const int firstCategory = names ? 1 : 0;
    const int stepCap = std::max(1, maxCategories);
    const int categoryCount = categories - firstCategory;
    const int step = std::max(1, (categoryCount + stepCap - 1) / stepCap);
    bool labels = series > 1;
    for (int c = firstCategory; labels && c < categories; c += step) labels = !IsNumber(at(0, c));
    const int firstSeries = labels ? 1 : 0;

    out.categoryCount = categoryCount;
    out.categoryStep = step;
    out.seriesCount = series - firstSeries;
    const int drawnSeries = std::min(out.seriesCount, kMaxChartSeries);
    for (int c = firstCategory; labels && c < categories; c += step)
        out.categoryLabels.push_back(LabelText(at(0, c)));
    for (int s = firstSeries; s < firstSeries + drawnSeries; ++s) {
        if (names) out.seriesNames.push_back(LabelText(at(s, 0)));
        std::vector<double>& values = out.values.emplace_back();
        for (int c = firstCategory; c < categories; c += step) {
            const Value value = at(s, c);
            values.push_back(IsNumber(value) ? std::get<double>(value)
                                             : std::numeric_limits<double>::quiet_NaN());
        }
    }
    return out;
}

}  // namespace workbook
