// The entry of the benchmarks that need a QApplication (the control's window, fonts and painting).
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // A Windows directory of the run's own: the control registers itself there, not for the user.
    QTemporaryDir windows;
    setenv("KELVOR_WINDOWS_DIR", windows.path().toLocal8Bit().constData(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
