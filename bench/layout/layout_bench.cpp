// Laying out a document of about 300 pages from scratch, re-breaking one paragraph after a
// one-character edit in its middle, at two document lengths, and loading a plan of about 100 pages
// from its file the way a host loads one, painted and cleared again; and loading one long table. A
// document written by another word processor is opened to its first paint and to its full layout
// beside QTextDocument reading the same text and formats, and saved as plain text beside
// QTextDocument's plain text.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>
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
                                        touched.end + delta, kItemsQuiet);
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

// One table row of many narrow cells, each holding a character, as a hostile file has it: past the
// 4,096 cells a row takes, the rest pile up as paragraphs of its last cell. Loading and painting it
// grows with the cells, not with their square.
void LoadWideRow(benchmark::State& state) {
    std::string rtf = "{\\rtf1\\trowd";
    for (std::int64_t cell = 0; cell < state.range(0); ++cell)
        rtf += "\\cellx" + std::to_string(20 * (cell + 1));
    rtf += "\\pard\\intbl ";
    for (std::int64_t cell = 0; cell < state.range(0); ++cell) rtf += "x\\cell ";
    TimeLoads(state, rtf + "\\row\\pard\\par}");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LoadWideRow)->Arg(2000)->Arg(8000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// A document as another word processor writes one: every paragraph and run wrapped in control
// words that this reader does not know (revision marks, languages, writing direction, layout
// flags), a style sheet and an info group that it skips. The same text and formats as HTML for
// QTextDocument, the reader a Qt program would use instead.
struct ForeignDocument {
    std::string rtf;
    QString html;
};

constexpr int kForeignParsPerPage = 8;  // body paragraphs of about 600 characters on a page

ForeignDocument ForeignText(int pages) {
    ForeignDocument doc;
    doc.rtf =
        "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff0\\deff0\\stshfdbch0\\stshfloch0"
        "\\stshfhich0\\stshfbi0\\deflang2057\\deflangfe2057\\themelang2057\\themelangfe0"
        "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
        "{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Arial;}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red31\\green73\\blue125;}\r\n"
        "{\\*\\defchp \\fs22\\lang2057\\langfe1033\\loch\\af31506\\hich\\af31506}\r\n"
        "{\\stylesheet{\\ql \\li0\\ri0\\sa160\\sl259\\slmult1\\widctlpar\\wrapdefault Normal;}"
        "{\\s1\\ql \\li0\\ri0\\sb240\\keepn heading 1;}}\r\n"
        "{\\*\\rsidtbl \\rsid4459021\\rsid7480723\\rsid9511460}\r\n"
        "{\\info{\\author A. Writer}{\\creatim\\yr2026\\mo3\\dy2\\hr10\\min4}}\r\n"
        "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\\gutter0\\ltrsect\r\n"
        "\\widowctrl\\ftnbj\\aenddoc\\trackmoves0\\trackformatting1\\donotembedsysfont1\r\n";
    doc.html = "<html><body>";
    std::mt19937 random(11);
    const char* words[] = {"plan ",       "market ", "the ",    "cash ",      "forecast ", "a ",
                           "customers, ", "sales ",  "growth ", "quarterly ", "of ",       "margin "};
    const auto sentence = [&](int count) {
        std::string text;
        for (int w = 0; w < count; ++w) text += words[random() % 12];
        return text;
    };
    const auto escaped = [](const std::string& text) { return QString::fromLatin1(text).toHtmlEscaped(); };
    const int paragraphs = pages * kForeignParsPerPage * 9 / 10;
    for (int p = 0; p < paragraphs; ++p) {
        if (p % 24 == 0) {
            const std::string title = "Chapter " + std::to_string(p / 24 + 1);
            doc.rtf +=
                "\\pard\\plain \\ltrpar\\s1\\ql \\li0\\ri0\\sb240\\keepn\\widctlpar\\wrapdefault"
                "\\faauto\\outlinelevel0\\rin0\\lin0\\itap0 \\rtlch\\fcs1 \\ab\\af1\\afs28 "
                "\\ltrch\\fcs0 \\b\\f1\\fs28\\cf2\\lang2057\\insrsid7480723 " +
                title + "\\par\r\n";
            doc.html +=
                "<p style=\"margin-top:16px\"><span style=\"font-family:Arial; font-size:14pt; "
                "font-weight:bold; color:#1f497d\">" +
                escaped(title) + "</span></p>";
        }
        const std::string plain1 = sentence(40);
        const std::string bold = sentence(4);
        const std::string plain2 = sentence(30);
        const std::string italic = sentence(6);
        const std::string plain3 = sentence(12);
        doc.rtf +=
            "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\sa160\\sl259\\slmult1\\widctlpar\\wrapdefault"
            "\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 \\rtlch\\fcs1 \\af0\\afs22"
            "\\alang1025 \\ltrch\\fcs0 \\f0\\fs22\\lang2057\\langfe1033\\cgrid\\langnp2057 "
            "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid4459021 " +
            plain1 + "}{\\rtlch\\fcs1 \\ab\\af0 \\ltrch\\fcs0 \\b\\insrsid4459021 " + bold +
            "}{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid9511460 " + plain2 +
            "}{\\rtlch\\fcs1 \\ai\\af0 \\ltrch\\fcs0 \\i\\insrsid9511460 " + italic +
            "}{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid4459021 " + plain3 + "}\\par\r\n";
        doc.html += "<p style=\"margin-bottom:10px; font-family:'Times New Roman'; font-size:11pt\">" +
                    escaped(plain1) + "<b>" + escaped(bold) + "</b>" + escaped(plain2) + "<i>" +
                    escaped(italic) + "</i>" + escaped(plain3) + "</p>";
    }
    doc.rtf += "}";
    doc.html += "</body></html>";
    return doc;
}

// Bytes of the heap in use, large blocks (mapped apart) included.
double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;

// The control hosting a foreign document's file, the way a host opens one.
struct ForeignOpen {
    SitedControl control{{.width = kViewWidth, .height = kViewHeight}};
    QTemporaryDir folder;
    std::string path;
    std::size_t bytes = 0;

    ForeignOpen(const char* name, const std::string& contents) {
        path = folder.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << contents;
        bytes = contents.size();
    }
    win::LRESULT Call(win::UINT message, PropCode code, win::LPARAM value) {
        return MCTRCtlProc(control.get(), control.Window(), message, static_cast<win::WPARAM>(code), value);
    }
    RYXTEXT* Doc() { return CtrlEngineBlock(control.get())->document; }
    void Load(int dataType) {
        Call(MSG_SET_PROP, PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str()));
        Call(MSG_SET_PROP, PropCode::DataType, dataType);
        Call(MSG_SET_PROP, PropCode::FileLoad, 1);
    }
    void Paint() {
        win::InvalidateRect(control.Window(), nullptr, win::TRUE);
        win::UpdateWindow(control.Window());
    }
    // What the background formatting of the idle work comes to: every paragraph laid out, then the
    // document stacked and paginated.
    void FinishLayout() {
        CallContext ctx;
        ContextFromCtrl(&ctx, control.get());
        ContextGetDC(&ctx);
        for (std::int32_t p = 0; p < Doc()->parCount; ++p) {
            ParCursor cursor;
            ParCursorInit(&cursor, Doc(), p);
            ParEnsureLaidOut(&ctx, &cursor);
        }
        DocLayoutFrom(Doc(), 0, 0);
        ContextRelease(&ctx);
    }
    void Clear() {
        std::int16_t cleared = 0;
        Call(MSG_GET_PROP, PropCode::ClearAll, reinterpret_cast<win::LPARAM>(&cleared));
    }
};

// Open: read the file and paint the first screen; with the range's second value 1, lay out the
// whole document as the idle work does after it.
void OpenForeignRtf(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    const bool full = state.range(1) != 0;
    ForeignOpen open("foreign.rtf", ForeignText(pages).rtf);
    double heap = 0;
    double pageCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = HeapInUse();
        state.ResumeTiming();
        open.Load(3);
        open.Paint();
        if (full) open.FinishLayout();
        state.PauseTiming();
        heap = HeapInUse() - before;
        if (full) pageCount = open.Doc()->docHeight / 1000.0;  // about 1000 pixels a page, as Qt below
        open.Clear();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(open.bytes);
    state.counters["pages"] = pageCount;
    state.counters["heap"] = heap;
}
BENCHMARK(OpenForeignRtf)
    ->ArgsProduct({{35, 224, 300, 1000}, {0, 1}})
    ->ArgNames({"pages", "full"})
    ->Unit(benchmark::kMillisecond);

// QTextDocument on the same text: parse the HTML and paint the first screen, or lay it all out.
void OpenForeignQt(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    const bool full = state.range(1) != 0;
    const QString html = ForeignText(pages).html;
    QImage screen(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
    double heap = 0;
    double pageCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = HeapInUse();
        state.ResumeTiming();
        {
            QTextDocument doc;
            doc.setHtml(html);
            doc.setTextWidth(kViewWidth);
            if (full) benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
            QPainter painter(&screen);
            doc.drawContents(&painter, QRectF(0, 0, kViewWidth, kViewHeight));
            painter.end();
            state.PauseTiming();
            heap = HeapInUse() - before;
            pageCount = doc.size().height() / 1000.0;
            state.ResumeTiming();
        }
    }
    state.counters["pages"] = pageCount;  // at about 1000 pixels a page, once laid out
    state.counters["heap"] = heap;
}
BENCHMARK(OpenForeignQt)
    ->ArgsProduct({{35, 224, 300, 1000}, {0, 1}})
    ->ArgNames({"pages", "full"})
    ->Unit(benchmark::kMillisecond);

// Saving the whole document as plain text (the old file replaced only by a complete new one),
// against QTextDocument's plain text saved the same way.
void SavePlainText(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    ForeignOpen open("foreign.rtf", ForeignText(pages).rtf);
    open.Load(3);
    const std::string out = open.folder.path().toStdString() + "/saved.txt";
    open.Call(MSG_SET_PROP, PropCode::FileName, reinterpret_cast<win::LPARAM>(out.c_str()));
    open.Call(MSG_SET_PROP, PropCode::DataType, 0);
    std::int32_t length = 0;
    open.Call(MSG_GET_PROP, PropCode::TextLength, reinterpret_cast<win::LPARAM>(&length));
    open.Call(MSG_SET_PROP, PropCode::SelStart, 0);
    open.Call(MSG_SET_PROP, PropCode::SelLength, length);
    for (auto _ : state) open.Call(MSG_SET_PROP, PropCode::FileSave, 1);
    state.counters["bytes"] =
        static_cast<double>(std::ifstream(out, std::ios::binary | std::ios::ate).tellg());
}
BENCHMARK(SavePlainText)->Arg(224)->Unit(benchmark::kMillisecond);

void SavePlainTextQt(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    QTextDocument doc;
    doc.setHtml(ForeignText(pages).html);
    QTemporaryDir folder;
    const QString out = folder.path() + "/saved.txt";
    // Written as a careful Qt program saves: to a new file put in place of the old one when complete.
    for (auto _ : state) {
        QSaveFile file(out);
        file.open(QIODevice::WriteOnly);
        file.write(doc.toPlainText().toLocal8Bit());
        file.commit();
    }
}
BENCHMARK(SavePlainTextQt)->Arg(224)->Unit(benchmark::kMillisecond);

}  // namespace
