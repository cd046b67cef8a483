// The user's path through plansheet's main window in a 10,000-row model: a whole row selected,
// Edit > Insert (or Edit > Delete) chosen, until the window has run what the command left and the
// grid is painted again.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "platform/workbook/tests/plan_model.h"
#include "platform/workbook/view/grid_view.h"
#include "platform/workbook/view/tf1book.h"
#include "sheet/main.h"

namespace {

constexpr int kRows = 10'000;

QAction* EditMenuItem(sheet::TfrmMain& form, const QString& caption) {
    for (QAction* top : form.menuBar()->actions())
        if (top->text() == "&Edit" && top->menu())
            for (QAction* item : top->menu()->actions())
                if (item->text() == caption) return item;
    return nullptr;
}

void Shown(sheet::TfrmMain& form) {
    QApplication::processEvents();
    form.spread->Grid().viewport()->repaint();
}

void PlansheetRow(benchmark::State& state, bool insert) {
    sheet::TfrmMain form;
    sheet::FirstActivation = false;  // the window opens on the model, not on File New
    workbook::testing::BuildLongModel(form.spread->Book(), kRows);
    form.resize(1200, 800);
    form.show();
    QApplication::processEvents();
    form.spread->SetSelection("5:5");
    QAction* insertItem = EditMenuItem(form, "&Insert");
    QAction* deleteItem = EditMenuItem(form, "&Delete");
    if (!insertItem || !deleteItem) {
        state.SkipWithError("no Edit > Insert or Edit > Delete");
        return;
    }
    for (auto _ : state) {
        if (!insert) {
            state.PauseTiming();
            insertItem->trigger();
            Shown(form);
            state.ResumeTiming();
        }
        (insert ? insertItem : deleteItem)->trigger();
        Shown(form);
        if (insert) {
            state.PauseTiming();
            deleteItem->trigger();
            Shown(form);
            state.ResumeTiming();
        }
    }
    if (form.spread->CellText(6, 1) != "6") state.SkipWithError("the rows did not come back in place");
}
BENCHMARK_CAPTURE(PlansheetRow, Insert, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlansheetRow, Delete, false)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
