#pragma once
// Decides the printed pages of a range: which rows and columns each page holds and the scale
// they print at. Pure arithmetic in the printer's device units; the renderer draws the pages.
#include <optional>
#include <vector>

#include "platform/workbook/model/workbook.h"

namespace workbook {

// Margins of every printed page, in inches.
inline constexpr double kSideMarginInches = 0.75;
inline constexpr double kTopBottomMarginInches = 1.0;
// Fitting to pages shrinks no further than this.
inline constexpr double kMinimumScale = 0.1;

struct PaperSize {
    double width = 0;  // portrait; landscape turns the paper
    double height = 0;
    double unitsPerInchX = 0;
    double unitsPerInchY = 0;
};

// The range's column widths and row heights at 100 per cent, in device units. A hidden column
// or row has size 0 and is skipped.
struct PrintExtents {
    RangeAddress range;
    std::vector<double> columnWidths;  // one for each column of the range
    std::vector<double> rowHeights;    // one for each row of the range
};

struct PrintPage {
    RangeAddress cells;  // hidden columns inside it print as nothing
};

struct PrintLayout {
    double scale = 1;
    // The printable area inside the margins, in device units of the turned paper.
    double left = 0, top = 0, width = 0, height = 0;
    int pagesAcross = 0;
    int pagesDown = 0;
    std::vector<PrintPage> pages;  // down the first column of pages, then the next across
};

class Paginator {
  public:
    Paginator(const PaperSize& paper, const PrintSettings& settings);
    PrintLayout Layout(const PrintExtents& extents) const;

  private:
    struct Bands {
        std::vector<std::pair<int, int>> across;  // column spans, inclusive offsets into the range
        std::vector<std::pair<int, int>> down;    // row spans
    };
    Bands Split(const PrintExtents& extents, double scale) const;
    double FitScale(const PrintExtents& extents) const;

    PaperSize paper_;
    PrintSettings settings_;
    double left_, top_, width_, height_;
};

// The print area, or else the active sheet's used range with the cells under its charts;
// nullopt when there is nothing to print.
std::optional<RangeAddress> PrintRange(const Workbook& book);

// The extents of a range of the sheet: column widths from characters of charWidth device units,
// row heights from twips.
PrintExtents MeasureRange(const Sheet& sheet, const RangeAddress& range, double charWidth,
                          double unitsPerInchY);

}  // namespace workbook
