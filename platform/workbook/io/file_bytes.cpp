/*
 * Reads a whole regular file into memory, and writes a file by filling a temporary beside it and
 * renaming that over the target. FileDescriptor closes its descriptor when it leaves scope, so
 * every throw leaves nothing open. WriteAll turns short and interrupted writes into a loop.
 */
#include "platform/workbook/io/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/workbook/model/workbook_error.h"

namespace workbook {
namespace {

// Far beyond any real workbook; refuses to swallow a device or a huge unrelated file.
constexpr off_t kMaxFileSize = off_t{1} << 30;

// Owns one descriptor. A negative value means there is nothing to close, which is what Close
// leaves behind so that the destructor does not close a second time.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and tells whether the close succeeded (a late write error shows here).
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take fewer bytes than asked. The loop resumes after what was taken, retries
        // on EINTR, and gives up on an error or on a write of zero bytes.
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    // A failed open leaves a negative descriptor, which is tested before fstat uses it.
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > kMaxFileSize)
        throw WorkbookError(kCannotOpenFile + path);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw WorkbookError(kCannotOpenFile + path);
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
        // The file may grow after fstat, so the cap is checked again against what has actually
        // been read.
        if (static_cast<off_t>(bytes.size()) > kMaxFileSize) throw WorkbookError(kCannotOpenFile + path);
    }
    return bytes;
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    std::filesystem::path target(path);
    if (target.filename().empty()) throw WorkbookError(kCannotWriteFile + path);
    // The temporary lies in the target's directory so that the rename stays within one file
    // system. For a bare file name the parent is empty and the pattern is relative to the working
    // directory.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor file(::mkstemp(pattern.data()));
    if (file.Get() < 0) throw WorkbookError(kCannotWriteFile + path);
    // The new file gets the usual permissions rather than mkstemp's owner-only ones.
    mode_t mask = ::umask(0);
    ::umask(mask);
    // The && chain stops at the first failing step. fsync puts the bytes on disk before the rename
    // makes them the target's.
    bool ok =
        ::fchmod(file.Get(), 0666 & ~mask) == 0 && WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
    // Close is called first so that it runs even after a failure, and its own error also counts.
    ok = file.Close() && ok;
    // On any failure the temporary is removed and the target is left as it was.
    if (!ok || std::rename(pattern.c_str(), path.c_str()) != 0) {
        std::remove(pattern.c_str());
        throw WorkbookError(kCannotWriteFile + path);
    }
}

}  // namespace workbook
