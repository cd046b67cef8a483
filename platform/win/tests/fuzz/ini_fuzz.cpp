// libFuzzer target: an INI file read as the profile functions read it, one value changed and the
// text saved and read again. A change the reader accepts must read back as it was given.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/testing/fuzz_support.h"
#include "platform/win/ini_text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartFuzzProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzzing::TempPath("input.ini");
    fuzzing::WriteInput(path, data, size);
    win::IniText text;
    if (!text.Load(path)) return 0;
    std::size_t visited = 0;
    for (const std::string& section : text.SectionNames()) {
        if (++visited > 16) break;
        for (const std::string& key : text.KeyNames(section)) text.Value(section, key);
        text.Entries(section);
    }
    // The section and key are the input's first letters, so the change lands among its lines.
    std::string name;
    for (std::size_t i = 0; i < size && name.size() < 3; ++i)
        if (std::isalnum(data[i])) name += static_cast<char>(data[i]);
    if (name.empty()) name = "k";
    if (text.SetValue(name, name, "value")) {
        if (!text.Save(path)) std::abort();
        win::IniText again;
        if (!again.Load(path) || again.Value(name, name) != std::optional<std::string>("value")) std::abort();
    }
    return 0;
}
