// Saving a plan that holds one long table, as the writer saves a plan (the whole text selected, data
// type 2, a real file): at 8,000, 16,000 and 32,000 rows the time grows with the rows, not with
// their square; and one row of many cells, whose save grows with its cells.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <string>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"

namespace {

// Loads the text into a control from a file, selects all of it and times each save.
void TimeSaves(benchmark::State& state, const std::string& rtf) {
    SitedControl control{{.width = 800, .height = 600}};
    QTemporaryDir folder;
    const std::string opened = folder.path().toStdString() + "/opened.kv3";
    const std::string saved = folder.path().toStdString() + "/saved.kv3";
    std::ofstream(opened, std::ios::binary) << rtf;
    win::HWND window = control.Window();
    const auto call = [&](win::UINT message, PropCode code, win::LPARAM value) {
        return MCTRCtlProc(control.get(), window, message, static_cast<win::WPARAM>(code), value);
    };
    call(MSG_SET_PROP, PropCode::DataType, 2);
    call(MSG_SET_PROP, PropCode::FileName, reinterpret_cast<win::LPARAM>(opened.c_str()));
    call(MSG_SET_PROP, PropCode::FileLoad, 1);
    std::int32_t length = 0;
    call(MSG_GET_PROP, PropCode::TextLength, reinterpret_cast<win::LPARAM>(&length));
    call(MSG_SET_PROP, PropCode::SelStart, 0);
    call(MSG_SET_PROP, PropCode::SelLength, length);
    call(MSG_SET_PROP, PropCode::FileName, reinterpret_cast<win::LPARAM>(saved.c_str()));
    for (auto _ : state) call(MSG_SET_PROP, PropCode::FileSave, 1);
    state.counters["bytes"] =
        static_cast<double>(std::ifstream(saved, std::ios::binary | std::ios::ate).tellg());
}

// A table of the given rows and cells, each cell holding a short number.
std::string TableRtf(std::int64_t rows, std::int64_t cells) {
    std::string row = "\\trowd";
    for (std::int64_t cell = 0; cell < cells; ++cell) row += "\\cellx" + std::to_string(cell * 20 + 400);
    row += "\\pard\\intbl ";
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n";
    for (std::int64_t r = 0; r < rows; ++r) {
        rtf += row;
        for (std::int64_t cell = 0; cell < cells; ++cell) rtf += std::to_string(r + cell) + "\\cell ";
        rtf += "\\row\r\n";
    }
    return rtf + "\\pard\\par}";
}

void SaveLongTable(benchmark::State& state) {
    TimeSaves(state, TableRtf(state.range(0), 2));
    state.SetComplexityN(state.range(0));
}
// 8,000, 16,000 and 32,000 rows.
BENCHMARK(SaveLongTable)
    ->RangeMultiplier(2)
    ->Range(8000, 32000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void SaveWideRow(benchmark::State& state) {
    TimeSaves(state, TableRtf(1, state.range(0)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SaveWideRow)->Arg(1000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
