// A keystroke in the middle of a long document as the user makes it: a Qt key press and release sent
// to the editor's widget in a shown window, the event loop run until the widget has painted and, on
// an X display, until the server has taken what was flushed. The control and a QTextEdit holding the
// same text take turns in rounds of many keys (a character typed and taken out again by Backspace, at
// eight places of the middle paragraph in turn), so that a busy machine weighs on both alike; each
// figure is the median of the rounds: wall time, the process's processor time (user + system, all
// threads), the X requests and the events delivered a key costs, with the control's share of
// QTextEdit's, and the wall time split into the key's paint done and the final wait for the server,
// at 35, 224 and 1,000 laid-out pages. The time must not grow with the document's length.
// instructions.sh beside this file counts the instructions a key costs under callgrind. The
// engine-only case sends WM_CHAR (and Backspace) straight to the window procedure: the engine's share,
// without Qt's delivery and screen update.
#include <benchmark/benchmark.h>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

// The X requests sent so far on Qt's connection, none when Qt shows no X display: a request of
// nothing learns the next sequence number.
class XRequests {
  public:
    XRequests() {
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
            connection_ = x11->connection();
    }
    long Sent() {
        if (!connection_) return 0;
        const long sequence = xcb_no_operation(connection_).sequence;
        return sequence - ++own_;
    }
    // Waits until the server has worked through what was sent: the picture is on the display.
    void Sync() {
        if (!connection_) return;
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        ++own_;
    }

  private:
    xcb_connection_t* connection_ = nullptr;
    long own_ = 0;  // the requests sent here, not counted
};

// Counts the paint events of the widget that shows the text, and every event the application
// delivers (the turns of the event loop a key takes show in them).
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
    // Presses the key on the target and runs the event loop until the widget has painted, then the
    // turn that what the key left queued takes, and waits for the X server. The clock splits the key
    // at the paint and before the final wait: what the editor and Qt take to paint (with any wait of
    // Qt's own on the server), and what the server still takes after the last turn.
    void Stroke(QWidget* target, int key, const QString& text = {}) {
        const int before = paints_;
        QElapsedTimer clock;
        clock.start();
        SendKeyStroke(target, key, Qt::NoModifier, text);
        while (paints_ == before && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        paintedNs_ = clock.nsecsElapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 turned = clock.nsecsElapsed();
        x_.Sync();
        syncNs_ = clock.nsecsElapsed() - turned;
    }
    XRequests& X() { return x_; }
    // The last stroke's split, in microseconds.
    double PaintedUs() const { return static_cast<double>(paintedNs_) / 1e3; }
    double SyncUs() const { return static_cast<double>(syncNs_) / 1e3; }

  private:
    QWidget* widget_;
    int paints_ = 0;
    XRequests x_;
    qint64 paintedNs_ = 0;
    qint64 syncNs_ = 0;
};

// Every event delivered in the process while it lives.
class EventCount : public QObject {
  public:
    EventCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    EventCount(const EventCount&) = delete;
    EventCount& operator=(const EventCount&) = delete;
    bool eventFilter(QObject*, QEvent*) override {
        ++count;
        return false;
    }
    long count = 0;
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
    QWidget* Top() const { return Widget()->window(); }
    // Puts the caret at one of the places.
    void Place(int place) {
        Set(control.get(), PropCode::SelStart,
            static_cast<win::LPARAM>(document.middleStart + PlaceOffset(document, place)));
    }
    void Activate() {
        Top()->activateWindow();
        win::SetActiveWindow(window);
        win::SetFocus(window);
    }
};

// The editor widget Qt ships, holding the same text in a window of the same size.
struct TextEditSetup {
    Document document;
    QTextEdit edit;

    explicit TextEditSetup(int paragraphs) : document(DocumentText(paragraphs)) {
        edit.setAcceptRichText(false);
        edit.resize(kWidth, kHeight);
        std::string text = document.text;
        for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
            text.erase(at, 1);
        edit.setPlainText(QString::fromStdString(text));
        edit.show();
        Place(0);
    }
    QWidget* Widget() { return &edit; }
    QWidget* Top() { return &edit; }
    void Place(int which) {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(document.middleStartPlain + PlaceOffset(document, which));
        edit.setTextCursor(cursor);
    }
    void Activate() {
        edit.activateWindow();
        edit.setFocus();
    }
};

// What one editor's keys cost in one round, per key.
struct RoundCost {
    double wallUs = 0;
    double cpuUs = 0;
    double xRequests = 0;
    double events = 0;
    double paintedUs = 0;  // from the key sent to its paint done
    double syncUs = 0;     // the final wait for the X server
};

double ProcessCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// One key, timed: the only frame callgrind's toggle (instructions.sh) collects in, one name an editor.
template <class Setup>
[[gnu::noinline]] void TimedKey(PaintWatch& watch, Setup& setup, int key, const QString& text) {
    watch.Stroke(setup.Widget(), key, text);
}
[[gnu::noinline]] void ControlKey(PaintWatch& watch, ControlSetup& setup, int key, const QString& text) {
    TimedKey(watch, setup, key, text);
}
[[gnu::noinline]] void TextEditKey(PaintWatch& watch, TextEditSetup& setup, int key, const QString& text) {
    TimedKey(watch, setup, key, text);
}

constexpr int kRounds = 25;
constexpr int kPlacesARound = 8;  // a character and a Backspace at each: 16 keys a round

// One round of one editor: at each place the caret is put (not timed), then a character typed and
// taken out again, each key timed on its own.
template <class Setup, class Key>
RoundCost Round(Setup& setup, PaintWatch& watch, int& place, Key key) {
    setup.Activate();
    Settle(40);
    RoundCost cost;
    EventCount events;
    long eventsOutside = 0;
    for (int i = 0; i < kPlacesARound; ++i) {
        setup.Place(++place);
        const long beforeFlush = events.count;
        Flush();
        eventsOutside += events.count - beforeFlush;
        for (const bool insert : {true, false}) {
            const long requests = watch.X().Sent();
            const double cpu = ProcessCpuUs();
            QElapsedTimer clock;
            clock.start();
            key(watch, setup, insert ? Qt::Key_X : Qt::Key_Backspace, insert ? QString("x") : QString());
            cost.wallUs += static_cast<double>(clock.nsecsElapsed()) / 1e3;
            cost.cpuUs += ProcessCpuUs() - cpu;
            cost.xRequests += static_cast<double>(watch.X().Sent() - requests);
            cost.paintedUs += watch.PaintedUs();
            cost.syncUs += watch.SyncUs();
        }
    }
    constexpr double kKeys = 2 * kPlacesARound;
    cost.paintedUs /= kKeys;
    cost.syncUs /= kKeys;
    cost.wallUs /= kKeys;
    cost.cpuUs /= kKeys;
    cost.xRequests /= kKeys;
    cost.events = static_cast<double>(events.count - eventsOutside) / kKeys;
    return cost;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The two editors side by side on the display, taking turns round by round (which goes first
// alternates). The reported time is the control's median wall time a key; the counters give the rest.
void Keystroke(benchmark::State& state) {
    const int paragraphs = static_cast<int>(state.range(0));
    ControlSetup control(paragraphs);
    TextEditSetup edit(paragraphs);
    control.Top()->move(0, 0);
    edit.Top()->move(kWidth + 40, 0);
    PaintWatch controlWatch(control.Widget());
    PaintWatch editWatch(edit.edit.viewport());
    // The views move to the caret with the first keys, before the rounds.
    int controlPlace = 0;
    int editPlace = 0;
    Round(control, controlWatch, controlPlace, ControlKey);
    Round(edit, editWatch, editPlace, TextEditKey);
    std::vector<RoundCost> controlCosts;
    std::vector<RoundCost> editCosts;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            if (round % 2 == 0) {
                controlCosts.push_back(Round(control, controlWatch, controlPlace, ControlKey));
                editCosts.push_back(Round(edit, editWatch, editPlace, TextEditKey));
            } else {
                editCosts.push_back(Round(edit, editWatch, editPlace, TextEditKey));
                controlCosts.push_back(Round(control, controlWatch, controlPlace, ControlKey));
            }
        }
    }
    const auto median = [](const std::vector<RoundCost>& costs, double RoundCost::*field) {
        std::vector<double> values;
        for (const RoundCost& cost : costs) values.push_back(cost.*field);
        return Median(values);
    };
    const auto ratio = [&](double RoundCost::*field) {
        std::vector<double> values;
        for (std::size_t i = 0; i < controlCosts.size(); ++i)
            values.push_back(editCosts[i].*field > 0 ? controlCosts[i].*field / (editCosts[i].*field) : 0);
        return Median(values);
    };
    state.SetIterationTime(median(controlCosts, &RoundCost::wallUs) / 1e6);
    state.counters["pages"] = control.pages;
    state.counters["wall_us"] = median(controlCosts, &RoundCost::wallUs);
    state.counters["qte_wall_us"] = median(editCosts, &RoundCost::wallUs);
    state.counters["wall_x"] = ratio(&RoundCost::wallUs);
    state.counters["cpu_us"] = median(controlCosts, &RoundCost::cpuUs);
    state.counters["qte_cpu_us"] = median(editCosts, &RoundCost::cpuUs);
    state.counters["cpu_x"] = ratio(&RoundCost::cpuUs);
    state.counters["xreq"] = median(controlCosts, &RoundCost::xRequests);
    state.counters["qte_xreq"] = median(editCosts, &RoundCost::xRequests);
    state.counters["events"] = median(controlCosts, &RoundCost::events);
    state.counters["qte_events"] = median(editCosts, &RoundCost::events);
    state.counters["painted_us"] = median(controlCosts, &RoundCost::paintedUs);
    state.counters["qte_painted_us"] = median(editCosts, &RoundCost::paintedUs);
    state.counters["sync_us"] = median(controlCosts, &RoundCost::syncUs);
    state.counters["qte_sync_us"] = median(editCosts, &RoundCost::syncUs);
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

// Paragraph counts that give about 35, 224 and 1,000 laid-out pages.
void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(230)->Arg(1467)->Arg(6570)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Keystroke)->Apply(Sizes)->Iterations(1)->UseManualTime();
BENCHMARK(EngineOnlyWmChar)->Apply(Sizes)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
