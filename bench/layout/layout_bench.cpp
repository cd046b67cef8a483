// Laying out a document of about 300 pages from scratch, re-breaking one paragraph after a
// one-character edit in its middle, at two document lengths, and loading a plan of about 100 pages
// from its file the way a host loads one, painted and cleared again; and loading one long table.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/call_context.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/engine_entry.h"
#include "engine/font_record.h"
#include "engine/font_table.h"
#include "engine/par_cursor.h"
#include "engine/paragraph.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/run_list.h"
#include "engine/tabs.h"
#include "platform/win/paint.h"
#include "render/doc_layout.h"
#include "render/items.h"
#include "render/layout.h"
#include "render/line_break.h"
#include "render/touched_items.h"

namespace {

constexpr std::int32_t kParLength = 500;  // characters a paragraph
constexpr std::int32_t kWidth = 600;

struct Bench {
    SitedControl control{{.width = kWidth, .height = 400}};
    CallContext ctx;

    explicit Bench(int paragraphs) {
        ContextFromCtrl(&ctx, control.get());
        ContextGetDC(&ctx);
        RYXTEXT* doc = ctx.document;
        DocFreeAll(doc);
        doc->docWidth = kWidth;
        const int fonts[] = {Font("Arial", 10), Font("Times New Roman", 12), Font("Courier New", 9),
                             Font("Arial", 16)};
        std::mt19937 random(300);
        const char* words[] = {"plan ", "market ", "the ", "cash ", "forecast ", "a ", "\t", "customers, "};
        for (int p = 0; p < paragraphs; ++p) {
            std::string text;
            while (static_cast<std::int32_t>(text.size()) < kParLength) text += words[random() % 8];
            ParRecord par;
            ParInit(doc, &par);
            par.text = static_cast<char*>(std::realloc(par.text, text.size() + 4));
            std::memcpy(par.text, text.c_str(), text.size() + 1);
            par.length = static_cast<std::int32_t>(text.size());
            par.capacity = par.length + 4;
            par.left = kMinLeftIndent;
            par.width = kWidth - 2 * kMinLeftIndent;
            par.firstIndent = p % 3 == 0 ? 20 : 0;
            TabsAdd(&par, 300, p % 2 == 0 ? kTabLeft : kTabRight);
            DADestruct(&par.fontRuns);
            RunsInit(&par.fontRuns, fonts[p % 4]);
            // A stretch in another format in every paragraph.
            DAAt<Run>(&par.fontRuns, 0)->end = 100;
            *static_cast<Run*>(DAEnsure(&par.fontRuns, 1)) = Run{fonts[(p + 1) % 4], 180};
            *static_cast<Run*>(DAEnsure(&par.fontRuns, 2)) = Run{fonts[p % 4], POS_END};
            DocInsertPar(doc, -1, &par);
            ParFree(&par);
        }
        LayoutAll();
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;
    ~Bench() { ContextRelease(&ctx); }

    int Font(const char* face, int points) {
        FontRecord key;
        SetFontFace(key, face, 64);
        key.height = FontPointsToHeight(points);
        return FindOrAddFont(ctx.document, key, -1, -1);
    }
    void LayoutAll() {
        for (std::int32_t p = 0; p < ctx.document->parCount; ++p) {
            ParCursor cursor;
            ParCursorInit(&cursor, ctx.document, p);
            ParEnsureLaidOut(&ctx, &cursor);
        }
        DocLayoutFrom(ctx.document, 0, 0);
    }
    // Inserts one character at the offset (or removes it again) and re-breaks the paragraph.
    void Edit(ParRecord* par, std::int32_t at, bool insert) {
        const std::int32_t removed = insert ? 0 : 1;
        const std::int32_t delta = insert ? 1 : -1;
        const TouchedItems touched = FindTouchedItems(par, at, removed);
        if (insert) {
            std::memmove(par->text + at + 1, par->text + at, static_cast<std::size_t>(par->length - at + 1));
            par->text[at] = 'x';
        } else {
            std::memmove(par->text + at, par->text + at + 1, static_cast<std::size_t>(par->length - at));
        }
        par->length += delta;
        for (std::uint32_t i = 0; i + 1 < par->fontRuns.count; ++i) {
            if (DAAt<Run>(&par->fontRuns, i)->end > at) DAAt<Run>(&par->fontRuns, i)->end += delta;
        }
        const int built = BuildItemList(&ctx, par, touched.first, touched.count, touched.start,
                                        touched.end + delta, nullptr, 0, nullptr, kItemsQuiet);
        BreakResult result;
        ParBreakLines(&ctx, par, touched.first, touched.count, built - touched.count, delta, &result, at + 1);
    }
};

void LayoutFromScratch(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    RYXTEXT* doc = bench.ctx.document;
    for (auto _ : state) {
        for (std::int32_t p = 0; p < doc->parCount; ++p) ParInvalidateLines(doc, DocPar(doc, p), p);
        bench.LayoutAll();
        benchmark::DoNotOptimize(doc->docHeight);
    }
    state.counters["bytes"] = static_cast<double>(doc->parCount) * kParLength;
    state.counters["pages"] = static_cast<double>(doc->docHeight) / 1000.0;  // about 1000 pixels a page
}
BENCHMARK(LayoutFromScratch)->Arg(2000)->Unit(benchmark::kMillisecond);

void RebreakAfterEdit(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    RYXTEXT* doc = bench.ctx.document;
    ParRecord* par = DocPar(doc, doc->parCount / 2);
    const std::int32_t at = par->length / 2;
    bool insert = true;
    for (auto _ : state) {
        bench.Edit(par, at, insert);
        insert = !insert;
    }
}
BENCHMARK(RebreakAfterEdit)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A plan as the writer saves one: headings, body text in several formats with tabs, and a table
// of figures with dotted gridlines after every chapter.
std::string PlanRtf(int chapters) {
    std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}"
        "{\\f2\\fmodern Courier New;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n";
    std::mt19937 random(7);
    const char* words[] = {"plan ", "market ", "the ", "cash ", "forecast ", "a ", "customers, ", "sales "};
    for (int c = 0; c < chapters; ++c) {
        rtf += "\\pard\\plain\\f0\\fs32\\b Chapter " + std::to_string(c + 1) + "\\b0\\par\r\n";
        for (int p = 0; p < 12; ++p) {
            rtf += "\\pard\\plain\\f1\\fs22\\fi360\\tx2880\\tqr\\tx7200 ";
            for (int w = 0; w < 80; ++w) {
                if (w % 17 == 5) rtf += "\\b ";
                if (w % 17 == 9) rtf += "\\b0\\cf1 ";
                if (w % 17 == 12) rtf += "\\cf0\\f2 ";
                if (w % 17 == 15) rtf += "\\f1\\tab ";
                rtf += words[random() % 8];
            }
            rtf += "\\par\r\n";
        }
        for (int row = 0; row < 4; ++row) {
            rtf += "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl\\f0\\fs20 ";
            for (int cell = 0; cell < 3; ++cell) rtf += std::to_string(row * 1000 + cell * 17) + "\\cell ";
            rtf += "\\row\r\n";
        }
    }
    return rtf + "\\pard\\par}";
}

// Loads the text from a file the way a host loads one, painted and cleared again, for each step.
void TimeLoads(benchmark::State& state, const std::string& rtf) {
    SitedControl control{{.width = 800, .height = 600}};
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/plan.kv3";
    std::ofstream(path, std::ios::binary) << rtf;
    win::HWND window = control.Window();
    const auto call = [&](win::UINT message, PropCode code, win::LPARAM value) {
        return MCTRCtlProc(control.get(), window, message, static_cast<win::WPARAM>(code), value);
    };
    call(MSG_SET_PROP, PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str()));
    call(MSG_SET_PROP, PropCode::DataType, 3);
    std::int32_t paragraphs = 0;
    for (auto _ : state) {
        call(MSG_SET_PROP, PropCode::FileLoad, 1);
        win::InvalidateRect(window, nullptr, win::TRUE);
        win::UpdateWindow(window);
        state.PauseTiming();
        paragraphs = CtrlEngineBlock(control.get())->document->parCount;
        std::int16_t cleared = 0;
        call(MSG_GET_PROP, PropCode::ClearAll, reinterpret_cast<win::LPARAM>(&cleared));
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(rtf.size());
    state.counters["paragraphs"] = paragraphs;
}

void LoadPlanFromFile(benchmark::State& state) {
    TimeLoads(state, PlanRtf(static_cast<int>(state.range(0))));
}
BENCHMARK(LoadPlanFromFile)->Arg(60)->Unit(benchmark::kMillisecond);

// One long table of two cells a row: the time grows with the rows, not with their square.
void LoadLongTable(benchmark::State& state) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n";
    for (std::int64_t row = 0; row < state.range(0); ++row)
        rtf +=
            "\\trowd\\cellx2000\\cellx4000\\pard\\intbl " + std::to_string(row) + "\\cell x\\cell\\row\r\n";
    TimeLoads(state, rtf + "\\pard\\par}");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LoadLongTable)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
