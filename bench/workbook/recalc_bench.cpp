// Recalculating a 3-sheet, 36-month plan of about 5,000 formulas: after one input changes, and
// from scratch.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/workbook/model/workbook.h"
#include "platform/workbook/tests/plan_model.h"

namespace {

using workbook::Workbook;

constexpr int kLines = 64;

int CountFormulas(const Workbook& book) {
    int count = 0;
    for (int s = 0; s < book.SheetCount(); ++s)
        book.SheetAt(s).cells.ForEach(
            [&](int, int, const workbook::Cell& cell) { count += cell.formula != nullptr; });
    return count;
}

// The one-off cost of month 30 changes; months 30 to 36 and the totals follow.
void OneInputChange(benchmark::State& state) {
    Workbook book;
    workbook::testing::BuildPlanModel(book, kLines);
    int value = 0;
    for (auto _ : state) book.SetEntry(0, 13, 30, std::to_string(++value % 1000));
    state.counters["formulas"] = CountFormulas(book);
}
BENCHMARK(OneInputChange)->Unit(benchmark::kMicrosecond);

void FullRecalculation(benchmark::State& state) {
    Workbook book;
    workbook::testing::BuildPlanModel(book, kLines);
    for (auto _ : state) book.Recalculate();
    state.counters["formulas"] = CountFormulas(book);
}
BENCHMARK(FullRecalculation)->Unit(benchmark::kMicrosecond);

}  // namespace
