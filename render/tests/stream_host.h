// A container for stream tests: a real control with its window, whose RYXGet and RYXPut a test
// answers, and files in the test's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/ctrl_registry.h"
#include "control/ryx32_ctrl.h"
#include "platform/win/codepage.h"
#include "platform/win/message_box.h"

namespace streamtest {

constexpr DISPID kRYXGet = 3;
constexpr DISPID kRYXPut = 4;

// What a handler sees of a stream event and may change.
struct StreamEvent {
    DISPID dispid;
    std::int16_t& flag;
    std::string text;  // UserSTR as 8-bit text; written back after the handler
};

class StreamSink : public RyxEventSink {
  public:
    std::function<void(StreamEvent&)> handler;
    std::vector<std::string> puts;  // every RYXPut piece, as fired
    int gets = 0;

    void OnEvent(CRyx32Ctrl&, DISPID dispid, std::span<EventArg> args) override {
        if (dispid != kRYXGet && dispid != kRYXPut) return;
        auto& flag = *static_cast<std::int16_t*>(args[0].ref);
        auto& wide = *static_cast<std::u16string*>(args[1].ref);
        StreamEvent event{dispid, flag, win::WideToAnsi(wide)};
        if (dispid == kRYXPut) puts.push_back(event.text);
        if (dispid == kRYXGet) ++gets;
        if (handler) handler(event);
        wide = win::AnsiToWide(event.text);
    }
};

class StreamTest : public testing::Test {
  protected:
    void SetUp() override {
        control->SetEventSink(&sink);
        window = control->CreateControlWindow(nullptr, {0, 0, 200, 100});
        ASSERT_NE(window, nullptr);
        win::SetMessageBoxHook([this](std::string_view, std::string_view text, win::UINT) {
            boxes.emplace_back(text);
            return win::IDOK;
        });
    }
    void TearDown() override { win::SetMessageBoxHook({}); }

    static std::string TempPath(const std::string& name) {
        return std::string(std::getenv("KELVOR_TEST_TMP")) + "/" + name;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteFile(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    RYXTEXT* Doc() { return control->Block().document; }

    std::unique_ptr<CRyx32Ctrl> control = std::make_unique<CRyx32Ctrl>();
    win::HWND window = nullptr;
    StreamSink sink;
    std::vector<std::string> boxes;  // texts of the message boxes shown
};

// Every chunk a stream hands out, in order.
template <typename Stream>
std::vector<std::string> ReadChunks(Stream& stream, int* error = nullptr) {
    std::vector<std::string> chunks;
    int failed = 0;
    while (char* chunk = stream.Get(&failed)) chunks.emplace_back(chunk);
    if (error != nullptr) *error = failed;
    return chunks;
}

inline std::string Join(const std::vector<std::string>& pieces) {
    std::string all;
    for (const std::string& piece : pieces) all += piece;
    return all;
}

// Text of the given length that a writer might produce: words, control words and line ends.
inline std::string SampleRtf(std::size_t length) {
    static const char* const kWords[] = {"{\\rtf1 ", "plan ", "\\b ", "text", "\\par\r\n", "} "};
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i) text += kWords[i % 6];
    text.resize(length);
    return text;
}

}  // namespace streamtest
