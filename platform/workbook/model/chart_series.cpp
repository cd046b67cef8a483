/*
 * Turns a block of a sheet into the figures a chart draws. The block is clipped to the sheet's
 * used range, and its shape picks the orientation. The lambdas rowOf, colOf and at map a (series,
 * category) pair to a cell, so the rest is written once for both orientations. Leading label
 * series and name categories are found first, then the sampled categories are read. Last, the
 * categories with neither a label nor a figure are dropped from every list together.
 */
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

// Text, booleans and errors give a label. A number or anything else gives an empty string, which
// makes the callers keep searching further from the figures.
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
    // An unknown sheet, an unused sheet or a block outside the used cells all return the default
    // result: no values and formatRow -1.
    if (sheetIndex < 0) return out;
    const std::optional<RangeAddress> used = book.SheetAt(sheetIndex).cells.UsedRange();
    if (!used) return out;
    // A whole-column or whole-sheet block costs no more than the cells in use.
    const RangeAddress cut{block.sheet, std::max(block.row1, used->row1), std::max(block.col1, used->col1),
                           std::min(block.row2, used->row2), std::min(block.col2, used->col2)};
    if (cut.row1 > cut.row2 || cut.col1 > cut.col2) return out;

    // A block wider than it is tall puts series in rows, and a square one puts them in columns.
    // For rows 2..4 and columns 1..5, 4 > 2, so there are three row series of five categories.
    out.seriesInRows = cut.col2 - cut.col1 > cut.row2 - cut.row1;
    // Series s, category c, counted from the block's first row and column.
    auto rowOf = [&](int s, int c) { return cut.row1 + (out.seriesInRows ? s : c); };
    auto colOf = [&](int s, int c) { return cut.col1 + (out.seriesInRows ? c : s); };
    auto at = [&](int s, int c) { return book.CellValue(sheetIndex, rowOf(s, c), colOf(s, c)); };
    const int series = out.seriesInRows ? cut.row2 - cut.row1 + 1 : cut.col2 - cut.col1 + 1;
    const int categories = out.seriesInRows ? cut.col2 - cut.col1 + 1 : cut.row2 - cut.row1 + 1;
    auto seriesHasNumber = [&](int s, int firstCategory) {
        for (int c = firstCategory; c < categories; ++c)
            if (IsNumber(at(s, c))) return true;
        return false;
    };

    // Label rows lead the series and name columns lead the categories; at least one of each is
    // left for the figures.
    int labelSeries = 0;
    while (labelSeries < series - 1 && !seriesHasNumber(labelSeries, 0)) ++labelSeries;
    // Name columns are judged only on the data series, those past the label rows.
    auto categoryHasNumber = [&](int c) {
        for (int s = labelSeries; s < series; ++s)
            if (IsNumber(at(s, c))) return true;
        return false;
    };
    int nameCategories = 0;
    while (nameCategories < categories - 1 && !categoryHasNumber(nameCategories)) ++nameCategories;

    const int stepCap = std::max(1, maxCategories);
    const int categoryCount = categories - nameCategories;
    // A ceiling division, so at most stepCap categories are drawn: 100 categories with
    // maxCategories 30 give step (100 + 29) / 30 = 4 and draw 25 of them. A maxCategories of zero
    // or less counts as 1.
    const int step = std::max(1, (categoryCount + stepCap - 1) / stepCap);
    std::vector<int> drawn;  // categories read, before the blank ones are left out
    for (int c = nameCategories; c < categories; c += step) drawn.push_back(c);

    std::vector<std::string> labels;
    for (int c : drawn) {
        std::string label;
        // Searches the label rows from the one nearest the figures outwards and takes the first
        // non-empty text.
        for (int s = labelSeries - 1; s >= 0 && label.empty(); --s) label = LabelText(at(s, c));
        labels.push_back(std::move(label));
    }
    std::vector<std::string> names;
    for (int s = labelSeries; s < series; ++s) {
        // A series with no figure past the name columns is skipped and not counted.
        if (!seriesHasNumber(s, nameCategories)) continue;
        ++out.seriesCount;
        // Series past kMaxChartSeries are still counted in seriesCount but are not read and get no
        // name.
        if (static_cast<int>(out.values.size()) == kMaxChartSeries) continue;
        std::string name;
        for (int c = nameCategories - 1; c >= 0 && name.empty(); --c) name = LabelText(at(s, c));
        names.push_back(std::move(name));
        std::vector<double>& values = out.values.emplace_back();
        for (int c : drawn) {
            const Value value = at(s, c);
            if (!IsNumber(value)) {
                // NaN keeps one entry per drawn category in each series, aligned with labels.
                values.push_back(std::numeric_limits<double>::quiet_NaN());
                continue;
            }
            values.push_back(std::get<double>(value));
            // The first figure in reading order, series by series, gives the format cell.
            if (out.formatRow < 0) {
                out.formatRow = rowOf(s, c);
                out.formatCol = colOf(s, c);
            }
        }
    }

    // A category with neither a label nor a figure would only leave a gap.
    std::vector<bool> keep(drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        keep[i] = !labels[i].empty();
        for (const std::vector<double>& values : out.values) keep[i] = keep[i] || !std::isnan(values[i]);
    }
    // Compacts a list in place by keep and preserves its order; each list passed in has
    // drawn.size() entries.
    auto kept = [&keep](auto& list) {
        size_t to = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!keep[i]) continue;
            if (to != i) list[to] = std::move(list[i]);
            ++to;
        }
        list.resize(to);
    };
    for (std::vector<double>& values : out.values) kept(values);
    // Labels are stored only when there is a label row, and names only when there is a name
    // column. Names are per series and need no compaction.
    if (labelSeries > 0) {
        kept(labels);
        out.categoryLabels = std::move(labels);
    }
    if (nameCategories > 0) out.seriesNames = std::move(names);
    return out;
}

}  // namespace workbook
