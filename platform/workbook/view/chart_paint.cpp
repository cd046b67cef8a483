/*
 * Paints a column or line chart of a workbook range into a rectangle, scaled so screen and print
 * agree. DrawChart reads the series, finds a value range that always includes zero, then lays out
 * the legend, value-axis ticks and category labels, shrinking the plot for each. The series are
 * drawn last. TickStep picks the axis spacing, TickText formats ticks in the figures' own number
 * format, and FitLabels chooses one or two label lines and a type size.
 */
#include "platform/workbook/view/chart_paint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/workbook/format/number_format.h"
#include "platform/workbook/model/chart_series.h"
#include "platform/workbook/view/range_edit.h"

namespace workbook {
namespace {

const QColor kSeriesColours[] = {
    QColor(0x33, 0x66, 0xCC), QColor(0xDC, 0x39, 0x12), QColor(0xFF, 0x99, 0x00), QColor(0x10, 0x96, 0x18),
    QColor(0x99, 0x00, 0x99), QColor(0x00, 0x99, 0xC6), QColor(0xDD, 0x44, 0x77), QColor(0x66, 0xAA, 0x00),
    QColor(0xB8, 0x2E, 0x2E), QColor(0x31, 0x63, 0x95), QColor(0x99, 0x44, 0x99), QColor(0x22, 0xAA, 0x99),
};
const QColor kAxisGrid(0xE0, 0xE0, 0xE0);

// A tick step of 1, 2 or 5 times a power of ten giving about four intervals over span.
double TickStep(double span) {
    // Aiming at four intervals, the rough step is raised to the next 1, 2 or 5 times a power of
    // ten. For example, span 8 gives rough 2 and step 2, while span 37 gives rough 9.25, no factor
    // fits, and the step is 10.
    const double rough = span / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (rough <= factor * power) return factor * power;
    return 10 * power;
}

// A tick in the number format of the figures (General when they have none of their own).
QString TickText(double value, const std::string& format) {
    // Ticks reached by adding steps can land a hair off zero and would print as a tiny exponent,
    // so those values are snapped to zero.
    const double tick = std::abs(value) < 1e-12 ? 0.0 : value;
    if (format.empty() || format == "General") return QString::number(tick, 'g', 10);
    return QString::fromStdString(FormatValue(tick, format).text);
}

// How the category labels fit under their slots: on one line, or on two lines taking turns, in a
// smaller type where even two lines are too narrow, so that a printed year keeps all its months.
struct LabelLayout {
    QFont font;
    int lines = 1;
};

LabelLayout FitLabels(const std::vector<std::string>& labels, const QFont& font, double slot, int gap) {
    LabelLayout layout{font, 1};
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const std::string& label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(label)));
    if (widest + gap <= slot) return layout;
    layout.lines = 2;
    if (widest + gap <= 2 * slot) return layout;
    // Smaller type, down to two thirds of the chart's own; past that the labels are thinned out.
    const int size = font.pixelSize();
    // Scales the size so the widest label fills two slots less the gap. For example, size 12, slot
    // 40, gap 3 and widest 120 give 12 * 77 / 120 = 7. The two-thirds floor, (24 + 2) / 3 = 8,
    // then wins, and any labels that still collide are skipped when drawn.
    const int fitted = static_cast<int>(size * (2 * slot - gap) / widest);
    layout.font.setPixelSize(std::max({4, fitted, (2 * size + 2) / 3}));
    return layout;
}

}  // namespace

void DrawChart(QPainter& painter, const QRect& rect, const Chart& chart, const Workbook& book, double scale) {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, Qt::white);
    // Pen width follows the scale, e.g. 3.125 rounds to 3, but is never below one device pixel.
    const int line = std::max(1, static_cast<int>(std::lround(scale)));
    painter.setPen(QPen(Qt::black, line));
    painter.drawRect(rect.adjusted(0, 0, -line, -line));
    QFont font = painter.font();
    font.setPixelSize(std::max(4, static_cast<int>(std::lround(11 * scale))));
    font.setKerning(false);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int pad = std::max(2, static_cast<int>(std::lround(6 * scale)));
    if (!chart.data) {
        painter.drawText(rect, Qt::AlignCenter, ErrorText(ErrorCode::Ref));
        painter.restore();
        return;
    }
    // Read no more categories than can stand two pixels apart.
    const ChartSeries data =
        ReadChartSeries(book, *chart.data, std::max(1, rect.width() / std::max(2, 2 * line)));
    // Starting both bounds at 0 keeps zero inside the value range, so columns always rise or fall
    // from a zero line that is on the axis.
    double low = 0, high = 0;
    bool any = false;
    for (const std::vector<double>& values : data.values)
        for (const double v : values)
            if (!std::isnan(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
                any = true;
            }
    // When any value was seen, at least one series exists, so data.values.front() below is not
    // reached on an empty list.
    if (!any || !std::isfinite(high - low)) {
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("No figures to chart"));
        painter.restore();
        return;
    }
    // Only when every figure is zero; a span of one keeps TickStep's logarithm and the axis
    // scaling finite.
    if (high == low) high = low + 1;
    std::string format;
    if (data.formatRow >= 0)
        format = EffectiveStyle(book, *book.SheetById(chart.data->sheet), data.formatRow, data.formatCol)
                     .numberFormat;
    const double step = TickStep(high - low);
    // Rounds the range out to whole steps. For example, low -3, high 37 and step 10 give an axis
    // from -10 to 40.
    const double axisLow = std::floor(low / step) * step, axisHigh = std::ceil(high / step) * step;

    QRect plot = rect.adjusted(pad, pad, -pad, -pad);
    // Legend along the top: one entry per drawn series, named "Series n" where no name stands.
    const int series = static_cast<int>(data.values.size());
    if (series > 1 || !data.seriesNames.empty()) {
        int x = plot.left();
        const int box = metrics.ascent();
        for (int s = 0; s < series; ++s) {
            const QString name = data.seriesNames.empty() || data.seriesNames[s].empty()
                                     ? QStringLiteral("Series %1").arg(s + 1)
                                     : QString::fromStdString(data.seriesNames[s]);
            painter.fillRect(QRect(x, plot.top() + (metrics.height() - box) / 2, box, box),
                             kSeriesColours[s]);
            x += box + pad / 2;
            painter.setPen(Qt::black);
            painter.drawText(QPoint(x, plot.top() + metrics.ascent()), name);
            x += metrics.horizontalAdvance(name) + pad * 2;
        }
        if (data.seriesCount > series) {
            painter.drawText(QPoint(x, plot.top() + metrics.ascent()),
                             QStringLiteral("(%1 more not shown)").arg(data.seriesCount - series));
        }
        plot.setTop(plot.top() + metrics.height() + pad);
    }
    int tickWidth = 0;
    // The half-step tolerance keeps the last tick even when repeated additions drift just past
    // axisHigh.
    for (double v = axisLow; v <= axisHigh + step / 2; v += step)
        tickWidth = std::max(tickWidth, metrics.horizontalAdvance(TickText(v, format)));
    plot.setLeft(plot.left() + tickWidth + pad);
    const int categories = static_cast<int>(data.values.front().size());
    // Width per category. Each category's label, bar group or line point is centred in its slot.
    const double slot = static_cast<double>(std::max(1, plot.width())) / categories;
    const LabelLayout labels = FitLabels(data.categoryLabels, font, slot, pad / 2);
    if (!data.categoryLabels.empty())
        plot.setBottom(plot.bottom() - labels.lines * QFontMetrics(labels.font).height() - pad / 2);
    // Too little room left after the legend, ticks and labels, so the chart keeps only its frame
    // and background.
    if (plot.width() < 4 || plot.height() < 4) {
        painter.restore();
        return;
    }
    auto yOf = [&](double v) {
        return plot.bottom() -
               static_cast<int>(std::lround((v - axisLow) / (axisHigh - axisLow) * plot.height()));
    };

    // Value axis with its ticks and light lines across the plot.
    for (double v = axisLow; v <= axisHigh + step / 2; v += step) {
        const int y = yOf(v);
        painter.setPen(QPen(kAxisGrid, line));
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(Qt::black);
        const QString text = TickText(v, format);
        painter.drawText(
            QPoint(plot.left() - pad / 2 - metrics.horizontalAdvance(text), y + metrics.ascent() / 2 - 1),
            text);
    }
    painter.setPen(QPen(Qt::black, line));
    painter.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    const int zero = yOf(std::clamp(0.0, axisLow, axisHigh));
    painter.drawLine(plot.left(), zero, plot.right(), zero);

    // Category labels under the axis, on the lines chosen above; a label that would still run into
    // the one before on its line is left out.
    painter.setFont(labels.font);
    const QFontMetrics labelMetrics(labels.font);
    // One running right edge per label line. Alternating lines let neighbouring labels overlap
    // horizontally as long as they do not on the same line.
    std::vector<int> lineEnd(static_cast<size_t>(labels.lines), plot.left() - 1);
    for (int c = 0; c < static_cast<int>(data.categoryLabels.size()); ++c) {
        const QString text = QString::fromStdString(data.categoryLabels[c]);
        const int width = labelMetrics.horizontalAdvance(text);
        const int x = plot.left() + static_cast<int>((c + 0.5) * slot) - width / 2;
        int& end = lineEnd[static_cast<size_t>(c % labels.lines)];
        if (x <= end) continue;
        const int y =
            plot.bottom() + pad / 2 + (c % labels.lines) * labelMetrics.height() + labelMetrics.ascent();
        painter.drawText(QPoint(x, y), text);
        end = x + width + pad / 2;
    }
    painter.setFont(font);

    for (int s = 0; s < series; ++s) {
        const std::vector<double>& values = data.values[s];
        if (chart.kind == ChartKind::Column) {
            // Bars of all series share the middle 80% of the slot. For example, slot 50 and 2
            // series give bars 20 wide, with series 1 starting at c * 50 + 5 + 20.
            const double bar = slot * 0.8 / series;
            for (int c = 0; c < categories; ++c) {
                if (std::isnan(values[c])) continue;
                const int x = plot.left() + static_cast<int>(c * slot + slot * 0.1 + s * bar);
                const int y = yOf(values[c]);
                // The bar spans from the value to the zero line, so negative values hang below it.
                painter.fillRect(QRect(QPoint(x, std::min(y, zero)),
                                       QPoint(x + std::max(0, static_cast<int>(bar) - 1), std::max(y, zero))),
                                 kSeriesColours[s]);
            }
            continue;
        }
        painter.setPen(QPen(kSeriesColours[s], 2 * line));
        QPolygon run;
        // A missing value breaks the line. A run of one point is drawn as a dot so an isolated
        // value stays visible.
        auto flush = [&] {
            if (run.size() == 1) painter.drawPoint(run.front());
            if (run.size() > 1) painter.drawPolyline(run);
            run.clear();
        };
        for (int c = 0; c < categories; ++c) {
            if (std::isnan(values[c])) {
                flush();
                continue;
            }
            run << QPoint(plot.left() + static_cast<int>((c + 0.5) * slot), yOf(values[c]));
        }
        flush();
    }
    painter.restore();
}

}  // namespace workbook
