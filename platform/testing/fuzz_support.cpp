#include "platform/testing/fuzz_support.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/win/message_box.h"

namespace fuzzing {
namespace {

QTemporaryDir* folder = nullptr;  // lives for the whole run

}  // namespace

void StartFuzzProcess() {
    if (folder) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives for the whole run
    folder = new QTemporaryDir;
    const QByteArray root = folder->path().toLocal8Bit();
    std::filesystem::create_directories((root + "/windows").toStdString());
    setenv("KELVOR_WINDOWS_DIR", (root + "/windows").constData(), 1);
    setenv("KELVOR_PRINT_DIR", (root + "/prints").constData(), 1);
    setenv("KELVOR_TEST_TMP", root.constData(), 1);
    win::SetMessageBoxHook([](std::string_view, std::string_view, win::UINT) { return win::IDOK; });
}

std::string TempPath(const std::string& name) {
    return folder->path().toStdString() + "/" + name;
}

const std::string& WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();  // the target's own folder: nothing the input can cause
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

}  // namespace fuzzing

// The application lives until the process ends, so fontconfig's caches, which it frees only when
// the last application goes, are still held at the leak check: they are not the readers' leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
