#include "platform/testing/fuzz_support.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/win/message_box.h"

namespace fuzzing {
namespace {

QTemporaryDir* folder = nullptr;  // lives for the whole run

// Every input is written to a file before it is read: in memory when the machine offers a
// memory-backed folder, which spares the disk a truncation and a write per input.
QTemporaryDir* MakeFolder() {
    const char* memory = "/dev/shm";
    std::error_code error;
    if (std::filesystem::is_directory(memory, error) && access(memory, W_OK) == 0) {
        auto* made = new QTemporaryDir(QString(memory) + "/kelvor-fuzz-XXXXXX");
        if (made->isValid()) return made;
        delete made;
    }
    return new QTemporaryDir;
}

}  // namespace

void StartFuzzProcess() {
    if (folder) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives for the whole run
    folder = MakeFolder();
    // libFuzzer ends a run with exit(): the folder goes with it rather than staying behind.
    std::atexit([] { folder->remove(); });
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
    // Straight to the file, without a stream's buffer to allocate and clear for every input.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) std::abort();  // the target's own folder: nothing the input can cause
    while (size > 0) {
        const ssize_t written = write(file, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) std::abort();
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    close(file);
    return path;
}

}  // namespace fuzzing

// The application lives until the process ends, so fontconfig's caches, which it frees only when
// the last application goes, are still held at the leak check: they are not the readers' leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
