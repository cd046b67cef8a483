// A keystroke in the middle of a long document as the user makes it: a Qt key press and release sent
// to the control's widget in a shown window, the event loop run until the widget has painted the
// result. Typing a character and Backspace are timed apart, at eight places of the middle paragraph in
// turn, at 35, 300 and 1,000 laid-out pages,
// beside a QTextEdit holding the same text and receiving the same events in the same run. The time
// must not grow with the document's length. The engine-only case sends WM_CHAR (and Backspace)
// straight to the window procedure: the engine's share, without Qt's delivery and screen update.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <climits>
#include <memory>
#include <random>
#include <string>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/key_strokes.h"
#include "control/tests/host/sited_control.h"
#include "engine/document.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "platform/win/focus.h"
#include "platform/win/messages.h"
#include "platform/win/user.h"
#include "platform/win/window_widget.h"

namespace {

constexpr int kParLength = 500;  // characters a paragraph
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kA4TextHeightTwips = 16838 - 2 * 1440;

// The document's text, paragraphs ending in "\r\n", with where its middle paragraph starts: in the
// text as the control counts it (a break is two positions) and without the breaks' "\r".
struct Document {
    std::string text;
    int middleStart = 0;
    int middleStartPlain = 0;
    int middleLength = 0;
};

Document DocumentText(int paragraphs) {
    std::mt19937 random(300);
    const char* words[] = {"plan ", "market ", "the ", "cash ", "forecast ", "a ", "customers, "};
    Document document;
    for (int p = 0; p < paragraphs; ++p) {
        std::string par;
        while (static_cast<int>(par.size()) < kParLength) par += words[random() % 7];
        if (p == paragraphs / 2) {
            document.middleStart = static_cast<int>(document.text.size());
            document.middleStartPlain = document.middleStart - p;
            document.middleLength = static_cast<int>(par.size());
        }
        document.text += par + "\r\n";
    }
    return document;
}

// Where the keys go: eight places spread over the lines of the middle paragraph, taken in turn.
// Whether a character makes the rest of its paragraph wrap anew depends on the place, so a single
// place would compare places rather than document lengths or editors.
constexpr int kPlaces = 8;

int PlaceOffset(const Document& document, int place) {
    return 20 + (place % kPlaces) * (document.middleLength - 40) / kPlaces;
}

// Counts the paint events of the widget that shows the text.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~PaintWatch() override { widget_->removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints_;
        return false;
    }
    // Presses the key on the target and runs the event loop until the widget has painted.
    void Stroke(QWidget* target, int key, const QString& text = {}) {
        const int before = paints_;
        SendKeyStroke(target, key, Qt::NoModifier, text);
        QElapsedTimer clock;
        clock.start();
        while (paints_ == before && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

  private:
    QWidget* widget_;
    int paints_ = 0;
};

// Lets what moving the caret asked for (its repaint) happen before the timed keystroke.
void Flush() {
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Set(CRyx32Ctrl* control, PropCode code, win::LPARAM value) {
    MCTRCtlProc(control, control->GetHwnd(), MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
}

// The control holding the document with the caret in the middle, laid out to the end.
struct ControlSetup {
    SitedControl control{{.width = kWidth, .height = kHeight}};
    win::HWND window = control.Window();
    double pages = 0;

    Document document;

    explicit ControlSetup(int paragraphs) : document(DocumentText(paragraphs)) {
        win::SetActiveWindow(window);
        win::SetFocus(window);
        const std::string& text = document.text;
        Set(control.get(), PropCode::Text, reinterpret_cast<win::LPARAM>(text.c_str()));
        Place(0);
        // The idle tick lays the rest out in the background; the page count is read once it is done.
        const RYXTEXT* document = control->Block().document;
        QElapsedTimer clock;
        clock.start();
        while ((document->backgroundFormat != kNoParagraph || document->deferredRelayout != kNoParagraph) &&
               clock.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Pages of A4 less inch margins; Ctrl+End lays the document out to its end, then the caret
        // goes back to the middle.
        Set(control.get(), PropCode::PageHeight, kA4TextHeightTwips);
        SendKeyStroke(Widget(), Qt::Key_End, Qt::ControlModifier);
        Settle(300);
        pages =
            document->pageHeight > 0 ? static_cast<double>(document->docHeight) / document->pageHeight : 0;
        Place(0);
        Settle(300);
    }
    QWidget* Widget() const { return win::WidgetFromWindow(window); }
    // Puts the caret at one of the places.
    void Place(int place) {
        Set(control.get(), PropCode::SelStart,
            static_cast<win::LPARAM>(document.middleStart + PlaceOffset(document, place)));
    }
};

// The user's keystroke on the control: `timedInsert` times typing a character (the Backspace that
// takes it out again is not timed), else the Backspace.
void ControlKeystroke(benchmark::State& state, bool timedInsert) {
    ControlSetup setup(static_cast<int>(state.range(0)));
    PaintWatch watch(setup.Widget());
    // The view moves to the caret with the first key, before the timing starts.
    watch.Stroke(setup.Widget(), Qt::Key_X, "x");
    watch.Stroke(setup.Widget(), Qt::Key_Backspace);
    Settle(300);
    int place = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup.Place(++place);
        Flush();
        if (timedInsert) state.ResumeTiming();
        watch.Stroke(setup.Widget(), Qt::Key_X, "x");
        if (timedInsert) state.PauseTiming();
        if (!timedInsert) state.ResumeTiming();
        watch.Stroke(setup.Widget(), Qt::Key_Backspace);
        if (timedInsert) state.ResumeTiming();
    }
    state.counters["pages"] = setup.pages;
}

void ControlInsert(benchmark::State& state) {
    ControlKeystroke(state, true);
}
void ControlBackspace(benchmark::State& state) {
    ControlKeystroke(state, false);
}

// The same keystrokes on the editor widget Qt ships, holding the same text in a window of the same size.
void TextEditKeystroke(benchmark::State& state, bool timedInsert) {
    const Document document = DocumentText(static_cast<int>(state.range(0)));
    QTextEdit edit;
    edit.setAcceptRichText(false);
    edit.resize(kWidth, kHeight);
    std::string text = document.text;
    for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
        text.erase(at, 1);
    edit.setPlainText(QString::fromStdString(text));
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    const auto place = [&](int which) {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(document.middleStartPlain + PlaceOffset(document, which));
        edit.setTextCursor(cursor);
    };
    place(0);
    PaintWatch watch(edit.viewport());
    watch.Stroke(&edit, Qt::Key_X, "x");
    watch.Stroke(&edit, Qt::Key_Backspace);
    Settle(300);
    int which = 0;
    for (auto _ : state) {
        state.PauseTiming();
        place(++which);
        Flush();
        if (timedInsert) state.ResumeTiming();
        watch.Stroke(&edit, Qt::Key_X, "x");
        if (timedInsert) state.PauseTiming();
        if (!timedInsert) state.ResumeTiming();
        watch.Stroke(&edit, Qt::Key_Backspace);
        if (timedInsert) state.ResumeTiming();
    }
}

void TextEditInsert(benchmark::State& state) {
    TextEditKeystroke(state, true);
}
void TextEditBackspace(benchmark::State& state) {
    TextEditKeystroke(state, false);
}

// The engine's share: WM_CHAR and Backspace sent straight to the window procedure, alternating, with
// no event loop between them (Qt's delivery and the screen update are not in it).
void EngineOnlyWmChar(benchmark::State& state) {
    ControlSetup setup(static_cast<int>(state.range(0)));
    win::SendMessage(setup.window, win::WM_CHAR, 'x', 1);
    win::SendMessage(setup.window, win::WM_KEYDOWN, win::VK_BACK, 1);
    bool insert = true;
    int place = 0;
    for (auto _ : state) {
        if (insert) {
            state.PauseTiming();
            setup.Place(++place);
            state.ResumeTiming();
            win::SendMessage(setup.window, win::WM_CHAR, 'x', 1);
        } else {
            win::SendMessage(setup.window, win::WM_KEYDOWN, win::VK_BACK, 1);
        }
        insert = !insert;
    }
    state.counters["pages"] = setup.pages;
}

// Paragraph counts that give about 35, 300 and 1,000 laid-out pages.
void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(230)
        ->Arg(1970)
        ->Arg(6570)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(ControlInsert)->Apply(Sizes);
BENCHMARK(TextEditInsert)->Apply(Sizes);
BENCHMARK(ControlBackspace)->Apply(Sizes);
BENCHMARK(TextEditBackspace)->Apply(Sizes);
BENCHMARK(EngineOnlyWmChar)->Apply(Sizes);

}  // namespace
