// What the user of a long sheet waits for, on a shown TF1Book: an input typed and painted, a row
// inserted or deleted and painted, an exact VLOOKUP over 10,000 rows, and the repaint of a sheet
// under a chart of the whole sheet. Each sits beside the plainer work it should cost about as
// much as: the same sheet painted without the chart, a plain scan of the lookup column.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/workbook/formula/coercion.h"
#include "platform/workbook/tests/plan_model.h"
#include "platform/workbook/view/grid_view.h"
#include "platform/workbook/view/tf1book.h"

namespace {

using workbook::TF1Book;
using workbook::Value;

constexpr int kRows = 10'000;

// A window of a usual size, shown and painted once.
void Show(TF1Book& book) {
    book.resize(1200, 800);
    book.show();
    QApplication::processEvents();
}

void Paint(TF1Book& book) {
    book.Grid().viewport()->repaint();
}

void LongModelInputChange(benchmark::State& state) {
    TF1Book book;
    workbook::testing::BuildLongModel(book.Book(), kRows);
    Show(book);
    book.SetActiveCell(1, 1);
    int value = 0;
    for (auto _ : state) {
        book.UserEnter(std::to_string(++value % 100 + 1));
        book.SetActiveCell(1, 1);
        Paint(book);
    }
}
BENCHMARK(LongModelInputChange)->Unit(benchmark::kMillisecond);

// Row 5 of the ledger inserted (kind 3, whole rows of the selection) and deleted again.
void LongModelRow(benchmark::State& state, bool insert) {
    TF1Book book;
    workbook::testing::BuildLongModel(book.Book(), kRows);
    Show(book);
    book.SetSelection("5:5");
    for (auto _ : state) {
        if (!insert) {
            state.PauseTiming();
            book.EditInsert(3);
            state.ResumeTiming();
        }
        insert ? book.EditInsert(3) : book.EditDelete(3);
        Paint(book);
        if (insert) {
            state.PauseTiming();
            book.EditDelete(3);
            state.ResumeTiming();
        }
    }
}
BENCHMARK_CAPTURE(LongModelRow, Insert, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LongModelRow, Delete, false)->Unit(benchmark::kMillisecond);

// The key sits in the last row, so the lookup reads the whole column.
void ExactVlookup10000Rows(benchmark::State& state) {
    workbook::Workbook book;
    for (int r = 0; r < kRows; ++r) {
        book.SetEntry(0, r, 0, std::to_string(1000 + r * 3) + ".25");
        book.SetEntry(0, r, 1, std::to_string(r));
    }
    book.SetEntry(0, 0, 3, "=VLOOKUP(E1,A1:B10000,2,FALSE)");
    const std::string key = std::to_string(1000 + (kRows - 1) * 3) + ".25";
    for (auto _ : state) book.SetEntry(0, 0, 4, key);
    if (book.CellValue(0, 0, 3) != Value(static_cast<double>(kRows - 1)))
        state.SkipWithError("lookup missed");
}
BENCHMARK(ExactVlookup10000Rows)->Unit(benchmark::kMicrosecond);

// The floor under it: the same 10,000 numbers scanned with ==.
void PlainScan10000Numbers(benchmark::State& state) {
    std::vector<double> column;
    for (int r = 0; r < kRows; ++r) column.push_back(1000 + r * 3 + 0.25);
    const double key = column.back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(column.data());
        benchmark::DoNotOptimize(std::find(column.begin(), column.end(), key));
    }
}
BENCHMARK(PlainScan10000Numbers)->Unit(benchmark::kMicrosecond);

// Comparisons at 15 significant digits over random pairs, against plain comparison.
std::vector<std::pair<double, double>> RandomPairs() {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> number(-1e6, 1e6);
    std::vector<std::pair<double, double>> pairs;
    for (int i = 0; i < 4096; ++i) pairs.emplace_back(number(random), number(random));
    return pairs;
}

void CompareFifteenDigitValues(benchmark::State& state) {
    std::vector<std::pair<Value, Value>> pairs;
    for (const auto& [a, b] : RandomPairs()) pairs.emplace_back(a, b);
    size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[i++ & 4095];
        benchmark::DoNotOptimize(workbook::CompareValues(a, b));
    }
}
BENCHMARK(CompareFifteenDigitValues);

void ComparePlainDoubles(benchmark::State& state) {
    const std::vector<std::pair<double, double>> pairs = RandomPairs();
    size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[i++ & 4095];
        benchmark::DoNotOptimize(a < b ? -1 : (a > b ? 1 : 0));
    }
}
BENCHMARK(ComparePlainDoubles);

// The ledger's sheet painted with a chart of the whole sheet over the window, and without one.
void RepaintSheet(benchmark::State& state, bool chart) {
    TF1Book book;
    workbook::testing::BuildLongModel(book.Book(), kRows);
    if (chart) {
        workbook::Chart whole;
        whole.data = workbook::RangeAddress{book.Book().ActiveSheet().Id(), 0, 0, workbook::kMaxRows - 1,
                                            workbook::kMaxColumns - 1};
        whole.x = 20;
        whole.y = 20;
        whole.width = 1000;
        whole.height = 600;
        book.Charts(book.Book().ActiveSheet().Id()).push_back(whole);
    }
    Show(book);
    for (auto _ : state) Paint(book);
}
BENCHMARK_CAPTURE(RepaintSheet, WholeSheetChart, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RepaintSheet, NoChart, false)->Unit(benchmark::kMillisecond);

}  // namespace
