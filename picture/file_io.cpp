/*
 * Opens a path, resolved by the platform's rules, for binary reading.
 */
#include "picture/file_io.h"

#include "platform/win/paths.h"

std::FILE* OpenForReading(const char* path) {
    if (!path) return nullptr;
    return std::fopen(win::ResolvePath(path).c_str(), "rb");
}
