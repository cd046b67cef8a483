// libFuzzer target: the navigator file's outline. Every item it answers is at most one level
// deeper than the one before it, which the navigator tree relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/testing/fuzz_support.h"
#include "writer/nav_outline.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartFuzzProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        int deepest = 0;
        for (const writer::OutlineLine& line : writer::ReadOutline(
                 QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))) {
            if (line.level < 0 || line.level > deepest) std::abort();
            deepest = line.level + 1;
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
