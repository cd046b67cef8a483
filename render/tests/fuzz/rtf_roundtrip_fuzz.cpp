// libFuzzer target: a file that loads is saved, the saved file loaded into the emptied control and
// saved again, as a user opens, saves and reopens a plan; the two saved files must be the same bytes.
// A save that the next load changes loses part of the document a little more with every save.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "platform/testing/fuzz_support.h"
#include "render/tests/fuzz/fuzz_control_host.h"

namespace {

CRyx32Ctrl* control = nullptr;  // lives for the whole run
win::HWND window = nullptr;
std::string* inputPath = nullptr;  // the files of the run, for the whole run
std::string* firstPath = nullptr;
std::string* secondPath = nullptr;

win::LONG Set(PropCode code, win::LPARAM value) {
    return MCTRCtlProc(control, window, MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
}

std::int32_t Get(PropCode code) {
    std::int32_t value = 0;
    MCTRCtlProc(control, window, MSG_GET_PROP, static_cast<win::WPARAM>(code),
                reinterpret_cast<win::LPARAM>(&value));
    return value;
}

void Clear() {
    Get(PropCode::ClearAll);
}

bool Load(const std::string& path) {
    Set(PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str()));
    Set(PropCode::FileLoad, 1);
    return static_cast<std::int16_t>(Get(PropCode::FileLoad)) == 0;
}

bool Save(const std::string& path) {
    Set(PropCode::FileName, reinterpret_cast<win::LPARAM>(path.c_str()));
    // A host saves what is selected: all of it, as the writer's "Select All" selects it.
    Set(PropCode::SelStart, 0);
    Set(PropCode::SelLength, Get(PropCode::TextLength));
    Set(PropCode::FileSave, 1);
    return static_cast<std::int16_t>(Get(PropCode::FileSave)) == 0;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fuzzing::FuzzControl hosted = fuzzing::HostFuzzControl();
    control = hosted.control;
    window = hosted.window;
    inputPath = new std::string(fuzzing::TempPath("input.kv3"));
    firstPath = new std::string(fuzzing::TempPath("first.kv3"));
    secondPath = new std::string(fuzzing::TempPath("second.kv3"));
    Set(PropCode::DataType, 3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::WriteInput(*inputPath, data, size);
    if (Load(*inputPath) && Save(*firstPath)) {
        Clear();
        if (Load(*firstPath) && Save(*secondPath)) {
            const std::string first = Bytes(*firstPath), second = Bytes(*secondPath);
            if (first != second) {
                std::fprintf(stderr,
                             "rtf_roundtrip_fuzz: the second save differs\n--- first\n%s\n--- second\n%s\n",
                             first.c_str(), second.c_str());
                std::abort();
            }
        }
    }
    Clear();
    return 0;
}
