// Files the picture module reads, opened by the system's path rules.
#pragma once

#include <cstdio>

// The file opened for binary reading, or null.
std::FILE* OpenForReading(const char* path);

// Closes the file when the reader leaves, whichever way.
class FileCloser {
  public:
    explicit FileCloser(std::FILE* file) : file_(file) {}
    ~FileCloser() {
        if (file_) std::fclose(file_);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

  private:
    std::FILE* file_;
};
