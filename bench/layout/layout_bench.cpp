// Laying out a document of about 300 pages from scratch, and re-breaking one paragraph after a
// one-character edit in its middle, at two document lengths.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/font_record.h"
#include "engine/font_table.h"
#include "engine/par_cursor.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/tabs.h"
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

}  // namespace
