// A keystroke in the middle of a long document as the user makes it: WM_CHAR (and Backspace to take
// it out again) sent to a run-mode control's window, with the re-break and the repaint of the changed
// lines into the window's image. The time must not grow with the document's length.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/document.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "platform/win/focus.h"
#include "platform/win/messages.h"
#include "platform/win/user.h"

namespace {

constexpr int kParLength = 500;  // characters a paragraph; 2000 of them make about 300 pages

std::string DocumentText(int paragraphs) {
    std::mt19937 random(300);
    const char* words[] = {"plan ", "market ", "the ", "cash ", "forecast ", "a ", "customers, "};
    std::string text;
    for (int p = 0; p < paragraphs; ++p) {
        std::string par;
        while (static_cast<int>(par.size()) < kParLength) par += words[random() % 7];
        text += par + "\r\n";
    }
    return text;
}

void Set(CRyx32Ctrl* control, PropCode code, win::LPARAM value) {
    MCTRCtlProc(control, control->GetHwnd(), MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
}

void KeystrokeInTheMiddle(benchmark::State& state) {
    const int paragraphs = static_cast<int>(state.range(0));
    SitedControl control({.width = 640, .height = 480});
    const win::HWND window = control.Window();
    win::SetFocus(window);
    const std::string text = DocumentText(paragraphs);
    Set(control.get(), PropCode::Text, reinterpret_cast<win::LPARAM>(text.c_str()));
    Set(control.get(), PropCode::SelStart, static_cast<win::LPARAM>(text.size() / 2));
    // The view moves to the cursor with the first key, before the timing starts.
    win::SendMessage(window, win::WM_CHAR, 'x', 1);
    win::SendMessage(window, win::WM_KEYDOWN, win::VK_BACK, 1);
    bool insert = true;
    for (auto _ : state) {
        if (insert) {
            win::SendMessage(window, win::WM_CHAR, 'x', 1);
        } else {
            win::SendMessage(window, win::WM_KEYDOWN, win::VK_BACK, 1);
        }
        insert = !insert;
    }
    state.counters["pages"] = static_cast<double>(control->Block().document->docHeight) / 1000.0;
    win::DestroyWindow(window);
}
BENCHMARK(KeystrokeInTheMiddle)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
