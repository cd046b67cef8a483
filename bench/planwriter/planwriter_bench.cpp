// What a planwriter user waits for on a long plan, on the user's path: the key or menu command given
// to the real editor window, the event loop run until the window has painted what followed. The plan
// is a generated 118-page plan of the 68 sections; each case is timed over its own repetitions:
//   Save       the Save command (Ctrl+S).
//   Export     the Export dialog's OK, to a plain-text file.
//   Open       the "Open a plan" dialog's OK after Open (Ctrl+O) and No to saving, to the plan shown
//              (frozen: until the event loop runs again).
//   Preview    the Preview command, to the first page painted in the preview.
//   ReplaceAll the Replace dialog's Replace All of a word found 2,112 times.
//   FirstSpell the Spelling command (F9), to the spelling dialog painted; once a process (the first check is
//   the case):
//              run the program once per sample, with --benchmark_filter=FirstSpell.
// Built the same way against an earlier build's sources, it times that build beside this one
// (bench/planwriter/compare.sh).
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "platform/forms/find_dialog.h"
#include "platform/forms/message_form.h"
#include "writer/dicfrm.h"
#include "writer/editfrm.h"
#include "writer/globals.h"
#include "writer/kelvordl.h"
#include "writer/plan_control.h"
#include "writer/plan_printing.h"
#include "writer/planfrm.h"
#include "writer/ryxprev.h"

namespace {

using writer::TfrmEdit;

constexpr int kSections = 68;
constexpr int kReplacedWords = 2112;
constexpr char kHeader[] = "00000000000100000000000000100000000000000100000000000000100034120000";

// A plan as users write them: per section a heading, a red note in hidden text, a blue placeholder
// and paragraphs of prose; "forecast" stands 2,112 times in it and one word is misspelt near the
// start of section 2, where the first spelling check stops.
QByteArray PlanText(int parsPerSection) {
    std::mt19937 random(118);
    const char* words[] = {"the",   "plan",  "market",  "customers", "sales", "price", "growth",
                           "staff", "year",  "costs",   "our",       "will",  "and",   "with",
                           "from",  "local", "service", "business",  "cash",  "first", "premises"};
    QByteArray rtf = QByteArray(
                         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0"
                         "\\blue0;\\red0\\green0\\blue255;}\\pard\\RYXpt99\\RYXnt99\\plain\\f0\\fs20{"
                         "\\RYXht1000\\cf1 ") +
                     kHeader + "}";
    int forecasts = 0;
    for (int section = 1; section <= kSections; ++section) {
        const QByteArray tag = QByteArray::number(section == 1 ? 99 : section - 1);
        if (section > 1) rtf += "\\pard\\RYXpt" + tag + "\\RYXnt" + tag + "\\plain\\f0\\fs20";
        rtf += "\\b Section " + QByteArray::number(section) + " of the plan\\b0\\par";
        rtf += "\\pard\\RYXnt" + tag +
               "\\plain\\f0\\fs20\\cf1\\RYXv32000\\RYXht999 Note: say here what the reader must know "
               "about this part of the plan.\\par";
        rtf += "\\pard\\RYXnt" + tag + "\\plain\\f0\\fs20 {\\RYXht1\\cf2 [Write about the market here]}\\par";
        for (int par = 0; par < parsPerSection; ++par) {
            rtf += "\\pard\\RYXnt" + tag + "\\plain\\f0\\fs20 ";
            if (section == 2 && par == 0) rtf += "Our buisness ";
            for (int word = 0; word < 82; ++word) {
                if (word % 20 == 7 && forecasts < kReplacedWords) {
                    rtf += "forecast ";
                    ++forecasts;
                }
                rtf += words[random() % std::size(words)];
                rtf += word % 12 == 11 ? ". " : " ";
            }
            rtf += "end.\\par";
        }
    }
    return rtf + "}";
}

// Runs action once widget is the modal window in front, from inside its loop.
void WhenModal(QWidget& widget, std::function<void()> action) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, &widget, action] {
        if (QApplication::activeModalWidget() != &widget) return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

// Counts the paint events of every widget.
class Paints : public QObject {
  public:
    Paints() { qApp->installEventFilter(this); }
    // Kept to the end of the process, past the application.
    ~Paints() override {
        if (QCoreApplication::instance() != nullptr) qApp->removeEventFilter(this);
    }
    Paints(const Paints&) = delete;
    Paints& operator=(const Paints&) = delete;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count_;
        return false;
    }
    int Count() const { return count_; }

  private:
    int count_ = 0;
};

// Runs the event loop until a pass paints nothing more; answers when the last paint ended.
qint64 UntilPainted(const QElapsedTimer& clock) {
    static Paints paints;
    qint64 painted = clock.nsecsElapsed();
    for (int idle = 0; idle < 3;) {
        const int before = paints.Count();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (paints.Count() != before) {
            painted = clock.nsecsElapsed();
            idle = 0;
        } else {
            ++idle;
        }
    }
    return painted;
}

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The programs' folder with the writer's data, the plan as plan 3 of the catalogue, and the editor
// window up with it open.
class Writer {
  public:
    Writer() {
        setenv("KELVOR_PRINTER", "pdf", 1);
        setenv("KELVOR_PRINT_DIR", (folder_.path() + "/prints").toLocal8Bit().constData(), 1);
        const QString programs = folder_.path() + "/programs/";
        QDir().mkpath(programs + "data");
        QDir().mkpath(programs + "userdata");
        for (const QString& name : QDir(WRITER_SOURCE_DATA).entryList(QDir::Files))
            QFile::copy(WRITER_SOURCE_DATA + name, programs + "data/" + name);
        Write(programs + "data/kv3.ini",
              "[titles]\r\nAlpha=Alpha\r\n[Alpha]\r\nconame=Alpha "
              "Ltd\r\nfilename=3.kv3\r\n[counter]\r\nno=5\r\n");
        planFile_ = programs + "userdata/3.kv3";
        Write(planFile_, PlanText(16));
        writer::SetFolders(programs.toStdString());
        writer::PrinterPresent = true;
        writer::ShowTips = false;
        writer::RegisterRichTextControl(writer::AppDir);
        editor_ = std::make_unique<TfrmEdit>(writer::AppDir);
        writer::ShowAtStart(*editor_);
        WhenModal(writer::frmPlan(), [] { writer::frmPlan().cmdOK->click(); });
        editor_->Open2Click();
        editor_->activateWindow();
        if (!QTest::qWaitForWindowActive(editor_.get())) qWarning("the editor window is not active");
        Settle(300);
    }
    ~Writer() { writer::PlanModified = false; }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    TfrmEdit& Editor() { return *editor_; }
    QString Folder() const { return folder_.path(); }

  private:
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QTemporaryDir folder_;
    QString planFile_;
    std::unique_ptr<TfrmEdit> editor_;
};

// Made at the first case and closed while the application still stands.
Writer& TheWriter() {
    static std::unique_ptr<Writer> writer;
    if (!writer) {
        writer = std::make_unique<Writer>();
        qAddPostRoutine([] { writer.reset(); });
    }
    return *writer;
}

void Report(benchmark::State& state, qint64 nanoseconds) {
    state.SetIterationTime(static_cast<double>(nanoseconds) / 1e9);
}

void Save(benchmark::State& state) {
    Writer& writer = TheWriter();
    writer.Editor().Plan().Set("SelStart", 40000);
    for (auto _ : state) {
        writer::PlanModified = true;
        Settle(400);
        QElapsedTimer clock;
        clock.start();
        writer.Editor().mnuSave->trigger();
        Report(state, UntilPainted(clock));
    }
}

void Export(benchmark::State& state) {
    Writer& writer = TheWriter();
    const QString target = writer.Folder() + "/plan.txt";
    for (auto _ : state) {
        Settle(400);
        QFile::remove(target);
        QElapsedTimer clock;
        auto* watch = new QTimer(qApp);
        watch->setInterval(1);
        QObject::connect(watch, &QTimer::timeout, qApp, [watch, &clock, target] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            watch->stop();
            watch->deleteLater();
            dialog->selectNameFilter("Text (*.txt)");
            dialog->selectFile(target);
            clock.start();
            static_cast<QDialog*>(dialog)->accept();
        });
        watch->start();
        writer.Editor().mnuSaveAs->trigger();
        Report(state, UntilPainted(clock));
    }
}

void Open(benchmark::State& state) {
    Writer& writer = TheWriter();
    for (auto _ : state) {
        Settle(400);
        QElapsedTimer clock;
        qint64 frozen = 0;
        WhenModal(writer::frmDialog(), [] { writer::frmDialog().cmdNo->click(); });
        auto* watch = new QTimer(qApp);
        watch->setInterval(1);
        QObject::connect(watch, &QTimer::timeout, qApp, [watch, &clock] {
            if (QApplication::activeModalWidget() != &writer::frmPlan()) return;
            watch->stop();
            watch->deleteLater();
            clock.start();
            writer::frmPlan().cmdOK->click();
        });
        watch->start();
        writer.Editor().Open2->trigger();
        frozen = clock.nsecsElapsed();
        Report(state, UntilPainted(clock));
        state.counters["frozen_ms"] = static_cast<double>(frozen) / 1e6;
    }
}

void Preview(benchmark::State& state) {
    Writer& writer = TheWriter();
    QAction* preview = writer.Editor().findChild<QAction*>("Preview1");
    for (auto _ : state) {
        Settle(400);
        QElapsedTimer clock;
        qint64 shown = 0;
        auto* watch = new QTimer(qApp);
        watch->setInterval(0);
        QObject::connect(watch, &QTimer::timeout, qApp, [watch, &clock, &shown] {
            auto* window = dynamic_cast<writer::TfrmRYXPrev*>(QApplication::activeModalWidget());
            if (window == nullptr) return;
            watch->stop();
            watch->deleteLater();
            shown = UntilPainted(clock);
            window->close();
        });
        watch->start();
        clock.start();
        preview->trigger();
        Report(state, shown);
        state.counters["pages"] = writer::PreviewPageCount;
    }
}

void ReplaceAll(benchmark::State& state) {
    Writer& writer = TheWriter();
    forms::TFindDialog& dialog = *writer.Editor().Search().dlgReplace;
    // Each repetition runs this anew: the word goes to and fro over the repetitions.
    static bool forth = true;
    for (auto _ : state) {
        writer.Editor().findChild<QAction*>("mnuReplace")->trigger();
        dialog.findText->setText(forth ? "forecast" : "projection");
        dialog.replaceText->setText(forth ? "projection" : "forecast");
        forth = !forth;
        Settle(400);
        QElapsedTimer clock;
        clock.start();
        dialog.replaceAll->click();
        Report(state, UntilPainted(clock));
    }
}

void FirstSpell(benchmark::State& state) {
    Writer& writer = TheWriter();
    // The user reads the plan for a while before the first check.
    Settle(1000);
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 shown = 0;
        auto* watch = new QTimer(qApp);
        watch->setInterval(0);
        QObject::connect(watch, &QTimer::timeout, qApp, [watch, &clock, &shown] {
            if (QApplication::activeModalWidget() != &writer::frmDic()) return;
            watch->stop();
            watch->deleteLater();
            shown = UntilPainted(clock);
            writer::frmDic().cmdCancel->click();
        });
        watch->start();
        clock.start();
        writer.Editor().findChild<QAction*>("SpellCheck1")->trigger();
        Report(state, shown);
    }
}

// Medians of the repetitions, one command each.
#define PLAN_CASE(name, repetitions) \
    BENCHMARK(name)                  \
        ->UseManualTime()            \
        ->Iterations(1)              \
        ->Repetitions(repetitions)   \
        ->ReportAggregatesOnly(true) \
        ->Unit(benchmark::kMillisecond)
PLAN_CASE(Save, 9);
PLAN_CASE(Export, 9);
PLAN_CASE(Open, 7);
PLAN_CASE(Preview, 7);
PLAN_CASE(ReplaceAll, 8);
PLAN_CASE(FirstSpell, 1);

}  // namespace
